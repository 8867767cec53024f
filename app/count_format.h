#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace qht {

// A count as the record counter shows it: digits grouped by threes with the
// locale's thousands separator, no decimals, and zero as an empty text.
std::string FormatCount(std::int64_t n, std::string_view thousands_separator);

}  // namespace qht
