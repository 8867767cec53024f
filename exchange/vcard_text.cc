/*
 * Reads vCard text values. UnescapeVCardText turns backslash escapes into their characters.
 * SplitVCardValue cuts a value at unescaped separators and leaves each piece escaped.
 * VCardComponents chains the two to give a structured value's components, unescaped and padded to
 * a wanted count.
 */
#include "exchange/vcard_text.h"

#include <algorithm>

namespace qht {

void UnescapeVCardText(std::string_view raw, std::string& text) {
  if (raw.find('\\') == std::string_view::npos) {
    text.assign(raw);
    return;
  }
  text.clear();
  for (std::size_t i = 0; i < raw.size(); ++i) {
    // next is the byte after a backslash. It is zero for any other byte and for a backslash at the
    // very end, so that backslash is copied as written.
    const char next = raw[i] == '\\' && i + 1 < raw.size() ? raw[i + 1] : '\0';
    if (next == '\\' || next == ',' || next == ';' || next == ':') {
      text += next;
      ++i;
    } else if (next == 'n' || next == 'N') {
      text += '\n';
      ++i;
    } else {
      text += raw[i];
    }
  }
}

std::vector<std::string_view> SplitVCardValue(std::string_view raw, char separator) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '\\') {
      ++i;
    } else if (raw[i] == separator) {
      pieces.push_back(raw.substr(start, i - start));
      start = i + 1;
    }
  }
  // The last piece always goes in, so "" gives one empty piece and "a;" gives "a" and "".
  pieces.push_back(raw.substr(start));
  return pieces;
}

void VCardComponents(std::string_view raw, std::size_t count, std::vector<std::string>& components) {
  const std::vector<std::string_view> pieces = SplitVCardValue(raw, ';');
  // Pads up to count but never drops pieces: "a;b;c" with count 2 gives three components.
  components.resize(std::max(pieces.size(), count));
  for (std::size_t i = 0; i < components.size(); ++i) {
    if (i < pieces.size())
      UnescapeVCardText(pieces[i], components[i]);
    else
      components[i].clear();
  }
}

}  // namespace qht
