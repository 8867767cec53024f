#pragma once
// The text values of vCard: backslash escapes and the components of
// structured values (N, ADR, ORG), as RFC 2426 and RFC 6350 write them.
#include <string>
#include <string_view>
#include <vector>

namespace qht {

// `raw` into `text` with "\\", "\,", "\;", "\n" (or "\N") read, and "\:",
// which some phones write in web addresses; any other backslash stays as written.
void UnescapeVCardText(std::string_view raw, std::string& text);

// The pieces of `raw` between the separators that are not escaped, each still escaped.
std::vector<std::string_view> SplitVCardValue(std::string_view raw, char separator);
// The components of a structured value into `components`, unescaped, at least `count` of them.
void VCardComponents(std::string_view raw, std::size_t count, std::vector<std::string>& components);

}  // namespace qht
