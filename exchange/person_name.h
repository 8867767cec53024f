#pragma once
// A person's whole name in the Hungarian order the register keeps
// ("Dr. Kovács Elek": prefix, family name, given names) and its parts as
// address books split it.
#include <initializer_list>
#include <span>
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

struct AddressCard;

// Sets the card's name from the whole name a file gives (vCard's FN, a CSV
// "Name") and the one made of its parts (N, "First Name" …, in the register's
// order), keeping both: the parts where they only add a prefix or suffix or
// where the whole name has letters the register cannot show and they have
// none; a company in the whole name beside a person in the parts goes to
// the company field; else the whole name, and the other a remark line. Call
// it after the company is taken.
void PlaceName(AddressCard& card, std::string_view whole, std::string_view of_parts);

// Whether every word of `some` is among the words of `all`, without regard to
// case, order and a comma after a word.
bool WordsAmong(std::string_view some, std::string_view all);

// The non-empty `parts` joined by single spaces, each trimmed.
std::string JoinWords(std::span<const std::string_view> parts);
inline std::string JoinWords(std::initializer_list<std::string_view> parts) {
  return JoinWords(std::span(parts.begin(), parts.size()));
}

}  // namespace qht
