#include "exchange/vcard_writer.h"

#include <algorithm>

#include "exchange/person_name.h"
#include "exchange/picture_data.h"
#include "exchange/vcard_text.h"

namespace qht {
namespace {

constexpr std::size_t kLineOctets = 75;

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The line as lines of at most 75 bytes, each after the first starting with
// a space; a UTF-8 character is never split.
void AppendFolded(std::string& out, std::string_view line) {
  std::size_t room = kLineOctets;
  while (line.size() > room) {
    std::size_t cut = room;
    while (cut > 1 && IsContinuationByte(line[cut])) --cut;
    out.append(line.substr(0, cut));
    out += "\r\n ";
    line.remove_prefix(cut);
    room = kLineOctets - 1;
  }
  out.append(line);
  out += "\r\n";
}

void AppendProperty(std::string& out, std::string_view head, std::string_view value) {
  if (value.empty()) return;
  std::string line(head);
  line += ':';
  line += value;
  AppendFolded(out, line);
}

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A Skype name ("kovacs.elek", "live:kovacs_1") rather than a number: letters
// and what a Skype name may hold besides, nothing a URI would need escaped.
bool IsSkypeName(std::string_view text) {
  return std::any_of(text.begin(), text.end(), IsLetter) && std::all_of(text.begin(), text.end(), [](char c) {
           return IsLetter(c) || (c >= '0' && c <= '9') || c == '.' || c == ',' || c == '-' || c == '_' || c == ':';
         });
}

// A URI as a value: it is written unescaped, so a line break in it would end the line.
std::string UriValue(std::string_view text) {
  std::string value(text);
  std::replace_if(value.begin(), value.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  return value;
}

std::string Structured(const std::vector<std::string_view>& parts) {
  std::string value;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) value += ';';
    value += EscapeVCardText(parts[i]);
  }
  return value;
}

void AppendPhoto(std::string& out, const CardPhoto& photo, VCardVersion version) {
  const std::string base64 = EncodeBase64(photo.bytes);
  if (version == VCardVersion::k40)
    AppendProperty(out, "PHOTO", "data:" + photo.media_type + ";base64," + base64);
  else
    AppendProperty(out, "PHOTO;ENCODING=b;TYPE=" + PictureTypeName(photo.media_type), base64);
}

}  // namespace

void AppendVCard(std::string& out, const AddressCard& card, VCardVersion version) {
  out += "BEGIN:VCARD\r\n";
  out += version == VCardVersion::k40 ? "VERSION:4.0\r\n" : "VERSION:3.0\r\n";
  AppendFolded(out, "FN:" + EscapeVCardText(card.nev));
  const NameParts name = SplitHungarianName(card.nev);
  AppendFolded(out, "N:" + Structured({name.family, name.given, "", name.prefix, ""}));
  AppendProperty(out, "TITLE", EscapeVCardText(card.titulus));
  AppendProperty(out, "ORG", EscapeVCardText(card.ceg));
  AppendProperty(out, "TEL;TYPE=voice", EscapeVCardText(card.telefon));
  AppendProperty(out, "TEL;TYPE=cell", EscapeVCardText(card.mobil1));
  if (IsSkypeName(card.mobil2))
    AppendProperty(out, "IMPP", "skype:" + card.mobil2);
  else
    AppendProperty(out, "TEL;TYPE=cell;X-QHT-FIELD=Mobil2", EscapeVCardText(card.mobil2));
  AppendProperty(out, "TEL;TYPE=fax", EscapeVCardText(card.fax));
  AppendProperty(out, "EMAIL", EscapeVCardText(card.email));
  if (!(card.utca + card.helyseg + card.irsz + card.orszag).empty())
    AppendProperty(out, "ADR", Structured({"", "", card.utca, card.helyseg, "", card.irsz, card.orszag}));
  AppendProperty(out, "URL", UriValue(card.web));
  AppendProperty(out, "NOTE", EscapeVCardText(RemarkText(card)));
  if (card.photo) AppendPhoto(out, *card.photo, version);
  out += "END:VCARD\r\n";
}

}  // namespace qht
