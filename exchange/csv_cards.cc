#include "exchange/csv_cards.h"

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "exchange/charsets.h"
#include "exchange/csv_table.h"
#include "exchange/person_name.h"

namespace qht {
namespace {

enum class Column {
  kName, kGiven, kMiddle, kFamily, kPrefix, kSuffix,
  kTitulus, kCeg, kDepartment,
  kLandline, kCell, kMobil1, kMobil2, kOtherPhone, kFax, kPager, kPhoneByType, kPhoneType,
  kEmail, kWeb, kNotes, kBirthday, kAnniversary, kNickname,
  kStreet, kStreet2, kLocality, kRegion, kPostalCode, kCountry, kPoBox,
  kIgnored, kOther,
};

struct ColumnMeaning {
  Column column = Column::kOther;
  std::string group;   // the address a part belongs to, the number of a phone given with its type
  std::string header;  // as the file names it
};

const std::map<std::string_view, Column> kNamedColumns = {
    {"name", Column::kName}, {"full name", Column::kName}, {"display name", Column::kName},
    {"nev", Column::kName}, {"név", Column::kName},
    {"first name", Column::kGiven}, {"given name", Column::kGiven},
    {"middle name", Column::kMiddle}, {"additional name", Column::kMiddle},
    {"last name", Column::kFamily}, {"family name", Column::kFamily}, {"surname", Column::kFamily},
    {"title", Column::kPrefix}, {"name prefix", Column::kPrefix}, {"prefix", Column::kPrefix},
    {"suffix", Column::kSuffix}, {"name suffix", Column::kSuffix},
    {"job title", Column::kTitulus}, {"titulus", Column::kTitulus}, {"organization 1 - title", Column::kTitulus},
    {"company", Column::kCeg}, {"organization", Column::kCeg}, {"organization 1 - name", Column::kCeg},
    {"ceg", Column::kCeg}, {"cég", Column::kCeg},
    {"department", Column::kDepartment}, {"organization 1 - department", Column::kDepartment},
    {"business phone", Column::kLandline}, {"business phone 2", Column::kLandline},
    {"home phone", Column::kLandline}, {"home phone 2", Column::kLandline}, {"work phone", Column::kLandline},
    {"phone", Column::kLandline}, {"primary phone", Column::kLandline}, {"company main phone", Column::kLandline},
    {"telephone", Column::kLandline}, {"phone number", Column::kLandline}, {"telefon", Column::kLandline},
    {"mobile phone", Column::kCell}, {"mobile number", Column::kCell}, {"mobile", Column::kCell},
    {"cell phone", Column::kCell}, {"car phone", Column::kCell},
    {"mobil1", Column::kMobil1}, {"mobil2", Column::kMobil2}, {"other phone", Column::kOtherPhone},
    {"business fax", Column::kFax}, {"home fax", Column::kFax}, {"other fax", Column::kFax},
    {"fax number", Column::kFax}, {"fax", Column::kFax},
    {"pager", Column::kPager}, {"pager number", Column::kPager},
    {"e-mail address", Column::kEmail}, {"email address", Column::kEmail}, {"e-mail", Column::kEmail},
    {"email", Column::kEmail}, {"primary email", Column::kEmail}, {"secondary email", Column::kEmail},
    {"e-mail 2 address", Column::kEmail}, {"e-mail 3 address", Column::kEmail},
    {"web page", Column::kWeb}, {"web page 1", Column::kWeb}, {"web page 2", Column::kWeb},
    {"personal web page", Column::kWeb}, {"website", Column::kWeb}, {"web", Column::kWeb},
    {"notes", Column::kNotes}, {"note", Column::kNotes}, {"megjegyzes", Column::kNotes},
    {"megjegyzés", Column::kNotes},
    {"birthday", Column::kBirthday}, {"anniversary", Column::kAnniversary}, {"nickname", Column::kNickname},
    {"utca", Column::kStreet}, {"helyseg", Column::kLocality}, {"helység", Column::kLocality},
    {"irsz", Column::kPostalCode}, {"orszag", Column::kCountry}, {"ország", Column::kCountry},
    // Outlook's bookkeeping, Google's groups, the register's numbers (an import numbers anew).
    {"priority", Column::kIgnored}, {"sensitivity", Column::kIgnored}, {"private", Column::kIgnored},
    {"initials", Column::kIgnored}, {"group membership", Column::kIgnored}, {"azon", Column::kIgnored},
    {"e-mail type", Column::kIgnored}, {"e-mail 2 type", Column::kIgnored}, {"e-mail 3 type", Column::kIgnored},
    {"e-mail display name", Column::kIgnored}, {"e-mail 2 display name", Column::kIgnored},
    {"e-mail 3 display name", Column::kIgnored},
};

// The parts of an address after its group's name: "Business City", "Home ZipCode", "Address 1 - Street".
const std::map<std::string_view, Column> kAddressParts = {
    {"street", Column::kStreet}, {"address", Column::kStreet}, {"street 2", Column::kStreet2},
    {"street 3", Column::kStreet2}, {"address 2", Column::kStreet2}, {"extended address", Column::kStreet2},
    {"city", Column::kLocality}, {"state", Column::kRegion}, {"region", Column::kRegion},
    {"postal code", Column::kPostalCode}, {"zipcode", Column::kPostalCode}, {"zip code", Column::kPostalCode},
    {"zip", Column::kPostalCode}, {"country/region", Column::kCountry}, {"country", Column::kCountry},
    {"po box", Column::kPoBox}, {"p.o. box", Column::kPoBox}, {"formatted", Column::kIgnored},
    {"type", Column::kIgnored},
};

constexpr std::string_view kAddressGroups[] = {"business ", "home ", "other ", "work "};

std::string LowerAscii(std::string_view text) {
  std::string lower(TrimSpace(text));
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
  return lower;
}

// Google's numbered columns: "Phone 2 - Value" → ("phone", "2", "value").
struct NumberedHeader {
  std::string kind, number, part;
};

std::optional<NumberedHeader> SplitNumbered(const std::string& header) {
  const std::size_t dash = header.find(" - ");
  if (dash == std::string::npos) return std::nullopt;
  const std::size_t space = header.rfind(' ', dash - 1);
  if (space == std::string::npos || space + 1 >= dash) return std::nullopt;
  const std::string number = header.substr(space + 1, dash - space - 1);
  if (!std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
  return NumberedHeader{header.substr(0, space), number, header.substr(dash + 3)};
}

ColumnMeaning Classify(std::string_view header) {
  const std::string name = LowerAscii(header);
  ColumnMeaning meaning{Column::kOther, {}, std::string(TrimSpace(header))};
  if (const auto found = kNamedColumns.find(name); found != kNamedColumns.end()) {
    meaning.column = found->second;
    return meaning;
  }
  for (std::string_view group : kAddressGroups)
    if (name.starts_with(group))
      if (const auto part = kAddressParts.find(name.substr(group.size())); part != kAddressParts.end())
        return {part->second, std::string(group), meaning.header};
  if (const std::optional<NumberedHeader> numbered = SplitNumbered(name)) {
    const bool value = numbered->part == "value";
    if (numbered->kind == "address")
      if (const auto part = kAddressParts.find(numbered->part); part != kAddressParts.end())
        return {part->second, "address " + numbered->number, meaning.header};
    if (numbered->kind == "phone" && (value || numbered->part == "type"))
      return {value ? Column::kPhoneByType : Column::kPhoneType, numbered->number, {}};
    if (numbered->kind == "e-mail") return {value ? Column::kEmail : Column::kIgnored, {}, {}};
    if (numbered->kind == "website") return {value ? Column::kWeb : Column::kIgnored, {}, {}};
  }
  return meaning;
}

// Google puts several values of one kind into a cell as "a ::: b".
std::vector<std::string_view> SplitGoogleValues(std::string_view cell) {
  std::vector<std::string_view> values;
  for (;;) {
    const std::size_t at = cell.find(" ::: ");
    values.push_back(cell.substr(0, at));
    if (at == std::string_view::npos) return values;
    cell.remove_prefix(at + 5);
  }
}

Column PhoneKindOfType(std::string_view type) {
  const std::string lower = LowerAscii(type);
  if (lower.find("fax") != std::string::npos) return Column::kFax;
  if (lower.find("pager") != std::string::npos) return Column::kPager;
  if (lower.find("mobile") != std::string::npos || lower.find("cell") != std::string::npos) return Column::kCell;
  if (lower.find("other") != std::string::npos) return Column::kOtherPhone;
  return Column::kLandline;
}

struct AddressParts {
  std::string street, street2, locality, region, postal_code, country, po_box;
};

// Reads one row after another into the same card.
class RowReader {
 public:
  explicit RowReader(std::vector<ColumnMeaning> columns) : columns_(std::move(columns)) {}
  // The card of `row`; empty for a row that holds nothing.
  const AddressCard& Read(CsvRow row);

 private:
  void Take(const ColumnMeaning& meaning, const std::string& value);
  void TakePhone(Column column, const std::string& number);
  void TakeAddressPart(const ColumnMeaning& meaning, const std::string& value);
  void PlaceAddresses();
  // The cell of Google's "Phone <n> - Type" beside a "Phone <n> - Value".
  Column PhoneKindOfPair(const std::string& number) const;

  const std::vector<ColumnMeaning> columns_;
  CsvRow row_;
  AddressCard card_;
  std::string name_parts_[5];  // prefix, family, given, middle, suffix
  std::vector<std::pair<std::string, AddressParts>> addresses_;
};

const AddressCard& RowReader::Read(CsvRow row) {
  row_ = row;
  ClearCard(card_);
  for (std::string& part : name_parts_) part.clear();
  addresses_.clear();
  for (std::size_t i = 0; i < row_.size(); ++i) {
    if (TrimSpace(row_[i]).empty()) continue;
    if (i < columns_.size())
      Take(columns_[i], row_[i]);
    else
      KeepLine(card_, std::to_string(i + 1) + ". oszlop", row_[i]);
  }
  if (card_.nev.empty())
    card_.nev = JoinWords({name_parts_[0], name_parts_[1], name_parts_[2], name_parts_[3], name_parts_[4]});
  PlaceAddresses();
  return card_;
}

void RowReader::Take(const ColumnMeaning& meaning, const std::string& value) {
  switch (meaning.column) {
    case Column::kName: FillOrKeep(card_, &AddressCard::nev, value, "Név"); break;
    case Column::kPrefix: name_parts_[0] = value; break;
    case Column::kFamily: name_parts_[1] = value; break;
    case Column::kGiven: name_parts_[2] = value; break;
    case Column::kMiddle: name_parts_[3] = value; break;
    case Column::kSuffix: name_parts_[4] = value; break;
    case Column::kTitulus: FillOrKeep(card_, &AddressCard::titulus, value, "Beosztás"); break;
    case Column::kCeg: FillOrKeep(card_, &AddressCard::ceg, value, "Cég"); break;
    case Column::kDepartment: KeepLine(card_, "Részleg", value); break;
    case Column::kPhoneByType: TakePhone(PhoneKindOfPair(meaning.group), value); break;
    case Column::kLandline:
    case Column::kCell:
    case Column::kMobil1:
    case Column::kMobil2:
    case Column::kOtherPhone:
    case Column::kFax:
    case Column::kPager: TakePhone(meaning.column, value); break;
    case Column::kEmail:
      for (std::string_view address : SplitGoogleValues(value))
        FillOrKeep(card_, &AddressCard::email, std::string(address), "E-mail");
      break;
    case Column::kWeb: FillOrKeep(card_, &AddressCard::web, value, "Web"); break;
    case Column::kNotes:
      if (!card_.megjegyzes.empty()) card_.megjegyzes += '\n';
      card_.megjegyzes += WithLfLineEnds(value);
      break;
    case Column::kBirthday: KeepLine(card_, "Születésnap", value); break;
    case Column::kAnniversary: KeepLine(card_, "Évforduló", value); break;
    case Column::kNickname: KeepLine(card_, "Becenév", value); break;
    case Column::kPhoneType:
    case Column::kIgnored: break;
    case Column::kOther: KeepLine(card_, meaning.header, value); break;
    default: TakeAddressPart(meaning, value);
  }
}

void RowReader::TakePhone(Column kind, const std::string& cell) {
  for (std::string_view value : SplitGoogleValues(cell)) {
    std::string number(value);
    switch (kind) {
      case Column::kCell:
        FillOrKeep(card_, card_.mobil1.empty() ? &AddressCard::mobil1 : &AddressCard::mobil2, number, "Mobil");
        break;
      case Column::kMobil1: FillOrKeep(card_, &AddressCard::mobil1, number, "Mobil"); break;
      case Column::kMobil2: FillOrKeep(card_, &AddressCard::mobil2, number, "Mobil"); break;
      case Column::kOtherPhone: FillOrKeep(card_, &AddressCard::mobil2, number, "Telefon"); break;
      case Column::kFax: FillOrKeep(card_, &AddressCard::fax, number, "Fax"); break;
      case Column::kPager: KeepLine(card_, "Személyhívó", number); break;
      default: FillOrKeep(card_, &AddressCard::telefon, number, "Telefon");
    }
  }
}

Column RowReader::PhoneKindOfPair(const std::string& number) const {
  for (std::size_t i = 0; i < columns_.size() && i < row_.size(); ++i)
    if (columns_[i].column == Column::kPhoneType && columns_[i].group == number) return PhoneKindOfType(row_[i]);
  return Column::kLandline;
}

void RowReader::TakeAddressPart(const ColumnMeaning& meaning, const std::string& value) {
  auto address = std::find_if(addresses_.begin(), addresses_.end(),
                              [&](const auto& known) { return known.first == meaning.group; });
  if (address == addresses_.end()) address = addresses_.insert(addresses_.end(), {meaning.group, {}});
  AddressParts& parts = address->second;
  std::string* part = nullptr;
  switch (meaning.column) {
    case Column::kStreet: part = &parts.street; break;
    case Column::kStreet2: part = &parts.street2; break;
    case Column::kLocality: part = &parts.locality; break;
    case Column::kRegion: part = &parts.region; break;
    case Column::kPostalCode: part = &parts.postal_code; break;
    case Column::kCountry: part = &parts.country; break;
    default: part = &parts.po_box;
  }
  *part = JoinNonEmpty({*part, value}, ", ");
}

// The first address fills the fields; the others are remark lines.
void RowReader::PlaceAddresses() {
  for (std::size_t i = 0; i < addresses_.size(); ++i) {
    const AddressParts& parts = addresses_[i].second;
    if (i > 0) {
      KeepLine(card_, "Cím",
               JoinNonEmpty({JoinWords({parts.postal_code, parts.locality}), parts.street, parts.street2,
                             parts.po_box, parts.region, parts.country},
                            ", "));
      continue;
    }
    FillOrKeep(card_, &AddressCard::utca, JoinNonEmpty({parts.street, parts.street2}, ", "), "Utca");
    FillOrKeep(card_, &AddressCard::helyseg, parts.locality, "Helység");
    FillOrKeep(card_, &AddressCard::irsz, parts.postal_code, "Irsz");
    FillOrKeep(card_, &AddressCard::orszag, parts.country, "Ország");
    KeepLine(card_, "Postafiók", parts.po_box);
    KeepLine(card_, "Megye", parts.region);
  }
}

}  // namespace

void AppendCsvHeader(std::string& out) {
  out += "\xEF\xBB\xBF";
  AppendCsvRow(out,
               {"Name", "Title", "First Name", "Last Name", "Job Title", "Company", "Business Phone", "Mobile Phone",
                "Other Phone", "Business Fax", "E-mail Address", "Business Street", "Business City",
                "Business Postal Code", "Business Country/Region", "Web Page", "Notes"},
               ',');
}

void AppendCsvCard(std::string& out, const AddressCard& card) {
  const NameParts name = SplitHungarianName(card.nev);
  const std::string remark = card.extra_lines.empty() ? std::string() : RemarkText(card);
  AppendCsvRow(out,
               {card.nev, name.prefix, name.given, name.family, card.titulus, card.ceg, card.telefon, card.mobil1,
                card.mobil2, card.fax, card.email, card.utca, card.helyseg, card.irsz, card.orszag, card.web,
                card.extra_lines.empty() ? std::string_view(card.megjegyzes) : std::string_view(remark)},
               ',');
}

bool ReadCsvCards(std::string_view bytes, const CardSink& take, const ExchangeProgress& progress) {
  std::string converted;
  std::string_view text = WithoutByteOrderMark(bytes, converted);
  if (!IsUtf8(text)) text = converted = ToUtf8(text);
  const auto total = static_cast<long long>(text.size());
  std::optional<RowReader> reader;
  bool address_book = true;
  ReadCsv(text, DetectSeparator(text), [&](CsvRow row, std::size_t read) {
    if (!address_book) return;
    if (!reader) {
      std::vector<ColumnMeaning> columns;
      for (const std::string& header : row) columns.push_back(Classify(header));
      address_book = std::any_of(columns.begin(), columns.end(),
                                 [](const ColumnMeaning& meaning) { return meaning.column != Column::kOther; });
      reader.emplace(std::move(columns));
      return;
    }
    const AddressCard& card = reader->Read(row);
    if (!(card == AddressCard{})) take(card);
    if (progress) progress(static_cast<long long>(read), total);
  });
  return reader && address_book;
}

}  // namespace qht
