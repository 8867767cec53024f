/*
 * Brings a stored vCard up to date line by line rather than rewriting it. The stored text is split
 * into logical lines, and a fresh card is written from the local fields with the same vCard
 * version. Then, for each field group whose value read from the stored card differs from the local
 * one, the matching stored lines are replaced, dropped or appended using lines taken from the
 * fresh card. The result is the stored lines joined back from their raw text, so untouched lines
 * keep their folding and line ends.
 */
#include "carddav/card_patch.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "exchange/vcard_writer.h"
#include "tables/cp1250.h"

namespace qht {
namespace {

// One content line as the card holds it (folded) and unfolded, with its name in upper case, without group.
struct CardLine {
  // Kept as the card had it, folding included, so a line no group touches is written back byte for
  // byte.
  std::string raw;       // with its line end
  std::string unfolded;  // without the line end
  std::string name;
};

// Only ASCII letters change; UTF-8 bytes pass through as they are.
std::string UpperAscii(std::string_view text) {
  std::string upper(text);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

// Where the value starts: after the first colon outside a quoted parameter.
std::size_t ValueColon(std::string_view line) {
  // A double quote toggles the state, so in `TEL;X="a:b":123` the colon returned is the one before
  // 123.
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    if (line[i] == ':' && !quoted) return i;
  }
  return std::string_view::npos;
}

std::string LineName(std::string_view unfolded) {
  // The name ends at the value colon or the first semicolon, whichever comes first, and a group
  // prefix goes: "item1.TEL;TYPE=CELL:+36" gives "TEL".
  std::string_view name = unfolded.substr(0, std::min(ValueColon(unfolded), unfolded.find(';')));
  if (const std::size_t dot = name.find('.'); dot != std::string_view::npos) name.remove_prefix(dot + 1);
  return UpperAscii(name);
}

std::vector<CardLine> SplitLines(std::string_view card) {
  std::vector<CardLine> lines;
  while (!card.empty()) {
    // Each physical line keeps its own newline; a last line without one is taken whole.
    std::size_t end = card.find('\n');
    end = end == std::string_view::npos ? card.size() : end + 1;
    const std::string_view physical = card.substr(0, end);
    std::string_view text = physical;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    // A line starting with a space or tab continues the previous one, with that one character
    // dropped from the unfolded text; blank lines are skipped.
    const bool continues = !lines.empty() && !physical.empty() && (physical[0] == ' ' || physical[0] == '\t');
    if (continues) {
      lines.back().raw.append(physical);
      lines.back().unfolded.append(text.substr(1));
    } else if (!text.empty()) {
      lines.push_back({std::string(physical), std::string(text), {}});
    }
    card.remove_prefix(end);
  }
  for (CardLine& line : lines) {
    // A last line that lacked a line end gets one, so joining the raw texts cannot run two lines
    // together.
    if (!line.raw.ends_with('\n')) line.raw += "\r\n";
    line.name = LineName(line.unfolded);
  }
  return lines;
}

// The properties that carry a field, or a group of fields that one property holds together.
struct FieldGroup {
  // Indices into SyncedFields.
  std::vector<std::size_t> fields;
  std::vector<std::string_view> names;
  bool whole = false;  // every property of these names is replaced, not the one that carries the old value
  bool phone = false;  // the property may carry any of the phone fields when read alone
};

const std::vector<FieldGroup>& FieldGroups() {
  static const std::vector<std::string_view> kPhones = {"TEL", "IMPP", "X-SKYPE", "X-SKYPE-USERNAME"};
  // The four phone groups share the same property names, so the phone flag and value matching tell
  // which line belongs to which; the address's four fields travel in one ADR.
  static const std::vector<FieldGroup> groups = {
      {{0}, {"FN", "N"}, true},       {{1}, {"TITLE", "ROLE"}},        {{2}, {"ORG"}},
      {{3}, kPhones, false, true},    {{4}, kPhones, false, true},     {{5}, kPhones, false, true},
      {{6}, kPhones, false, true},    {{7}, {"EMAIL"}},                {{8, 9, 10, 11}, {"ADR"}},
      {{12}, {"NOTE"}, true},         {{13}, {"URL"}},
  };
  return groups;
}

// These bounds match the indices of the four phone groups above.
constexpr std::size_t kFirstPhone = 3, kLastPhone = 6;

bool Named(const FieldGroup& group, const CardLine& line) {
  return std::find(group.names.begin(), group.names.end(), line.name) != group.names.end();
}

std::vector<std::string> GroupValue(const FieldGroup& group, const SyncedFields& fields) {
  std::vector<std::string> value;
  for (std::size_t field : group.fields) value.push_back(fields[field]);
  return value;
}

bool IsEmpty(const std::vector<std::string>& value) {
  return std::all_of(value.begin(), value.end(), [](const std::string& text) { return text.empty(); });
}

// What the line alone gives the group's fields; a phone property whichever phone field it lands in.
std::vector<std::string> LineValue(const FieldGroup& group, const CardLine& line, std::string_view version) {
  // The line is wrapped in a minimal card of the stored version and read back, so its value
  // compares in the same field terms as base and local.
  const SyncedFields fields =
      FieldsOfVCard("BEGIN:VCARD\r\nVERSION:" + std::string(version) + "\r\n" + line.unfolded + "\r\nEND:VCARD\r\n");
  if (!group.phone) return GroupValue(group, fields);
  // A phone line's type decides which of fields 3 to 6 it fills, so the first non-empty one is
  // taken as its value.
  for (std::size_t field = kFirstPhone; field <= kLastPhone; ++field)
    if (!fields[field].empty()) return {fields[field]};
  return {std::string()};
}

std::string CardVersion(const std::vector<CardLine>& lines) {
  for (const CardLine& line : lines)
    if (line.name == "VERSION") return line.unfolded.substr(ValueColon(line.unfolded) + 1);
  // A card with no VERSION line is treated as 3.0.
  return "3.0";
}

// The stored line's name and parameters with the value the writer gave.
CardLine Grafted(const CardLine& stored, const CardLine& fresh) {
  // The stored group prefix and parameters are kept, and the fresh value follows from its colon
  // onward; raw is rebuilt unfolded, so the line loses its folding.
  CardLine line = stored;
  line.unfolded = stored.unfolded.substr(0, ValueColon(stored.unfolded)) +
                  fresh.unfolded.substr(ValueColon(fresh.unfolded));
  line.raw = line.unfolded + "\r\n";
  return line;
}

void PatchGroup(std::vector<CardLine>& lines, const FieldGroup& group, const std::vector<CardLine>& fresh,
                const SyncedFields& base, const SyncedFields& local, std::string_view version) {
  const std::vector<std::string> old_value = GroupValue(group, base), new_value = GroupValue(group, local);
  std::vector<CardLine> added;
  // For a non-whole group, only fresh lines whose own value equals the new value are taken, so the
  // writer's other TEL lines are not used for this phone.
  for (const CardLine& line : fresh)
    if (Named(group, line) && !IsEmpty(new_value) && (group.whole || LineValue(group, line, version) == new_value))
      added.push_back(line);
  auto end = std::find_if(lines.begin(), lines.end(), [](const CardLine& line) { return line.name == "END"; });
  if (group.whole) {
    auto at = std::find_if(lines.begin(), end, [&](const CardLine& line) { return Named(group, line); });
    // Taken before erasing; the removed lines all sit at or after the first match, so the position
    // still lands where that line stood, or at END when none matched.
    const std::ptrdiff_t position = (at == end ? end : at) - lines.begin();
    lines.erase(std::remove_if(lines.begin(), end, [&](const CardLine& line) { return Named(group, line); }), end);
    lines.insert(lines.begin() + std::min<std::ptrdiff_t>(position, static_cast<std::ptrdiff_t>(lines.size())),
                 added.begin(), added.end());
    return;
  }
  // The carrier is the first stored line whose own value equals the old value; an empty old value
  // means there is none.
  const auto carrier = IsEmpty(old_value) ? end : std::find_if(lines.begin(), end, [&](const CardLine& line) {
    return Named(group, line) && LineValue(group, line, version) == old_value;
  });
  // With no carrier the fresh lines go before END; with nothing to add the field was cleared and
  // the carrier goes; otherwise the first fresh line replaces it, grafted when the property name
  // is the same.
  if (carrier == end) {
    lines.insert(end, added.begin(), added.end());
  } else if (added.empty()) {
    lines.erase(carrier);
  } else {
    *carrier = carrier->name == added.front().name ? Grafted(*carrier, added.front()) : added.front();
  }
}

}  // namespace

std::string PatchedCard(std::string_view stored, const SyncedFields& local, const PhotoChange* photo) {
  const SyncedFields base = FieldsOfVCard(stored);
  std::vector<CardLine> lines = SplitLines(stored);
  const std::string version = CardVersion(lines);
  AddressCard card = CardOfFields(local);
  if (photo != nullptr) card.photo = *photo;
  std::string written;
  AppendVCard(written, card, version == "4.0" ? VCardVersion::k40 : VCardVersion::k30);
  const std::vector<CardLine> fresh = SplitLines(written);
  for (const FieldGroup& group : FieldGroups())
    if (GroupValue(group, base) != GroupValue(group, local)) PatchGroup(lines, group, fresh, base, local, version);
  if (photo != nullptr) {
    // Every stored PHOTO line goes, and the PHOTO lines the writer produced for the given photo,
    // if any, go in before END, or at the end when END is missing.
    const auto end = std::remove_if(lines.begin(), lines.end(), [](const CardLine& line) { return line.name == "PHOTO"; });
    lines.erase(end, lines.end());
    const auto last = std::find_if(lines.begin(), lines.end(), [](const CardLine& line) { return line.name == "END"; });
    std::vector<CardLine> pictures;
    std::copy_if(fresh.begin(), fresh.end(), std::back_inserter(pictures),
                 [](const CardLine& line) { return line.name == "PHOTO"; });
    lines.insert(last, pictures.begin(), pictures.end());
  }
  std::string patched;
  for (const CardLine& line : lines) patched += line.raw;
  return patched;
}

std::string NewCard(const SyncedFields& fields, std::string_view uid, const std::optional<CardPhoto>& photo) {
  AddressCard contents = CardOfFields(fields);
  contents.photo = photo;
  std::string card;
  AppendVCard(card, contents, VCardVersion::k30);
  // The UID line is inserted just after the line holding VERSION.
  const std::size_t after_version = card.find("\r\n", card.find("VERSION:")) + 2;
  card.insert(after_version, "UID:" + std::string(uid) + "\r\n");
  return card;
}

std::string CardUid(std::string_view vcard) {
  for (const CardLine& line : SplitLines(vcard))
    if (line.name == "UID") return line.unfolded.substr(ValueColon(line.unfolded) + 1);
  return {};
}

}  // namespace qht
