/*
 * Compares two byte strings of equal length after upper-casing each byte as Windows-1250; strings
 * of different lengths never match.
 */
#include "app/same_text.h"

#include <cstddef>
#include <cstdint>

#include "tables/cp1250.h"

namespace qht {

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Cp1250ToUpper(static_cast<std::uint8_t>(a[i])) != Cp1250ToUpper(static_cast<std::uint8_t>(b[i]))) return false;
  return true;
}

}  // namespace qht
