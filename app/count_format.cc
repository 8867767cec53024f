#include "app/count_format.h"

namespace qht {

std::string FormatCount(std::int64_t n, std::string_view thousands_separator) {
  if (n == 0) return {};
  // Unsigned, so that the most negative count has a magnitude too.
  const std::uint64_t magnitude = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
  const std::string digits = std::to_string(magnitude);
  std::string out = n < 0 ? "-" : "";
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += thousands_separator;
    out += digits[i];
  }
  return out;
}

}  // namespace qht
