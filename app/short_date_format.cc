/*
 * Reads a short date pattern by splitting it into runs of letters and the texts around them. It
 * then checks that the runs are exactly one numeric year, month and day, with the same separator
 * between them. SplitPattern turns each letter run into the core's letter and collects the texts.
 * ApplyShortDateFormat writes fmt only after every check has passed, so a refused pattern leaves
 * it untouched.
 */
#include "app/short_date_format.h"

#include <string>
#include <vector>

namespace qht {
namespace {

bool IsPatternLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::string_view TrimSpaces(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// The core's letter of a numeric date part, or 0: "MMM" and "dddd" are names, not numbers.
char DatePart(char letter, std::size_t length) {
  // A one-letter or three-letter year is refused, as is any letter other than y, M and d, such as
  // h.
  if (letter == 'y' && (length == 2 || length == 4)) return 'y';
  if (letter == 'M' && length <= 2) return 'm';
  if (letter == 'd' && length <= 2) return 'd';
  return 0;
}

struct PatternPieces {
  std::string parts;                     // the date parts in order, as the core's letters
  std::vector<std::string_view> texts;  // the text before, between and after them
};

bool SplitPattern(std::string_view pattern, PatternPieces& pieces) {
  std::size_t text_start = 0;
  std::size_t i = 0;
  while (i < pattern.size()) {
    if (pattern[i] == '\'') return false;  // quoted words belong to no numeric date
    if (!IsPatternLetter(pattern[i])) {
      ++i;
      continue;
    }
    // One text goes in before each run and one after the last, so n parts give n + 1 texts;
    // "dd/MM/yyyy" gives parts "dmy" and texts "", "/", "/", "".
    pieces.texts.push_back(pattern.substr(text_start, i - text_start));
    const char letter = pattern[i];
    const std::size_t run_start = i;
    while (i < pattern.size() && pattern[i] == letter) ++i;
    const char part = DatePart(letter, i - run_start);
    if (part == 0) return false;
    pieces.parts += part;
    text_start = i;
  }
  pieces.texts.push_back(pattern.substr(text_start));
  return true;
}

}  // namespace

bool ApplyShortDateFormat(std::string_view pattern, FormatSettings& fmt) {
  PatternPieces pieces;
  // Three parts mean four texts, so the indexes 0 to 3 below are in range.
  if (!SplitPattern(pattern, pieces) || pieces.parts.size() != 3) return false;
  // Three parts that each appear once, so "dd/dd/yyyy" is refused for having no month.
  for (char part : {'y', 'm', 'd'})
    if (pieces.parts.find(part) == std::string::npos) return false;
  const std::string_view leading = pieces.texts[0];
  const std::string_view separator = pieces.texts[1];
  const std::string_view trailing = pieces.texts[3];
  if (!leading.empty() || separator.empty() || pieces.texts[2] != separator) return false;
  // For "yyyy. MM. dd." the separator is ". " and the trailing "." equals it with spaces trimmed,
  // so dates end in ".".
  if (!trailing.empty() && trailing != TrimSpaces(separator)) return false;
  fmt.date_order = pieces.parts;
  fmt.date_separator = std::string(separator);
  fmt.date_trailing_separator = !trailing.empty();
  return true;
}

}  // namespace qht
