/*
 * Turns the desktop's locale into the core's formats and texts, converting between Qt strings and
 * the core's code page at the boundary.
 */
#include "app/system_locale.h"

#include "app/count_format.h"
#include "app/cp1250_input.h"

#include "app/short_date_format.h"
#include "tables/value_text.h"

namespace qht {

char DecimalSeparatorOf(const QLocale& locale) {
  const QString point = locale.decimalPoint();
  // A separator of several characters, or one outside ASCII, falls back to a point.
  return point.size() == 1 && point[0].unicode() < 0x80 ? static_cast<char>(point[0].unicode()) : '.';
}

void UseLocaleFormats(const QLocale& locale) {
  FormatSettings& fmt = CurrentFormatSettings();
  fmt.decimal_separator = DecimalSeparatorOf(locale);
  // The result is ignored, because a refused pattern leaves the core's date form as it was.
  ApplyShortDateFormat(locale.dateFormat(QLocale::ShortFormat).toStdString(), fmt);
}

QString CountText(std::int64_t count) {
  if (count == 0) return QStringLiteral("0");
  // A group separator the code page cannot hold becomes a space.
  const std::string separator = ToCp1250(QLocale::system().groupSeparator()).value_or(" ");
  return FromCp1250(FormatCount(count, separator));
}

}  // namespace qht
