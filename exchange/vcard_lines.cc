#include "exchange/vcard_lines.h"

#include <algorithm>
#include <optional>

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
std::size_t FindUnquoted(std::string_view text, char separator) {
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '"') quoted = !quoted;
    else if (text[i] == separator && !quoted) return i;
  }
  return std::string_view::npos;
}

// Calls `take` with each piece of `text` between separators outside quotes; stops when it returns true.
template <typename Take>
bool AnyUnquotedPiece(std::string_view text, char separator, Take&& take) {
  for (;;) {
    const std::size_t at = FindUnquoted(text, separator);
    if (take(text.substr(0, at))) return true;
    if (at == std::string_view::npos) return false;
    text.remove_prefix(at + 1);
  }
}

// A parameter value without its quotes, with the circumflex escapes of 4.0 read.
std::string ParameterValue(std::string_view raw) {
  raw = TrimSpace(raw);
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

// A parameter's name ("TYPE" for a bare 2.1 type, "ENCODING" for a bare encoding) and its values as written.
std::pair<std::string, std::string_view> SplitParameter(std::string_view text) {
  const std::size_t equals = FindUnquoted(text, '=');
  if (equals != std::string_view::npos)
    return {UpperCase(TrimSpace(text.substr(0, equals))), text.substr(equals + 1)};
  return {IsEncodingName(TrimSpace(text)) ? "ENCODING" : "TYPE", text};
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

// Base64 data alone on a line: what a 2.1 picture's value may go on with
// unindented, as some phones write it. A property line always has a colon.
bool IsBase64Data(std::string_view line) {
  return !line.empty() && std::all_of(line.begin(), line.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/' ||
           c == '=';
  });
}

// Fills `property` in place, so that its texts keep their room. With
// `file_is_utf8`, the value needs no check of its own: a value is cut from
// the file at ASCII bytes, which never stand inside a UTF-8 character.
void ParseProperty(std::string_view line, VCardProperty& property, bool file_is_utf8) {
  const std::size_t colon = FindUnquoted(line, ':');
  if (colon == std::string_view::npos) {
    property.name.clear();
    property.parameters.clear();
    property.value = file_is_utf8 ? std::string(line) : ToUtf8(line);
    return;
  }
  const std::string_view head = line.substr(0, colon);
  const std::size_t semicolon = FindUnquoted(head, ';');
  std::string_view name = TrimSpace(head.substr(0, semicolon));
  if (const std::size_t dot = name.rfind('.'); dot != std::string_view::npos) name.remove_prefix(dot + 1);
  property.name.assign(name);
  std::transform(property.name.begin(), property.name.end(), property.name.begin(), Upper);
  property.parameters.assign(semicolon == std::string_view::npos ? std::string_view() : head.substr(semicolon + 1));
  const std::string_view raw = line.substr(colon + 1);
  // Most values name no character set and no quoted-printable, and need no parameter read.
  const bool plain = !property.ParametersMention("QUOTED-PRINTABLE") && !property.ParametersMention("CHARSET");
  if (plain && (file_is_utf8 || IsUtf8(raw))) {
    property.value.assign(raw);
    return;
  }
  const bool quoted_printable = SameText(property.Parameter("ENCODING"), "QUOTED-PRINTABLE");
  property.value =
      ToUtf8(quoted_printable ? DecodeQuotedPrintable(raw) : std::string(raw), property.Parameter("CHARSET"));
}

// The content lines one after another: a quoted-printable value ending in "="
// goes on in the next line as it stands; a 2.1 base64 value goes on in the
// lines of base64 that follow; else a line that begins with a space or a tab
// continues the one before. Blank lines are passed over. What a line's head
// says is read from its first physical line once, so that joining many lines
// costs their length, not the square of it.
class ContentLines {
 public:
  explicit ContentLines(std::string_view text) : rest_(text) { Advance(); }

  std::size_t Left() const { return rest_.size() + (has_next_ ? next_.size() : 0); }

  // The next line, valid until the next call; nothing at the end.
  std::optional<std::string_view> Next() {
    while (has_next_) {
      std::string_view line = TakeLine();
      first_ = line;
      head_read_ = false;
      if (Continues(line)) line = Joined(line);
      if (!TrimSpace(line).empty()) return line;
    }
    return std::nullopt;
  }

 private:
  // Reads the physical line after the current one into `next_`.
  void Advance() {
    has_next_ = !rest_.empty();
    const std::size_t end = rest_.find('\n');
    next_ = rest_.substr(0, end);
    rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
    if (!next_.empty() && next_.back() == '\r') next_.remove_suffix(1);
  }

  std::string_view TakeLine() {
    const std::string_view line = next_;
    Advance();
    return line;
  }

  // Whether the next physical line continues the line that ends with `last`.
  bool Continues(std::string_view last) {
    if (!has_next_) return false;
    return SoftLineBreak(last) || Folded() || UnindentedBase64();
  }

  bool SoftLineBreak(std::string_view last) { return !last.empty() && last.back() == '=' && Head().quoted_printable; }
  bool Folded() const { return !next_.empty() && (next_[0] == ' ' || next_[0] == '\t'); }
  bool UnindentedBase64() { return IsBase64Data(next_) && Head().base64; }

  struct HeadFacts {
    bool quoted_printable = false;
    bool base64 = false;
  };
  // What the head of the line's first physical line says, read when first asked.
  const HeadFacts& Head() {
    if (!head_read_) {
      const std::string head = UpperCase(first_.substr(0, FindUnquoted(first_, ':')));
      head_ = {head.find("QUOTED-PRINTABLE") != std::string::npos, head.find("BASE64") != std::string::npos};
      head_read_ = true;
    }
    return head_;
  }

  std::string_view Joined(std::string_view first) {
    joined_.assign(first);
    std::string_view last = first;
    while (Continues(last)) {
      const bool soft_break = SoftLineBreak(last), folded = Folded();
      last = TakeLine();
      if (soft_break) joined_.pop_back();
      joined_ += soft_break || !folded ? last : last.substr(1);
    }
    return joined_;
  }

  std::string_view rest_;  // after the next line
  std::string_view next_;
  bool has_next_ = false;
  std::string_view first_;  // the first physical line of the line being read
  HeadFacts head_;
  bool head_read_ = false;
  std::string joined_;
};

}  // namespace

