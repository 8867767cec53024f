#pragma once
#include <string_view>

namespace qht {

// Equal without regard to case, for Windows-1250 text: how the program
// matches section, key and field names.
bool SameText(std::string_view a, std::string_view b);

}  // namespace qht
