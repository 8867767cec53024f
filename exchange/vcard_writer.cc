#include "exchange/vcard_writer.h"

#include <algorithm>
#include <vector>

#include "exchange/byte_set.h"
#include "exchange/charsets.h"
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

  // Backslash, comma, semicolon and line breaks escaped; a zero byte, which
  // ends a text where other programs read it, as U+FFFD.
  void Escaped(std::string_view text) {
    for (;;) {
      static constexpr ByteSet kSpecials(std::string_view("\\,;\r\n\0", 6));
      const std::size_t special = kSpecials.FindIn(text);
      Raw(text.substr(0, special));
      if (special == std::string_view::npos) return;
      const char c = text[special];
      text.remove_prefix(special + 1);
      if (c == '\r' && !text.empty() && text.front() == '\n') text.remove_prefix(1);
      Raw(c == '\\' ? "\\\\" : c == ',' ? "\\," : c == ';' ? "\\;" : c == '\0' ? "\xEF\xBF\xBD" : "\\n");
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
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A Skype name ("kovacs.elek", "live:kovacs_1") rather than a number with a
// letter in it ("06 30 123 4567 mellék 12", "0630ABC"): it begins with a
// letter and holds nothing a URI would need escaped.
bool IsSkypeName(std::string_view text) {
  return !text.empty() && IsLetter(text.front()) && std::all_of(text.begin(), text.end(), [](char c) {
           return IsLetter(c) || IsDigit(c) || c == '.' || c == ',' || c == '-' || c == '_' || c == ':';
         });
}

// A URI as a value: it is written unescaped, so a line break in it would end
// the line; a backslash is doubled, as a reader takes one for an escape.
std::string UriValue(std::string_view text) {
  std::string value;
  for (char c : text) {
    if (c == '\\') value += '\\';
    value += c == '\r' || c == '\n' ? ' ' : c == '\0' ? '?' : c;
  }
  return value;
}

// A phone number without the "tel:" a reader would take off.
std::string_view PhoneValue(std::string_view number) {
  while (StartsWithCaseless(number, "tel:")) number = TrimSpace(number.substr(4));
  return number;
}

bool IsPhoneNumber(std::string_view text) {
  return std::any_of(text.begin(), text.end(), IsDigit) && std::all_of(text.begin(), text.end(), [](char c) {
           return IsDigit(c) || c == ' ' || c == '+' || c == '-' || c == '(' || c == ')' || c == '/' || c == '.';
         });
}

bool IsEmailAddress(std::string_view text) {
  return text.find('@') != std::string_view::npos && std::none_of(text.begin(), text.end(), [](char c) {
           return static_cast<unsigned char>(c) <= ' ' || c == '\\';
         });
}

bool IsWebAddress(std::string_view text) {
  return text.find('.') != std::string_view::npos && std::none_of(text.begin(), text.end(), [](char c) {
           return static_cast<unsigned char>(c) <= ' ' || c == '\\';
         });
}

// 1980-05-12, or --05-12 for a day without its year, as the import writes a birthday.
bool IsDate(std::string_view text) {
  const auto digits = [&](std::size_t from, std::size_t count) {
    return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(from),
                       text.begin() + static_cast<std::ptrdiff_t>(from + count), IsDigit);
  };
  if (text.size() == 10) return digits(0, 4) && text[4] == '-' && digits(5, 2) && text[7] == '-' && digits(8, 2);
  return text.size() == 7 && text.starts_with("--") && digits(2, 2) && text[4] == '-' && digits(5, 2);
}

// What the card's field is written as: a phone without "tel:", a Skype name as it is.
std::string_view WrittenValue(const AddressCard& card, std::string AddressCard::*field) {
  const bool phone = field == &AddressCard::telefon || field == &AddressCard::mobil1 || field == &AddressCard::fax ||
                     (field == &AddressCard::mobil2 && !IsSkypeName(card.mobil2));
  return phone ? PhoneValue(card.*field) : std::string_view(card.*field);
}

// A remark line the import made of a property whose field was taken (or
// which has no field), written back as that property, so that another
// address book gets the second e-mail address as an e-mail address. A line
// goes back only where reading the property gives the same line again.
struct LineProperty {
  std::string_view label;
  std::string_view property;
  bool (*fits)(std::string_view value);
  // The fields that must be taken for the property to come back as a line, not into its field.
  std::initializer_list<std::string AddressCard::*> taken;
  bool once = false;  // a card holds the property at most once
  bool only_40 = false;
};

const LineProperty kLineProperties[] = {
    {"E-mail", "EMAIL", IsEmailAddress, {&AddressCard::email}},
    {"Telefon", "TEL;TYPE=voice", IsPhoneNumber, {&AddressCard::telefon}},
    {"Mobil", "TEL;TYPE=cell", IsPhoneNumber, {&AddressCard::mobil1, &AddressCard::mobil2}},
    {"Fax", "TEL;TYPE=fax", IsPhoneNumber, {&AddressCard::fax}},
    {"Személyhívó", "TEL;TYPE=pager", IsPhoneNumber, {}},
    {"Web", "URL", IsWebAddress, {&AddressCard::web}},
    {"Születésnap", "BDAY", IsDate, {}, true},
    {"Évforduló", "ANNIVERSARY", IsDate, {}, true, true},
};

// The property a remark line goes back as, and its value; nothing for a line that stays in the note.
std::pair<const LineProperty*, std::string_view> PropertyOfLine(std::string_view line, const AddressCard& card,
                                                                VCardVersion version) {
  for (const LineProperty& known : kLineProperties) {
    if (!line.starts_with(known.label) || line.substr(known.label.size(), 2) != ": ") continue;
    const std::string_view value = line.substr(known.label.size() + 2);
    const bool fields_taken = std::all_of(known.taken.begin(), known.taken.end(), [&](std::string AddressCard::*field) {
      return !WrittenValue(card, field).empty();
    });
    if (value.empty() || value != TrimSpace(value) || !known.fits(value) || !fields_taken ||
        (known.only_40 && version != VCardVersion::k40))
      return {nullptr, {}};
    return {&known, value};
  }
  return {nullptr, {}};
}

// The remark's lines split: those that go back as properties, and the note of the others.
struct SplitRemark {
  std::vector<std::pair<const LineProperty*, std::string_view>> properties;
  std::string_view note;
  std::string rebuilt;  // the note, where lines were taken out of the remark
};

// Calls `take` with each line of the text, whatever its line break.
template <typename Take>
void ForEachLine(std::string_view text, Take&& take) {
  for (std::size_t start = 0; start <= text.size();) {
    static constexpr ByteSet kLineBreaks("\r\n");
    const std::size_t end = std::min(kLineBreaks.FindIn(text, start), text.size());
    take(text.substr(start, end - start));
    start = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
  }
}

void SplitRemarkLines(std::string_view remark, const AddressCard& card, VCardVersion version, SplitRemark& split) {
  split.note = remark;
  if (remark.find(": ") == std::string_view::npos) return;
  ForEachLine(remark, [&](std::string_view line) {
    if (const auto found = PropertyOfLine(line, card, version); found.first != nullptr) split.properties.push_back(found);
  });
  // A property a card may hold once goes back only where the remark has one such line.
  const bool repeated_once = std::any_of(std::begin(kLineProperties), std::end(kLineProperties), [&](const auto& known) {
    return known.once && std::count_if(split.properties.begin(), split.properties.end(),
                                       [&](const auto& property) { return property.first == &known; }) > 1;
  });
  if (split.properties.empty() || repeated_once) {
    split.properties.clear();
    return;
  }
  // The note ends with its last line that holds something, as reading it back would leave it.
  std::size_t kept_end = 0;
  bool first = true;
  ForEachLine(remark, [&](std::string_view line) {
    if (PropertyOfLine(line, card, version).first != nullptr) return;
    if (!first) split.rebuilt += '\n';
    first = false;
    split.rebuilt += line;
    if (!TrimSpace(line).empty()) kept_end = split.rebuilt.size();
  });
  split.rebuilt.resize(kept_end);
  split.note = split.rebuilt;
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
  AppendText(out, "TEL;TYPE=voice", WrittenValue(card, &AddressCard::telefon));
  AppendText(out, "TEL;TYPE=cell", WrittenValue(card, &AddressCard::mobil1));
  if (IsSkypeName(card.mobil2))
    ContentLine(out, "IMPP").Raw("skype:" + card.mobil2);
  else
    AppendText(out, "TEL;TYPE=cell;X-QHT-FIELD=Mobil2", WrittenValue(card, &AddressCard::mobil2));
  AppendText(out, "TEL;TYPE=fax", WrittenValue(card, &AddressCard::fax));
  AppendText(out, "EMAIL", card.email);
  if (!card.utca.empty() || !card.helyseg.empty() || !card.irsz.empty() || !card.orszag.empty())
    AppendParts(out, "ADR", {"", "", card.utca, card.helyseg, "", card.irsz, card.orszag});
  if (!card.web.empty()) ContentLine(out, "URL").Raw(UriValue(card.web));
  const std::string with_lines = card.extra_lines.empty() ? std::string() : RemarkText(card);
  SplitRemark remark;
  SplitRemarkLines(card.extra_lines.empty() ? card.megjegyzes : with_lines, card, version, remark);
  for (const auto& [property, value] : remark.properties) {
    if (property->property == "URL")
      ContentLine(out, "URL").Raw(UriValue(value));
    else
      AppendText(out, property->property, value);
  }
  AppendText(out, "NOTE", remark.note);
  if (card.photo) AppendPhoto(out, *card.photo, version);
  out += "END:VCARD\r\n";
}

}  // namespace qht