bool VCardProperty::HasType(std::string_view type) const {
  return AnyType([type](std::string_view listed) { return SameText(listed, type); });
}

bool VCardProperty::AnyType(const std::function<bool(std::string_view)>& test) const {
  return AnyUnquotedPiece(parameters, ';', [&](std::string_view text) {
    const auto [name, values] = SplitParameter(text);
    return name == "TYPE" && AnyUnquotedPiece(values, ',', [&](std::string_view value) {
             // TYPE="work,voice" lists its types inside the quotes.
             return AnyUnquotedPiece(ParameterValue(value), ',',
                                     [&](std::string_view listed) { return test(TrimSpace(listed)); });
           });
  });
}

std::string VCardProperty::Parameter(std::string_view name) const {
  std::string found;
  AnyUnquotedPiece(parameters, ';', [&](std::string_view text) {
    const auto [parameter, values] = SplitParameter(text);
    if (parameter != name) return false;
    found = ParameterValue(values.substr(0, FindUnquoted(values, ',')));
    return true;
  });
  return found;
}

bool VCardProperty::ParametersMention(std::string_view word) const {
  if (word.empty()) return true;
  for (std::size_t at = 0; at + word.size() <= parameters.size(); ++at)
    if (Upper(parameters[at]) == word[0] && SameText(std::string_view(parameters).substr(at, word.size()), word))
      return true;
  return false;
}

bool LooksLikeVCard(std::string_view bytes) {
  std::string converted;
  const std::string_view text = FileText(bytes.substr(0, 512), converted);
  const std::string_view start = TrimSpace(text);
  return start.size() >= 11 && SameText(start.substr(0, 11), "BEGIN:VCARD");
}

void ReadVCardProperties(std::string_view bytes, VCardEvents& events, const ExchangeProgress& progress) {
  std::string converted, without_zeros;
  const std::string_view text = WithoutZeroBytes(FileText(bytes, converted), without_zeros);
  const auto total = static_cast<long long>(text.size());
  const bool file_is_utf8 = IsUtf8(text);
  ContentLines lines(text);
  VCardProperty property;
  int depth = 0;
  while (const std::optional<std::string_view> line = lines.Next()) {
    ParseProperty(*line, property, file_is_utf8);
    const bool names_vcard = SameText(TrimSpace(property.value), "VCARD");
    if (property.name == "BEGIN" && names_vcard) {
      if (depth++ == 0) {
        events.StartCard();
        continue;
      }
    } else if (property.name == "END" && names_vcard && depth > 0) {
      if (--depth == 0) {
        events.EndCard();
        if (progress) progress(total - static_cast<long long>(lines.Left()), total);
        continue;
      }
      events.Property(property, true);
      continue;
    }
    if (depth > 0) events.Property(property, depth > 1);
  }
  if (depth > 0) events.EndCard();
}

}  // namespace qht
