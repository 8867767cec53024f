#include "exchange/vcard_text.h"

namespace qht {

std::string UnescapeVCardText(std::string_view raw) {
  std::string text;
  text.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const char next = raw[i] == '\\' && i + 1 < raw.size() ? raw[i + 1] : '\0';
    if (next == '\\' || next == ',' || next == ';') {
      text += next;
      ++i;
    } else if (next == 'n' || next == 'N') {
      text += '\n';
      ++i;
    } else {
      text += raw[i];
    }
  }
  return text;
}

std::string EscapeVCardText(std::string_view text) {
  std::string raw;
  raw.reserve(text.size() + text.size() / 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    switch (text[i]) {
      case '\\': raw += "\\\\"; break;
      case ',': raw += "\\,"; break;
      case ';': raw += "\\;"; break;
      case '\r':
        if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        raw += "\\n";
        break;
      case '\n': raw += "\\n"; break;
      default: raw += text[i];
    }
  }
  return raw;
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
  pieces.push_back(raw.substr(start));
  return pieces;
}

std::vector<std::string> VCardComponents(std::string_view raw, std::size_t count) {
  std::vector<std::string> components;
  for (std::string_view piece : SplitVCardValue(raw, ';')) components.push_back(UnescapeVCardText(piece));
  if (components.size() < count) components.resize(count);
  return components;
}

}  // namespace qht
