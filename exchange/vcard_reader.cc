/*
 * Turns vCard bytes into AddressCard records, one per contact. ReadVCards hands a CardBuilder to
 * ReadVCardProperties, which calls StartCard, then Property for each line, then EndCard for each
 * card. Take sorts each property by its name through kKnown. Those found there fill fields or go
 * to their own handlers. Any other name falls to TakeOther, which keeps it as a labelled remark
 * line. N, FN, LABEL and ROLE are only gathered while the card is read, and EndCard places them,
 * so that their order in the file does not matter. One builder serves every card, so StartCard
 * must reset whatever a previous card left behind.
 */
#include "exchange/vcard_reader.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>

#include "exchange/byte_set.h"
#include "exchange/charsets.h"
#include "exchange/person_name.h"
#include "exchange/picture_data.h"
#include "exchange/vcard_lines.h"
#include "exchange/vcard_text.h"

namespace qht {
namespace {

// One kind for each property the builder handles itself; kLeftOut is read and dropped, and a name
// missing from kKnown goes to TakeOther.
enum class Known { kLeftOut, kFn, kN, kTitle, kRole, kOrg, kTel, kEmail, kAdr, kLabel, kUrl, kNote, kPhoto, kBday,
                   kAnniversary, kMessenger };

// The properties a card's fields come from, and those about the file or
// restating another one (left out). One lookup per line: a file holds millions.
const std::unordered_map<std::string_view, Known> kKnown = {
    {"VERSION", Known::kLeftOut},   {"PRODID", Known::kLeftOut},       {"REV", Known::kLeftOut},
    {"UID", Known::kLeftOut},       {"CLIENTPIDMAP", Known::kLeftOut}, {"KIND", Known::kLeftOut},
    {"SOURCE", Known::kLeftOut},    {"NAME", Known::kLeftOut},         {"SORT-STRING", Known::kLeftOut},
    {"LABEL", Known::kLabel},       {"XML", Known::kLeftOut},          {"PROFILE", Known::kLeftOut},
    {"X-ABUID", Known::kLeftOut},   {"X-ABLABEL", Known::kLeftOut},    {"FN", Known::kFn},
    {"N", Known::kN},               {"TITLE", Known::kTitle},          {"ROLE", Known::kRole},
    {"ORG", Known::kOrg},           {"TEL", Known::kTel},              {"EMAIL", Known::kEmail},
    {"ADR", Known::kAdr},           {"URL", Known::kUrl},              {"NOTE", Known::kNote},
    {"PHOTO", Known::kPhoto},       {"BDAY", Known::kBday},            {"ANNIVERSARY", Known::kAnniversary},
    {"IMPP", Known::kMessenger},    {"X-SKYPE", Known::kMessenger},    {"X-SKYPE-USERNAME", Known::kMessenger}};

// Remark labels of properties kept only as a line.
const std::map<std::string_view, std::string_view> kLineLabels = {
    {"NICKNAME", "Becenév"}, {"CATEGORIES", "Csoportok"},    {"GENDER", "Neme"},
    {"LANG", "Nyelv"},       {"TZ", "Időzóna"},              {"GEO", "Földrajzi hely"},
    {"RELATED", "Kapcsolat"}, {"MEMBER", "Tag"},             {"LOGO", "Logó"},
    {"SOUND", "Hang"},       {"KEY", "Kulcs"},               {"FBURL", "Szabad-foglalt naptár"},
    {"CALURI", "Naptár"},    {"CALADRURI", "Naptármeghívó"}, {"MAILER", "Levelezőprogram"},
    {"AGENT", "Helyettes"},  {"EXPERTISE", "Szakterület"},   {"HOBBY", "Hobbi"},
    {"INTEREST", "Érdeklődés"}, {"ORG-DIRECTORY", "Címtár"}, {"BIRTHPLACE", "Születési hely"},
    {"DEATHDATE", "Elhunyt"}, {"DEATHPLACE", "Halálozás helye"}};

// True for 2.1's ENCODING=BASE64, 3.0's ENCODING=b, or a 4.0 data URI value; such values are
// decoded for PHOTO and never copied into remark text elsewhere.
bool IsEmbedded(const VCardProperty& property) {
  const std::string encoding = property.Parameter("ENCODING");
  return encoding == "b" || encoding == "B" || StartsWithCaseless(encoding, "base64") ||
         StartsWithCaseless(property.value, "data:");
}

// Whether a value begins with a URI's scheme ("https:", "file:", "cid:").
bool IsUri(std::string_view value) {
  const std::size_t colon = value.find(':');
  return colon != std::string_view::npos && colon > 0 &&
         std::all_of(value.begin(), value.begin() + static_cast<std::ptrdiff_t>(colon), [](char c) {
           return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
         });
}

// "1980-05-12" for 19800512 and --0512 for a day without a year; other forms as written.
std::string ReadableDate(std::string_view value) {
  // Any time part is cut first, so "2024-01-01T00:00:00Z" is read as "2024-01-01".
  value = TrimSpace(value.substr(0, value.find('T')));
  const bool digits = !value.empty() && std::all_of(value.begin(), value.end(), [](char c) {
    return (c >= '0' && c <= '9') || c == '-';
  });
  // A dash anywhere past a leading "--" means the date is already punctuated, so "1980-05-12" is
  // returned as written. "--0415" is searched from index 2, finds no dash and goes on to be
  // reformatted.
  if (!digits || value.find('-', value.starts_with("--") ? 2 : 0) != std::string_view::npos) return std::string(value);
  // Eight bare digits: "19800512" becomes "1980-05-12".
  if (value.size() == 8) return std::string(value.substr(0, 4)) + "-" + std::string(value.substr(4, 2)) + "-" +
                                std::string(value.substr(6));
  // A month and day without a year: "--0415" becomes "--04-15".
  if (value.size() == 6 && value.starts_with("--"))
    return "--" + std::string(value.substr(2, 2)) + "-" + std::string(value.substr(4));
  return std::string(value);
}

// The bytes of a picture in base64, bare (ENCODING=b, or no encoding and no
// URI) or in a data URI, whose comma some writers escape.
std::optional<std::string> EmbeddedBytes(std::string_view value) {
  // Without a "data:" prefix the whole value is taken as base64. With one, the head must end in
  // ";base64" for the part after the comma to be decoded.
  if (!StartsWithCaseless(value, "data:")) return DecodeBase64(value);
  std::size_t comma = value.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  std::string_view head = value.substr(0, comma);
  // For "data:image/jpeg;base64\,..." the head ends in a backslash, which is dropped so that
  // ";base64" still matches.
  if (head.ends_with('\\')) head.remove_suffix(1);
  if (!head.ends_with(";base64")) return std::nullopt;
  return DecodeBase64(value.substr(comma + 1));
}

// The parts of N (family; given; additional; prefix; suffix) in the
// register's order; lists within a part (4.0) become words.
std::string NameOfParts(std::string_view raw) {
  // No N at all gives an empty name, which leaves EndCard with only FN.
  if (raw.empty()) return {};
  // Most names list nothing and escape nothing: their parts are taken as they stand.
  static constexpr ByteSet kListOrEscape(",\\");
  // Fast path: split on ';' by hand. Parts beyond those present stay empty views, so "Kiss;Ilona"
  // gives family "Kiss", given "Ilona" and three empties.
  if (kListOrEscape.FindIn(raw) == std::string_view::npos) {
    std::string_view simple[5];
    // The loop runs while start <= size, so a trailing ';' yields a final empty part. For
    // "Kiss;Ilona;;dr.;" the parts are "Kiss", "Ilona", "", "dr.", "", and the result is "dr. Kiss
    // Ilona".
    for (std::size_t i = 0, start = 0; i < 5 && start <= raw.size(); ++i) {
      const std::size_t end = std::min(raw.find(';', start), raw.size());
      simple[i] = raw.substr(start, end - start);
      start = end + 1;
    }
    return JoinWords({simple[3], simple[0], simple[1], simple[2], simple[4]});
  }
  // Slow path: split on unescaped ';' and pad to five parts, so short values index safely.
  std::vector<std::string_view> pieces = SplitVCardValue(raw, ';');
  pieces.resize(std::max<std::size_t>(pieces.size(), 5));
  // parts is sized before the loop and never grows, so the views stored back into pieces stay
  // valid until the final join.
  std::vector<std::string> parts(pieces.size());
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (kListOrEscape.FindIn(pieces[i]) == std::string_view::npos) continue;
    std::vector<std::string> items;
    // Each comma-separated item of a part is unescaped on its own, so a 4.0 list such as
    // "Anna,Mária" becomes the words "Anna Mária".
    for (std::string_view item : SplitVCardValue(pieces[i], ',')) UnescapeVCardText(item, items.emplace_back());
    const std::vector<std::string_view> words(items.begin(), items.end());
    parts[i] = JoinWords(words);
    pieces[i] = parts[i];
  }
  return JoinWords({pieces[3], pieces[0], pieces[1], pieces[2], pieces[4]});
}

// The lengths are equal, so a caseless prefix match amounts to caseless equality.
bool SameCaseless(std::string_view a, std::string_view b) { return a.size() == b.size() && StartsWithCaseless(a, b); }

enum class PhoneKind { kLandline, kCell, kFax, kPager };

// Fax before pager before cell: "work,fax" is a fax, "cell,voice" a mobile.
PhoneKind KindOf(const VCardProperty& tel) {
  // A TEL with no type, or with only work, home or voice, stays a landline.
  PhoneKind kind = PhoneKind::kLandline;
  tel.AnyType([&kind](std::string_view type) {
    const auto is = [type](std::string_view name) { return SameCaseless(type, name); };
    if (is("fax")) kind = PhoneKind::kFax;
    else if (is("pager") && kind != PhoneKind::kFax) kind = PhoneKind::kPager;
    else if ((is("cell") || is("mobile") || is("iphone") || is("car")) && kind == PhoneKind::kLandline)
      kind = PhoneKind::kCell;
    // Fax outranks every other type, so the callback reports true once fax is seen. Pager only
    // replaces landline or cell, and cell only replaces landline.
    return kind == PhoneKind::kFax;
  });
  return kind;
}

// A Skype name of an IMPP URI or an X-SKYPE property; empty for other services.
std::string SkypeName(const VCardProperty& property, const std::string& value) {
  // X-SKYPE properties hold the bare name, so the value is used whole.
  if (property.name == "X-SKYPE" || property.name == "X-SKYPE-USERNAME") return value;
  if (!StartsWithCaseless(value, "skype:")) return {};
  // "skype:szabo.gergely" gives "szabo.gergely", and "skype:name?call" gives "name": the scheme is
  // cut off, and so is any query.
  return value.substr(6, value.find('?') == std::string::npos ? std::string::npos : value.find('?') - 6);
}

// Builds one card after another in the same card, and hands each on.
class CardBuilder : public VCardEvents {
 public:
  // Keeps a reference to the sink, so the sink must outlive the builder. ReadVCards guarantees
  // this by keeping both in one call.
  explicit CardBuilder(const CardSink& take) : take_(take) {}
  void StartCard() override;
  void Property(const VCardProperty& property, bool nested) override;
  void EndCard() override;

