#include "exchange/vcard_lines.h"

#include <algorithm>

#include "exchange/charsets.h"

namespace qht {
namespace {

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

std::string UpperCase(std::string_view text) {
  std::string upper(text);
  std::transform(upper.begin(), upper.end(), upper.begin(), Upper);
  return upper;
}

bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return Upper(x) == Upper(y);
         });
}

// Where `separator` first stands outside double quotes, or npos.
std::size_t FindUnquoted(std::string_view text, char separator, std::size_t from = 0) {
  bool quoted = false;
  for (std::size_t i = from; i < text.size(); ++i) {
    if (text[i] == '"') quoted = !quoted;
    else if (text[i] == separator && !quoted) return i;
  }
  return std::string_view::npos;
}

std::vector<std::string_view> SplitUnquoted(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t at = FindUnquoted(text, separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

// A parameter value without its quotes, with the circumflex escapes of 4.0 read.
std::string ParameterValue(std::string_view raw) {
  if (raw.size() >= 2 && raw.front() == '"' && raw.back() == '"') raw = raw.substr(1, raw.size() - 2);
  std::string value;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '^' && i + 1 < raw.size() && (raw[i + 1] == 'n' || raw[i + 1] == '^' || raw[i + 1] == '\'')) {
      ++i;
      value += raw[i] == 'n' ? '\n' : raw[i] == '\'' ? '"' : '^';
    } else {
      value += raw[i];
    }
  }
  return value;
}

bool IsEncodingName(std::string_view word) {
  for (std::string_view encoding : {"QUOTED-PRINTABLE", "BASE64", "B", "8BIT", "7BIT"})
    if (SameText(word, encoding)) return true;
  return false;
}

VCardParameter ParseParameter(std::string_view text) {
  const std::size_t equals = FindUnquoted(text, '=');
  if (equals == std::string_view::npos) {
    const std::string word(TrimSpace(text));
    return {IsEncodingName(word) ? "ENCODING" : "TYPE", {word}};
  }
  VCardParameter parameter{UpperCase(TrimSpace(text.substr(0, equals))), {}};
  for (std::string_view value : SplitUnquoted(text.substr(equals + 1), ','))
    parameter.values.push_back(ParameterValue(value));
  return parameter;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string DecodeQuotedPrintable(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int high = text[i] == '=' && i + 2 < text.size() ? HexDigit(text[i + 1]) : -1;
    const int low = high >= 0 ? HexDigit(text[i + 2]) : -1;
    if (low >= 0) {
      bytes += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      bytes += text[i];
    }
  }
  return bytes;
}

bool IsQuotedPrintable(std::string_view line) {
  const std::string head = UpperCase(line.substr(0, FindUnquoted(line, ':')));
  return head.find("QUOTED-PRINTABLE") != std::string::npos;
}

VCardProperty ParseProperty(std::string_view line) {
  const std::size_t colon = FindUnquoted(line, ':');
  const std::vector<std::string_view> head = SplitUnquoted(line.substr(0, colon), ';');
  std::string_view name = TrimSpace(head[0]);
  if (const std::size_t dot = name.rfind('.'); dot != std::string_view::npos) name.remove_prefix(dot + 1);
  VCardProperty property{UpperCase(name), {}, {}};
  for (std::size_t i = 1; i < head.size(); ++i)
    if (!TrimSpace(head[i]).empty()) property.parameters.push_back(ParseParameter(head[i]));
  const std::string_view raw = colon == std::string_view::npos ? std::string_view() : line.substr(colon + 1);
  const bool quoted_printable = UpperCase(property.Parameter("ENCODING")) == "QUOTED-PRINTABLE";
  property.value =
      ToUtf8(quoted_printable ? DecodeQuotedPrintable(raw) : std::string(raw), property.Parameter("CHARSET"));
  return property;
}

std::vector<std::string_view> PhysicalLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return lines;
}

// The content lines: a quoted-printable value ending in "=" goes on in the
// next line as it stands; else a line that begins with a space or a tab
// continues the one before.
std::vector<std::string> ContentLines(std::string_view text) {
  const std::vector<std::string_view> lines = PhysicalLines(text);
  std::vector<std::string> content;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string line(lines[i]);
    while (i + 1 < lines.size()) {
      const std::string_view next = lines[i + 1];
      if (!line.empty() && line.back() == '=' && IsQuotedPrintable(line)) {
        line.pop_back();
        line += next;
      } else if (!next.empty() && (next[0] == ' ' || next[0] == '\t')) {
        line += next.substr(1);
      } else {
        break;
      }
      ++i;
    }
    if (!TrimSpace(line).empty()) content.push_back(std::move(line));
  }
  return content;
}

}  // namespace

bool VCardProperty::HasType(std::string_view type) const {
  for (const VCardParameter& parameter : parameters)
    if (parameter.name == "TYPE")
      for (const std::string& value : parameter.values)
        for (std::string_view listed : SplitUnquoted(value, ','))  // TYPE="work,voice"
          if (SameText(TrimSpace(listed), type)) return true;
  return false;
}

std::string VCardProperty::Parameter(std::string_view name) const {
  for (const VCardParameter& parameter : parameters)
    if (parameter.name == name && !parameter.values.empty()) return parameter.values.front();
  return {};
}

bool LooksLikeVCard(std::string_view bytes) {
  const std::string text = WithoutByteOrderMark(bytes.substr(0, 256));
  const std::string_view start = TrimSpace(text);
  return start.size() >= 11 && SameText(start.substr(0, 11), "BEGIN:VCARD");
}

std::vector<VCardProperties> ReadVCardProperties(std::string_view bytes) {
  std::vector<VCardProperties> cards;
  int depth = 0;
  for (const std::string& line : ContentLines(WithoutByteOrderMark(bytes))) {
    VCardProperty property = ParseProperty(line);
    const bool names_vcard = SameText(TrimSpace(property.value), "VCARD");
    if (property.name == "BEGIN" && names_vcard) {
      if (depth++ == 0) cards.emplace_back();
    } else if (property.name == "END" && names_vcard) {
      depth = std::max(depth - 1, 0);
    } else if (depth == 1) {
      cards.back().push_back(std::move(property));
    }
  }
  return cards;
}

}  // namespace qht
