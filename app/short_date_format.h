#pragma once
// The desktop's short date form, written in Qt's pattern letters
// ("yyyy. MM. dd.", "dd/MM/yyyy", "M/d/yy"), read into the parts by which the
// core writes and reads dates.
#include <string_view>

#include "tables/value_text.h"

namespace qht {

// Puts the order of the date parts, their separator and whether a date ends in
// the separator (as "2026. 12. 15." does) into `fmt`. A pattern the core
// cannot follow (day, month and year not each once as numbers, or not one
// separator between them) leaves `fmt` as it was and gives false.
bool ApplyShortDateFormat(std::string_view pattern, FormatSettings& fmt);

}  // namespace qht
