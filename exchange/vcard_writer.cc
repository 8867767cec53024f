#include "exchange/vcard_writer.h"

#include <algorithm>

#include "exchange/byte_set.h"
#include "exchange/person_name.h"
#include "exchange/picture_data.h"

namespace qht {
namespace {

constexpr std::size_t kLineOctets = 75;

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// One content line as it is appended: lines of at most 75 bytes, each after
// the first starting with a space; a UTF-8 character is never split.
class ContentLine {
 public:
  ContentLine(std::string& out, std::string_view name) : out_(out) {
    Raw(name);
    Raw(":");
  }
  ~ContentLine() { out_ += "\r\n"; }
  ContentLine(const ContentLine&) = delete;
  ContentLine& operator=(const ContentLine&) = delete;

  void Raw(std::string_view text) {
    while (text.size() > kLineOctets - column_) {
      std::size_t cut = kLineOctets - column_;
      while (cut > 0 && IsContinuationByte(text[cut])) --cut;
      out_.append(text.substr(0, cut));
      out_ += "\r\n ";
      column_ = 1;
      text.remove_prefix(cut);
    }
    out_.append(text);
    column_ += text.size();
  }

  // Backslash, comma, semicolon and line breaks escaped.
  void Escaped(std::string_view text) {
    for (;;) {
      static constexpr ByteSet kSpecials("\\,;\r\n");
      const std::size_t special = kSpecials.FindIn(text);
      Raw(text.substr(0, special));
      if (special == std::string_view::npos) return;
      const char c = text[special];
      text.remove_prefix(special + 1);
      if (c == '\r' && !text.empty() && text.front() == '\n') text.remove_prefix(1);
      Raw(c == '\\' ? "\\\\" : c == ',' ? "\\," : c == ';' ? "\\;" : "\\n");
    }
  }

 private:
  std::string& out_;
  std::size_t column_ = 0;
};

void AppendText(std::string& out, std::string_view name, std::string_view text) {
  if (!text.empty()) ContentLine(out, name).Escaped(text);
}

// A structured value: its parts escaped, separated by semicolons.
void AppendParts(std::string& out, std::string_view name, std::initializer_list<std::string_view> parts) {
  ContentLine line(out, name);
  bool first = true;
  for (std::string_view part : parts) {
    if (!first) line.Raw(";");
    line.Escaped(part);
    first = false;
  }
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

void AppendPhoto(std::string& out, const CardPhoto& photo, VCardVersion version) {
  const std::string base64 = EncodeBase64(photo.bytes);
  if (version == VCardVersion::k40) {
    ContentLine line(out, "PHOTO");
    line.Raw("data:" + photo.media_type + ";base64,");
    line.Raw(base64);
  } else {
    ContentLine(out, "PHOTO;ENCODING=b;TYPE=" + PictureTypeName(photo.media_type)).Raw(base64);
  }
}

}  // namespace

void AppendVCard(std::string& out, const AddressCard& card, VCardVersion version) {
  out += "BEGIN:VCARD\r\n";
  out += version == VCardVersion::k40 ? "VERSION:4.0\r\n" : "VERSION:3.0\r\n";
  ContentLine(out, "FN").Escaped(card.nev);
  const NameParts name = SplitHungarianName(card.nev);
  AppendParts(out, "N", {name.family, name.given, "", name.prefix, ""});
  AppendText(out, "TITLE", card.titulus);
  AppendText(out, "ORG", card.ceg);
  AppendText(out, "TEL;TYPE=voice", card.telefon);
  AppendText(out, "TEL;TYPE=cell", card.mobil1);
  if (IsSkypeName(card.mobil2))
    ContentLine(out, "IMPP").Raw("skype:" + card.mobil2);
  else
    AppendText(out, "TEL;TYPE=cell;X-QHT-FIELD=Mobil2", card.mobil2);
  AppendText(out, "TEL;TYPE=fax", card.fax);
  AppendText(out, "EMAIL", card.email);
  if (!card.utca.empty() || !card.helyseg.empty() || !card.irsz.empty() || !card.orszag.empty())
    AppendParts(out, "ADR", {"", "", card.utca, card.helyseg, "", card.irsz, card.orszag});
  if (!card.web.empty()) ContentLine(out, "URL").Raw(UriValue(card.web));
  if (card.extra_lines.empty())
    AppendText(out, "NOTE", card.megjegyzes);
  else
    AppendText(out, "NOTE", RemarkText(card));
  if (card.photo) AppendPhoto(out, *card.photo, version);
  out += "END:VCARD\r\n";
}

}  // namespace qht
