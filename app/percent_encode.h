#pragma once
#include <string>
#include <string_view>

namespace qht {

// Percent-encodes bytes for a web address: the unreserved characters
// (letters, digits, '-', '.', '_', '~') and those in `also_keep` stay, every
// other byte becomes %XX, so that a value can never end its query part or
// start another parameter.
std::string PercentEncode(std::string_view bytes, std::string_view also_keep = {});

}  // namespace qht
