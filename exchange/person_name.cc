#include "exchange/person_name.h"

#include "exchange/address_card.h"

namespace qht {
namespace {

std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  for (;;) {
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) return words;
    text.remove_prefix(start);
    const std::size_t end = text.find(' ');
    words.push_back(text.substr(0, end));
    if (end == std::string_view::npos) return words;
    text.remove_prefix(end);
  }
}

}  // namespace

NameParts SplitHungarianName(std::string_view name) {
  const std::vector<std::string_view> words = Words(name);
  std::size_t first = 0;
  while (first + 1 < words.size() && words[first].ends_with('.')) ++first;
  NameParts parts;
  parts.prefix = JoinWords({words.begin(), words.begin() + static_cast<std::ptrdiff_t>(first)});
  if (first < words.size()) parts.family = words[first];
  if (first + 1 < words.size())
    parts.given = JoinWords({words.begin() + static_cast<std::ptrdiff_t>(first) + 1, words.end()});
  return parts;
}

std::string JoinWords(const std::vector<std::string_view>& parts) { return JoinNonEmpty(parts, " "); }

}  // namespace qht
