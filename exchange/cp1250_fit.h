#pragma once
// Text from outside brought into Windows-1250, the register's code page.
#include <string>
#include <string_view>
#include <vector>

namespace qht {

// One character the code page lacks and what stands in its place (UTF-8).
struct Replacement {
  std::string original;
  std::string replacement;
  bool operator==(const Replacement&) const = default;
};

// At most this many replaced characters of a text are listed.
inline constexpr std::size_t kListedReplacements = 8;

struct FittedText {
  std::string bytes;  // Windows-1250
  std::vector<Replacement> replacements;  // the first kListedReplacements characters replaced, once each
  std::size_t unlisted = 0;               // places where a character not listed was replaced
  std::size_t unknown = 0;                // places that became "?"
};

// `utf8` as Windows-1250. A character the code page cannot hold becomes its
// closest letter there: the same letter with the nearest accent the code page
// has (ș → ş, ǘ → ü) or without its accent (ñ → n), a look-alike for a
// letter that has no accent to drop (ø → o, æ → ae), a compatibility form's
// plain letters (ﬁ → fi); anything else becomes "?". Such characters are
// listed once each in the order met, up to a few, so that the list of a long
// text of foreign letters stays short. Malformed UTF-8 counts as U+FFFD.
FittedText FitToCp1250(std::string_view utf8);
// The same into `fitted`, whose room is kept: for one text after another.
void FitToCp1250(std::string_view utf8, FittedText& fitted);

}  // namespace qht
