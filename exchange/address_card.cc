/*
 * Helpers that readers use to fill an AddressCard and that turn it back into register text:
 * clearing a card for reuse, filling a field or keeping an overflow line, joining parts, making
 * line ends "\n", and building the remark.
 */
#include "exchange/address_card.h"

#include "exchange/charsets.h"

namespace qht {

void ClearCard(AddressCard& card) {
  // Each text field is reached through its member pointer in kCardFields; clear() keeps the
  // capacity.
  for (const CardField& field : kCardFields) (card.*field.text).clear();
  card.extra_lines.clear();
  card.photo.reset();
}

void FillOrKeep(AddressCard& card, std::string AddressCard::*field, std::string_view value, std::string_view label) {
  value = TrimSpace(value);
  if (value.empty()) return;
  std::string& target = card.*field;
  // With nev already "Kiss Anna", the value " Kiss Béla " and the label "Név" give the extra line
  // "Név: Kiss Béla".
  if (target.empty())
    target.assign(value);
  else
    KeepLine(card, label, value);
}

void KeepLine(AddressCard& card, std::string_view label, std::string_view value) {
  value = TrimSpace(value);
  if (value.empty()) return;
  std::string line(label);
  line += ": ";
  line += value;
  card.extra_lines.push_back(std::move(line));
}

std::string JoinNonEmpty(std::span<const std::string_view> parts, std::string_view separator) {
  std::string joined;
  for (std::string_view part : parts) {
    part = TrimSpace(part);
    if (part.empty()) continue;
    if (!joined.empty()) joined += separator;
    joined += part;
  }
  return joined;
}

std::string WithLfLineEnds(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A CR followed by LF is dropped, and a lone CR becomes LF: "a\r\nb\rc" gives "a\nb\nc".
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i] == '\r' ? '\n' : text[i];
  }
  return out;
}

std::string RemarkText(const AddressCard& card) {
  std::string remark = card.megjegyzes;
  for (const std::string& line : card.extra_lines) {
    // A newline is added only when the remark is non-empty and lacks one, so a note "x\n" and the
    // line "Web: y" give "x\nWeb: y".
    if (!remark.empty() && !remark.ends_with('\n')) remark += '\n';
    remark += line;
  }
  return remark;
}

}  // namespace qht
