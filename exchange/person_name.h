#pragma once
// A person's whole name in the Hungarian order the register keeps
// ("Dr. Kovács Elek": prefix, family name, given names) and its parts as
// address books split it.
#include <string>
#include <string_view>
#include <vector>

namespace qht {

struct NameParts {
  std::string prefix;  // the words ending in a full stop before the name: "Dr.", "ifj."
  std::string family;  // the first word after them
  std::string given;   // the rest
  bool operator==(const NameParts&) const = default;
};

NameParts SplitHungarianName(std::string_view name);

// The non-empty `parts` joined by single spaces, each trimmed.
std::string JoinWords(const std::vector<std::string_view>& parts);

}  // namespace qht
