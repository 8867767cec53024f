/*
 * Decides which of two spellings of a contact's name goes into the card's name field, splits a
 * name in Hungarian order into prefix, family and given names, and compares names as bags of
 * words. Words cuts text at blanks into views of the caller's text, so that text must outlive
 * them. Folded lower-cases a word and drops one trailing comma. WordsAmong, IsCompanyName and
 * PlaceName are built on these two.
 */
#include "exchange/person_name.h"

#include <algorithm>

#include "exchange/address_card.h"
#include "exchange/byte_set.h"
#include "exchange/charsets.h"
#include "exchange/cp1250_fit.h"

namespace qht {
namespace {

std::vector<std::string_view> Words(std::string_view text) {
  // The same four blanks as in the find below: a word starts at a byte outside the set and ends at
  // the next byte in it.
  constexpr ByteSet kBlanks(" \t\r\n");
  std::vector<std::string_view> words;
  for (;;) {
    const std::size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos) return words;
    text.remove_prefix(start);
    const std::size_t end = kBlanks.FindIn(text);
    words.push_back(text.substr(0, end));
    if (end == std::string_view::npos) return words;
    text.remove_prefix(end);
  }
}

std::string Folded(std::string_view word) {
  std::string folded = AsciiLower(word);
  if (folded.ends_with(',')) folded.pop_back();
  return folded;
}

}  // namespace

// Each word of `all` can answer for only one word of `some`, since it is erased when found: "Anna
// Anna" is not among "Kiss Anna". An empty `some` is always among.
bool WordsAmong(std::string_view some, std::string_view all) {
  std::vector<std::string> words;
  for (std::string_view word : Words(all)) words.push_back(Folded(word));
  for (std::string_view word : Words(some)) {
    const auto found = std::find(words.begin(), words.end(), Folded(word));
    if (found == words.end()) return false;
    words.erase(found);
  }
  return true;
}

namespace {

// Whether the register can show the text without a "?" for a letter.
bool Showable(std::string_view text) { return FitToCp1250(text).unknown == 0; }

// Only the last word is looked up, so "Példa Kft." is a company and "Kft. Példa" is not.
bool IsCompanyName(std::string_view name) {
  static constexpr std::string_view kForms[] = {"kft", "kft.", "bt", "bt.", "zrt", "zrt.", "nyrt", "nyrt.",
                                                "kkt", "kkt.", "ag", "gmbh", "ltd", "ltd.", "inc", "inc.",
                                                "llc", "plc", "co.", "corp", "corp.", "s.a.", "srl", "s.r.o.",
                                                "kht", "kht.", "nonprofit", "egyesület", "alapítvány"};
  const std::vector<std::string_view> words = Words(name);
  return !words.empty() &&
         std::find(std::begin(kForms), std::end(kForms), Folded(words.back())) != std::end(kForms);
}

}  // namespace

// The tests run in order and the first that holds wins: "Elek Kovács" beside "Kovács Elek" keeps
// the whole name, since every word of the parts is in it.
void PlaceName(AddressCard& card, std::string_view whole, std::string_view of_parts) {
  whole = TrimSpace(whole);
  of_parts = TrimSpace(of_parts);
  if (of_parts.empty() || of_parts == whole || WordsAmong(of_parts, whole)) {
    card.nev = whole;
  } else if (whole.empty() || WordsAmong(whole, of_parts)) {
    card.nev = of_parts;
  } else if (IsCompanyName(whole) || Folded(whole) == Folded(card.ceg)) {
    card.nev = of_parts;
    FillOrKeep(card, &AddressCard::ceg, Folded(whole) == Folded(card.ceg) ? std::string_view() : whole, "Cég");
  } else if (!Showable(whole) && Showable(of_parts)) {
    card.nev = of_parts;
    KeepLine(card, "Név", whole);
  } else {
    card.nev = whole;
    KeepLine(card, "Név", of_parts);
  }
}

NameParts SplitHungarianName(std::string_view name) {
  const std::vector<std::string_view> words = Words(name);
  // A leading word ending in a full stop joins the prefix only while another word follows it, so
  // "Dr." alone is the family name.
  std::size_t first = 0;
  while (first + 1 < words.size() && words[first].ends_with('.')) ++first;
  NameParts parts;
  parts.prefix = JoinWords({words.begin(), words.begin() + static_cast<std::ptrdiff_t>(first)});
  if (first < words.size()) parts.family = words[first];
  if (first + 1 < words.size())
    parts.given = JoinWords({words.begin() + static_cast<std::ptrdiff_t>(first) + 1, words.end()});
  return parts;
}

std::string JoinWords(std::span<const std::string_view> parts) { return JoinNonEmpty(parts, " "); }

}  // namespace qht
