#pragma once
// The desktop's number and date forms, handed to the core as plain values.
#include <QLocale>
#include <QString>
#include <cstdint>

namespace qht {

// The locale's decimal separator as the settings file and the tables write
// it; a point where the locale's is not a single plain character.
char DecimalSeparatorOf(const QLocale& locale);

// Sets the core's formats (CurrentFormatSettings) from `locale`: the decimal
// separator and the short date form. A date form the core cannot follow keeps
// the core's own.
void UseLocaleFormats(const QLocale& locale);

// A count in a message or a counter, grouped as the status bar's record count
// ("100 000" under a Hungarian locale), but zero as "0".
QString CountText(std::int64_t count);

}  // namespace qht