 private:
  // Routes a property of the card itself; TakeNested handles those of an embedded card.
  void Take(const VCardProperty& property);
  void TakeNested(const VCardProperty& property);
  void TakeOrganisation(const VCardProperty& property);
  void TakePhone(const VCardProperty& property);
  void TakeMessenger(const VCardProperty& property);
  void TakeAddress(const VCardProperty& property);
  void TakeNote(const VCardProperty& property);
  void TakePhoto(const VCardProperty& property);
  void TakeOther(const VCardProperty& property);
  void PlaceLabels();
  // The property's text unescaped, valid until the next call.
  const std::string& Text(const VCardProperty& property) {
    UnescapeVCardText(property.value, text_);
    return text_;
  }

  const CardSink& take_;
  // The card being filled. StartCard clears it, and EndCard hands it to take_.
  AddressCard card_;
  // Scratch for Text(); each call overwrites it, so callers copy the result or use it before the
  // next call.
  std::string text_;
  std::string whole_name_;     // the first FN
  std::string parts_of_name_;  // the first N, as written
  std::string nested_;         // the card inside this one being read, as one line
  // Scratch reused by TakeOrganisation and TakeAddress for a value's components.
  std::vector<std::string> parts_;
  // ROLEs wait until EndCard so that a TITLE, wherever it stands, fills titulus first.
  std::vector<std::string> roles_;
  // LABELs wait until EndCard, when it is known whether any ADR supplied the address.
  std::vector<std::string> labels_;
  // Set by the first non-empty FN; after that, each further FN becomes a "Név" line.
  bool name_taken_ = false;
  // Set by the first non-blank ADR, or by the first label PlaceLabels uses as the address.
  bool address_taken_ = false;
  // Set by the first embedded picture, even one that fails to decode, so later pictures never
  // replace it.
  bool photo_taken_ = false;
};

// Runs at each BEGIN. Without it, a card would inherit the name, roles, labels and flags of the
// card before it.
void CardBuilder::StartCard() {
  ClearCard(card_);
  whole_name_.clear();
  parts_of_name_.clear();
  roles_.clear();
  labels_.clear();
  name_taken_ = address_taken_ = photo_taken_ = false;
}

void CardBuilder::Property(const VCardProperty& property, bool nested) {
  if (nested)
    TakeNested(property);
  else
    Take(property);
}

void CardBuilder::Take(const VCardProperty& property) {
  // A line without a colon, such as an unindented continuation, has an empty name; it is kept as
  // text rather than dropped.
  if (property.name.empty()) {
    KeepLine(card_, "Nem értelmezett sor", property.value);
    return;
  }
  const auto known = kKnown.find(property.name);
  if (known == kKnown.end()) {
    TakeOther(property);
    return;
  }
  switch (known->second) {
    case Known::kLeftOut: break;
    case Known::kFn:
      if (name_taken_) {
        KeepLine(card_, "Név", Text(property));
      } else {
        // A blank FN leaves name_taken_ false, so a later FN can still supply the name.
        whole_name_ = TrimSpace(Text(property));
        name_taken_ = !whole_name_.empty();
      }
      break;
    case Known::kN:
      // The raw value is kept unescaped because NameOfParts must split on unescaped separators
      // before it unescapes anything.
      if (parts_of_name_.empty()) parts_of_name_ = property.value;
      break;
    case Known::kTitle: FillOrKeep(card_, &AddressCard::titulus, Text(property), "Beosztás"); break;
    case Known::kRole: roles_.push_back(Text(property)); break;
    case Known::kOrg: TakeOrganisation(property); break;
    case Known::kTel: TakePhone(property); break;
    case Known::kEmail: FillOrKeep(card_, &AddressCard::email, Text(property), "E-mail"); break;
    case Known::kAdr: TakeAddress(property); break;
    // Line ends are normalised to LF so that PlaceLabels can split the label on '\n' alone.
    case Known::kLabel: labels_.push_back(WithLfLineEnds(Text(property))); break;
    case Known::kUrl: FillOrKeep(card_, &AddressCard::web, Text(property), "Web"); break;
    case Known::kNote: TakeNote(property); break;
    case Known::kPhoto: TakePhoto(property); break;
    case Known::kBday: KeepLine(card_, "Születésnap", ReadableDate(property.value)); break;
    case Known::kAnniversary: KeepLine(card_, "Évforduló", ReadableDate(property.value)); break;
    case Known::kMessenger: TakeMessenger(property); break;
  }
}

// A card inside the card (2.1's AGENT) kept as one remark line of its properties.
void CardBuilder::TakeNested(const VCardProperty& property) {
  // The nested card's own BEGIN and END arrive as properties too; they open and close the
  // collected line.
  const bool names_vcard = SameCaseless(TrimSpace(property.value), "VCARD");
  if (property.name == "BEGIN" && names_vcard) {
    nested_.clear();
  } else if (property.name == "END" && names_vcard) {
    KeepLine(card_, "Beágyazott névjegy", nested_);
    nested_.clear();
  } else if (property.name != "VERSION" && !TrimSpace(property.value).empty()) {
    if (!nested_.empty()) nested_ += "; ";
    // A name of the file's own may hold any bytes.
    if (!property.name.empty()) nested_.append(ToUtf8(property.name)).append(": ");
    nested_ += TrimSpace(IsEmbedded(property) ? "beágyazott adat" : Text(property));
  }
}

// ORG is split into components; the first part fills ceg, or becomes a "Cég" line if ceg is taken,
// and each further part becomes a "Részleg" line.
void CardBuilder::TakeOrganisation(const VCardProperty& property) {
  std::vector<std::string>& parts = parts_;
  VCardComponents(property.value, 1, parts);
  FillOrKeep(card_, &AddressCard::ceg, parts[0], "Cég");
  for (std::size_t i = 1; i < parts.size(); ++i) KeepLine(card_, "Részleg", parts[i]);
}

void CardBuilder::TakePhone(const VCardProperty& property) {
  std::string_view number = TrimSpace(Text(property));
  // A 4.0 TEL given as a URI, such as "tel:+36-30-123-4567", keeps only the number.
  if (StartsWithCaseless(number, "tel:")) number.remove_prefix(4);
  // A number marked X-QHT-FIELD=Mobil2 goes straight to mobil2, whatever its types say.
  if (property.ParametersMention("X-QHT-FIELD") && property.Parameter("X-QHT-FIELD") == "Mobil2") {
    FillOrKeep(card_, &AddressCard::mobil2, number, "Mobil");
    return;
  }
  switch (KindOf(property)) {
    case PhoneKind::kLandline: FillOrKeep(card_, &AddressCard::telefon, number, "Telefon"); break;
    case PhoneKind::kFax: FillOrKeep(card_, &AddressCard::fax, number, "Fax"); break;
    case PhoneKind::kPager: KeepLine(card_, "Személyhívó", number); break;
    case PhoneKind::kCell:
      // The first cell number fills mobil1 and the second fills mobil2. A third finds mobil2 taken
      // and becomes a "Mobil" line.
      FillOrKeep(card_, card_.mobil1.empty() ? &AddressCard::mobil1 : &AddressCard::mobil2, number, "Mobil");
      break;
  }
}

void CardBuilder::TakeMessenger(const VCardProperty& property) {
  const std::string value(TrimSpace(Text(property)));
  // Any Skype name competes with a second cell number for mobil2; whichever comes later becomes a
  // "Skype" or "Mobil" line.
  const std::string skype = SkypeName(property, value);
  if (skype.empty())
    KeepLine(card_, "Üzenetküldő", value);
  else
    FillOrKeep(card_, &AddressCard::mobil2, skype, "Skype");
}

// ADR: post office box; extended address; street; locality; region; postal code; country.
void CardBuilder::TakeAddress(const VCardProperty& property) {
  std::vector<std::string>& parts = parts_;
  // ADR is split into seven components; the indices below follow the order given in the comment
  // above.
  VCardComponents(property.value, 7, parts);
  const bool empty = std::all_of(parts.begin(), parts.end(), [](const std::string& part) {
    return TrimSpace(part).empty();
  });
  // An ADR made only of separators, such as ";;;;;;", is ignored and does not mark the address as
  // taken.
  if (empty) return;
  if (address_taken_) {
    // Later addresses become one line, postal code and locality first, then street, extended
    // address, box, region and country. Empty parts are skipped, giving "2000 Szentendre, Fő utca
    // 3., Pest, Magyarország".
    KeepLine(card_, "Cím",
             JoinNonEmpty({JoinWords({parts[5], parts[3]}), parts[2], parts[1], parts[0], parts[4], parts[6]}, ", "));
    return;
  }
  address_taken_ = true;
  // Street and extended address share utca, as in "Kossuth Lajos u. 5, 2. em.".
  FillOrKeep(card_, &AddressCard::utca, JoinNonEmpty({parts[2], parts[1]}, ", "), "Utca");
  FillOrKeep(card_, &AddressCard::helyseg, parts[3], "Helység");
  FillOrKeep(card_, &AddressCard::irsz, parts[5], "Irsz");
  FillOrKeep(card_, &AddressCard::orszag, parts[6], "Ország");
  KeepLine(card_, "Postafiók", parts[0]);
  KeepLine(card_, "Megye", parts[4]);
}

// A postal code of four or five digits at the head or the end of a label's
// line, and the place beside it: "1011 Budapest", "Budapest 1011".
bool TakePostalLine(AddressCard& card, std::string_view line) {
  const auto is_code = [](std::string_view word) {
    return (word.size() == 4 || word.size() == 5) && std::all_of(word.begin(), word.end(), [](char c) {
             return c >= '0' && c <= '9';
           });
  };
  line = TrimSpace(line);
  // A line with a single space gives the same position for both, so "Szeged 6720" is tried first
  // with "Szeged" and then with "6720" as the code.
  const std::size_t first_space = line.find(' '), last_space = line.rfind(' ');
  if (first_space == std::string_view::npos) return false;
  std::string_view code = line.substr(0, first_space), place = line.substr(first_space + 1);
  // If the first word is not a code, the last word is tried. "Pf. 12" fails both tests because
  // "Pf." and "12" are not four or five digits, so it stays a street line.
  if (!is_code(code)) {
    code = line.substr(last_space + 1);
    place = line.substr(0, last_space);
    if (!is_code(code)) return false;
  }
  place = TrimSpace(place);
  // A trailing comma is dropped, so "1011 Budapest," gives the place "Budapest".
  if (place.ends_with(',')) place.remove_suffix(1);
  FillOrKeep(card, &AddressCard::irsz, code, "Irsz");
  FillOrKeep(card, &AddressCard::helyseg, place, "Helység");
  return true;
}

// LABEL, the address as printed: the address itself where no ADR gave one
// (Outlook's 2.1 export writes only labels), else a remark line unless it
// restates the ADR.
void CardBuilder::PlaceLabels() {
  // Each label is split into trimmed, non-blank lines. The views point into labels_, which does
  // not change during the loop.
  for (const std::string& label : labels_) {
    std::vector<std::string_view> lines;
    for (std::string_view rest = label; !rest.empty();) {
      const std::size_t end = std::min(rest.find('\n'), rest.size());
      if (!TrimSpace(rest.substr(0, end)).empty()) lines.push_back(TrimSpace(rest.substr(0, end)));
      rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    if (lines.empty()) continue;
    const std::string joined = JoinNonEmpty(lines, ", ");
    // With an address already taken, commas become spaces on both sides. The label adds a "Cím"
    // line only if some of its words are missing from the address. So "Fő u. 1.\n1011 Budapest"
    // after the matching ADR adds nothing.
    if (address_taken_) {
      std::string words = joined, address = JoinWords({card_.utca, card_.irsz, card_.helyseg, card_.orszag});
      std::replace(words.begin(), words.end(), ',', ' ');
      std::replace(address.begin(), address.end(), ',', ' ');
      if (!WordsAmong(words, address)) KeepLine(card_, "Cím", joined);
      continue;
    }
    // The first label then becomes the address, and any later label is compared against it as
    // above.
    address_taken_ = true;
    std::vector<std::string_view> street = {lines[0]};
    bool postal_found = false;
    for (std::size_t i = 1; i < lines.size(); ++i) {
      if (!postal_found && TakePostalLine(card_, lines[i]))
        postal_found = true;
      else if (postal_found && i + 1 == lines.size())
        FillOrKeep(card_, &AddressCard::orszag, lines[i], "Ország");
      else
        street.push_back(lines[i]);
    }
    FillOrKeep(card_, &AddressCard::utca, JoinNonEmpty(street, ", "), "Utca");
  }
}

void CardBuilder::TakeNote(const VCardProperty& property) {
  const std::string note = WithLfLineEnds(Text(property));
  if (TrimSpace(note).empty()) return;
  // Several NOTEs are joined one per line, and blank ones are skipped.
  if (!card_.megjegyzes.empty()) card_.megjegyzes += '\n';
  card_.megjegyzes += note;
}

// A picture in the card: base64 as ENCODING says, in a data URI, or (as
// some 3.0 writers leave out the ENCODING) base64 known by being no URI.
void CardBuilder::TakePhoto(const VCardProperty& property) {
  const std::string value(TrimSpace(property.value));
  // A value that is not a URI is taken as base64 even without ENCODING, which matches 3.0 writers
  // that omit it.
  const bool embedded = IsEmbedded(property) || !IsUri(value);
  if (!embedded) {
    KeepLine(card_, "Fénykép (nem töltöttem le)", Text(property));
    return;
  }
  if (photo_taken_) {
    KeepLine(card_, "Fénykép", "további kép, nem került át");
    return;
  }
  // Set before decoding, so a first picture in an unknown format still blocks later ones.
  photo_taken_ = true;
  std::optional<std::string> bytes = EmbeddedBytes(value);
  // The decoded bytes are accepted only if PictureMediaType names their format. Undecodable base64
  // and decoded text both end on the "unknown format" line.
  const std::string media_type = bytes ? PictureMediaType(*bytes) : std::string();
  if (media_type.empty()) {
    KeepLine(card_, "Fénykép", "ismeretlen formátumú kép, nem került át");
    return;
  }
  card_.photo = CardPhoto{std::move(*bytes), media_type};
}

void CardBuilder::TakeOther(const VCardProperty& property) {
  const auto label = kLineLabels.find(property.name);
  // A name of the file's own may hold any bytes.
  const std::string shown(label == kLineLabels.end() ? ToUtf8(property.name) : label->second);
  if (IsEmbedded(property))
    KeepLine(card_, shown, "beágyazott adat, nem került át");
  else
    KeepLine(card_, shown, Text(property));
}

void CardBuilder::EndCard() {
  // N and FN are placed first. Labels come next, because they need to know whether an ADR set the
  // address. Roles come last, so they fill titulus only when no TITLE did.
  PlaceName(card_, whole_name_, NameOfParts(parts_of_name_));
  PlaceLabels();
  for (const std::string& role : roles_) FillOrKeep(card_, &AddressCard::titulus, role, "Szerepkör");
  take_(card_);
}

}  // namespace

void ReadVCards(std::string_view bytes, const CardSink& take, const ExchangeProgress& progress) {
  // One builder for the whole file; ReadVCardProperties calls its StartCard, Property and EndCard
  // for each card it finds.
  CardBuilder builder(take);
  ReadVCardProperties(bytes, builder, progress);
}

}  // namespace qht
