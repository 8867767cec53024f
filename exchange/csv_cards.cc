/*
 * Reads address book CSV files into AddressCards and writes cards as CSV. On reading, the bytes
 * become UTF-8 without zero bytes and the separator is detected. The first row is then classified
 * column by column into ColumnMeanings, and a RowReader turns each later row into one card. The
 * first value of a field fills it; further values, unknown columns and addresses after the first
 * become labelled remark lines. On writing, AppendCsvHeader emits the program's own layout and
 * AppendCsvCard emits one row per card in that order, each cell freed of zero bytes and guarded
 * against formula evaluation.
 */
#include "exchange/csv_cards.h"

#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <vector>

#include "exchange/charsets.h"
#include "exchange/csv_table.h"
#include "exchange/person_name.h"

namespace qht {
namespace {

// kStreet through kPoBox must stay together and in this order. ClassifyColumns tests address parts
// as that range, and Take's default branch sends every column without its own case to
// TakeAddressPart.
enum class Column {
  kName, kGiven, kMiddle, kFamily, kPrefix, kSuffix,
  kTitulus, kCeg, kDepartment,
  kLandline, kCell, kMobil1, kMobil2, kFax, kPager, kPhoneByType, kPhoneType,
  kEmail, kWeb, kNotes, kBirthday, kAnniversary, kNickname,
  kStreet, kStreet2, kLocality, kRegion, kPostalCode, kCountry, kPoBox,
  kIgnored, kOther,
};

// The largest size_t is never a valid cell index, so Take's `companion < row size` test fails for
// it and such a phone is read as a landline.
constexpr std::size_t kNoCompanion = static_cast<std::size_t>(-1);

struct ColumnMeaning {
  Column column = Column::kOther;
  std::string group;   // the address a part belongs to, the number of a phone given with its type
  std::string header;  // of a column of no known meaning, as the label of its remark lines
  // An address part's address (0, 1 … in the order met); a phone value's column of its type.
  std::size_t companion = kNoCompanion;
};

// Lookups use LowerHeading's result, so each key must be trimmed and in lower case, including its
// Hungarian accents. kIgnored columns are dropped without leaving a remark line.
const std::map<std::string_view, Column> kNamedColumns = {
    {"name", Column::kName}, {"full name", Column::kName}, {"display name", Column::kName},
    {"nev", Column::kName}, {"név", Column::kName}, {"teljes név", Column::kName},
    {"vezetéknév", Column::kFamily}, {"keresztnév", Column::kGiven}, {"utónév", Column::kGiven},
    {"first name", Column::kGiven}, {"given name", Column::kGiven},
    {"middle name", Column::kMiddle}, {"additional name", Column::kMiddle},
    {"last name", Column::kFamily}, {"family name", Column::kFamily}, {"surname", Column::kFamily},
    {"title", Column::kPrefix}, {"name prefix", Column::kPrefix}, {"prefix", Column::kPrefix},
    {"suffix", Column::kSuffix}, {"name suffix", Column::kSuffix},
    {"job title", Column::kTitulus}, {"titulus", Column::kTitulus}, {"organization 1 - title", Column::kTitulus},
    {"organization title", Column::kTitulus}, {"beosztás", Column::kTitulus},
    {"company", Column::kCeg}, {"organization", Column::kCeg}, {"organization 1 - name", Column::kCeg},
    {"organization name", Column::kCeg}, {"ceg", Column::kCeg}, {"cég", Column::kCeg}, {"cégnév", Column::kCeg},
    {"department", Column::kDepartment}, {"organization 1 - department", Column::kDepartment},
    {"organization department", Column::kDepartment}, {"részleg", Column::kDepartment},
    {"business phone", Column::kLandline}, {"business phone 2", Column::kLandline},
    {"home phone", Column::kLandline}, {"home phone 2", Column::kLandline}, {"work phone", Column::kLandline},
    {"phone", Column::kLandline}, {"primary phone", Column::kLandline}, {"company main phone", Column::kLandline},
    {"telephone", Column::kLandline}, {"phone number", Column::kLandline}, {"telefon", Column::kLandline},
    {"telefonszám", Column::kLandline}, {"vezetékes", Column::kLandline}, {"other phone", Column::kLandline},
    {"work phone 2", Column::kLandline}, {"assistant's phone", Column::kLandline}, {"callback", Column::kLandline},
    {"mobile phone", Column::kCell}, {"mobile number", Column::kCell}, {"mobile", Column::kCell},
    {"cell phone", Column::kCell}, {"car phone", Column::kCell}, {"home mobile", Column::kCell},
    {"work mobile", Column::kCell}, {"business mobile", Column::kCell}, {"mobile phone 2", Column::kCell},
    {"mobil", Column::kCell}, {"mobiltelefon", Column::kCell}, {"mobilszám", Column::kCell},
    {"mobil1", Column::kMobil1}, {"mobil 1", Column::kMobil1}, {"mobil2", Column::kMobil2},
    {"mobil 2", Column::kMobil2},
    {"business fax", Column::kFax}, {"home fax", Column::kFax}, {"other fax", Column::kFax},
    {"fax number", Column::kFax}, {"fax", Column::kFax}, {"work fax", Column::kFax}, {"faxszám", Column::kFax},
    {"pager", Column::kPager}, {"pager number", Column::kPager},
    {"e-mail address", Column::kEmail}, {"email address", Column::kEmail}, {"e-mail", Column::kEmail},
    {"email", Column::kEmail}, {"primary email", Column::kEmail}, {"secondary email", Column::kEmail},
    {"e-mail 2 address", Column::kEmail}, {"e-mail 3 address", Column::kEmail}, {"e-mail home", Column::kEmail},
    {"e-mail work", Column::kEmail}, {"e-mail other", Column::kEmail}, {"email home", Column::kEmail},
    {"email work", Column::kEmail}, {"home email", Column::kEmail}, {"work email", Column::kEmail},
    {"home e-mail", Column::kEmail}, {"work e-mail", Column::kEmail}, {"other email", Column::kEmail},
    {"personal email", Column::kEmail}, {"business email", Column::kEmail}, {"e-mail cím", Column::kEmail},
    {"email cím", Column::kEmail}, {"e-mail-cím", Column::kEmail},
    {"web page", Column::kWeb}, {"web page 1", Column::kWeb}, {"web page 2", Column::kWeb},
    {"personal web page", Column::kWeb}, {"website", Column::kWeb}, {"web", Column::kWeb},
    {"weblap", Column::kWeb}, {"honlap", Column::kWeb}, {"weboldal", Column::kWeb},
    {"notes", Column::kNotes}, {"note", Column::kNotes}, {"megjegyzes", Column::kNotes},
    {"megjegyzés", Column::kNotes},
    {"birthday", Column::kBirthday}, {"anniversary", Column::kAnniversary}, {"nickname", Column::kNickname},
    {"születésnap", Column::kBirthday}, {"születési dátum", Column::kBirthday}, {"becenév", Column::kNickname},
    {"utca", Column::kStreet}, {"cím", Column::kStreet}, {"utca, házszám", Column::kStreet},
    {"helyseg", Column::kLocality}, {"helység", Column::kLocality}, {"város", Column::kLocality},
    {"település", Column::kLocality}, {"irsz", Column::kPostalCode}, {"irányítószám", Column::kPostalCode},
    {"megye", Column::kRegion}, {"orszag", Column::kCountry}, {"ország", Column::kCountry},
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

// Each group keeps its trailing space: "home city" splits into "home " and "city", and "home "
// itself becomes the group that ties the parts of one address together.
constexpr std::string_view kAddressGroups[] = {"business ", "home ", "other ", "work "};

// Lower case for headings: ASCII and the accented capitals of Hungarian ("CÍM", "Életkor").
std::string LowerHeading(std::string_view text) {
  // Only these nine capitals are lowered beyond ASCII. Each is matched as its UTF-8 bytes at the
  // current position, and i then skips the rest of that sequence; "CÍM" becomes "cím".
  static constexpr std::pair<std::string_view, std::string_view> kAccented[] = {
      {"Á", "á"}, {"É", "é"}, {"Í", "í"}, {"Ó", "ó"}, {"Ö", "ö"}, {"Ő", "ő"}, {"Ú", "ú"}, {"Ü", "ü"}, {"Ű", "ű"}};
  text = TrimSpace(text);
  std::string lower;
  lower.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= 'A' && c <= 'Z') {
      lower += static_cast<char>(c + 32);
      continue;
    }
    const auto* accented = std::find_if(std::begin(kAccented), std::end(kAccented),
                                        [&](const auto& pair) { return text.substr(i).starts_with(pair.first); });
    if (accented == std::end(kAccented)) {
      lower += c;
    } else {
      lower += accented->second;
      i += accented->first.size() - 1;
    }
  }
  return lower;
}

// Numbered columns: "Phone 2 - Value" → ("phone", "2", "value").
struct NumberedHeader {
  std::string kind, number, part;
};

std::optional<NumberedHeader> SplitNumbered(const std::string& header) {
  // "phone 2 - value": the dash is at 7, the space before it at 5, so the number is "2", the kind
  // "phone" and the part "value". A missing number, an empty number or one with a non-digit gives
  // nullopt.
  const std::size_t dash = header.find(" - ");
  if (dash == std::string::npos || dash == 0) return std::nullopt;
  const std::size_t space = header.rfind(' ', dash - 1);
  if (space == std::string::npos || space + 1 >= dash) return std::nullopt;
  const std::string number = header.substr(space + 1, dash - space - 1);
  if (!std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
  return NumberedHeader{header.substr(0, space), number, header.substr(dash + 3)};
}

// A heading shown as the label of a remark line; a very long one is cut, so
// that the line of each row stays about as long as its cell.
std::string LabelOf(std::string_view header) {
  // The limit counts bytes; the cut moves back over continuation bytes (10xxxxxx) so that no UTF-8
  // character is split before the ellipsis.
  constexpr std::size_t kLongestLabel = 40;
  header = TrimSpace(header);
  if (header.size() <= kLongestLabel) return std::string(header);
  std::size_t cut = kLongestLabel;
  while (cut > 0 && (static_cast<unsigned char>(header[cut]) & 0xC0) == 0x80) --cut;
  return std::string(header.substr(0, cut)) + "…";
}

// The tries run in order and the first match wins: an exact name, then a group plus an address
// part, then a numbered header. "Address 1 - City" gives kLocality in group "address 1", "Phone 1
// - Type" gives kPhoneType in group "1", and "Organization 2 - Name" is looked up as "organization
// name".
ColumnMeaning Classify(std::string_view header) {
  const std::string name = LowerHeading(header);
  if (const auto found = kNamedColumns.find(name); found != kNamedColumns.end())
    return {found->second, {}, {}};
  for (std::string_view group : kAddressGroups)
    if (name.starts_with(group))
      if (const auto part = kAddressParts.find(name.substr(group.size())); part != kAddressParts.end())
        return {part->second, std::string(group), {}};
  if (const std::optional<NumberedHeader> numbered = SplitNumbered(name)) {
    const bool value = numbered->part == "value";
    const bool type = numbered->part == "type" || numbered->part == "label";
    if (numbered->kind == "address")
      if (const auto part = kAddressParts.find(numbered->part); part != kAddressParts.end())
        return {part->second, "address " + numbered->number, {}};
    if (numbered->kind == "phone" && (value || type))
      return {value ? Column::kPhoneByType : Column::kPhoneType, numbered->number, {}};
    if (numbered->kind == "e-mail" || numbered->kind == "email") return {value ? Column::kEmail : Column::kIgnored, {}, {}};
    if (numbered->kind == "website") return {value ? Column::kWeb : Column::kIgnored, {}, {}};
    if (numbered->kind == "organization")
      if (const auto part = kNamedColumns.find("organization " + numbered->part); part != kNamedColumns.end())
        return {part->second, {}, {}};
  }
  // An unknown heading keeps its own spelling, not the lowered one, as its label.
  return {Column::kOther, {}, LabelOf(header)};
}

// The columns this program writes, in Outlook's layout.
constexpr std::string_view kOwnColumns[] = {
    "Name", "Title", "First Name", "Last Name", "Job Title", "Company", "Business Phone", "Mobile Phone",
    "Other Phone", "Business Fax", "E-mail Address", "Business Street", "Business City", "Business Postal Code",
    "Business Country/Region", "Web Page", "Notes"};

// A file this program wrote: there "Other Phone" holds the second mobile.
bool IsOwnLayout(const CsvRow& header) {
  // Headings are compared raw, so the count, order and case must all match kOwnColumns exactly.
  if (header.size() != std::size(kOwnColumns)) return false;
  for (std::size_t i = 0; i < header.size(); ++i)
    if (header[i] != kOwnColumns[i]) return false;
  return true;
}

// The meanings of the header's columns, each knowing where its companions are:
// a phone's value the column of its type, an address part its address.
std::vector<ColumnMeaning> ClassifyColumns(const CsvRow& header) {
  std::vector<ColumnMeaning> columns;
  columns.reserve(header.size());
  // type_columns maps a phone's number to the column of its type, keeping the first column given
  // for each number. `addresses` numbers each group the first time it is seen: "Business Street",
  // "Home City", "Business City" get companions 0, 1 and 0.
  std::map<std::string, std::size_t> type_columns, addresses;
  for (std::size_t i = 0; i < header.size(); ++i) {
    columns.push_back(Classify(header[i]));
    ColumnMeaning& meaning = columns.back();
    if (meaning.column == Column::kPhoneType) type_columns.emplace(meaning.group, i);
    if (meaning.column >= Column::kStreet && meaning.column <= Column::kPoBox)
      meaning.companion = addresses.emplace(meaning.group, addresses.size()).first->second;
  }
  // This is a second pass because a phone's type column may come after its value column.
  for (ColumnMeaning& meaning : columns)
    if (meaning.column == Column::kPhoneByType) {
      const auto type = type_columns.find(meaning.group);
      meaning.companion = type == type_columns.end() ? kNoCompanion : type->second;
    }
  // This runs last so that it overrides the kLandline meaning "Other Phone" gets from the table.
  if (IsOwnLayout(header))
    for (std::size_t i = 0; i < header.size(); ++i)
      if (header[i] == "Other Phone") columns[i].column = Column::kMobil2;
  return columns;
}

// Google puts several values of one kind into a cell as "a ::: b".
std::vector<std::string_view> SplitGoogleValues(std::string_view cell) {
  // At least one view is always returned: a cell without the separator comes back whole, an empty
  // cell as one empty view, and "a ::: b" as "a" and "b".
  std::vector<std::string_view> values;
  for (;;) {
    const std::size_t at = cell.find(" ::: ");
    values.push_back(cell.substr(0, at));
    if (at == std::string_view::npos) return values;
    cell.remove_prefix(at + 5);
  }
}

// The tests run in order, so a type naming both fax and mobile counts as a fax; any type naming
// none of them, or an empty one, is a landline.
Column PhoneKindOfType(std::string_view type) {
  const std::string lower = LowerHeading(type);
  if (lower.find("fax") != std::string::npos) return Column::kFax;
  if (lower.find("pager") != std::string::npos) return Column::kPager;
  if (lower.find("mobile") != std::string::npos || lower.find("cell") != std::string::npos) return Column::kCell;
  return Column::kLandline;
}

// A leading apostrophe guards a cell that a spreadsheet would take for a formula (see SafeCell).
std::string_view CellValue(std::string_view cell) {
  // The apostrophe is removed only before the four characters SafeCell guards: "'=SUM(A1)" reads
  // as "=SUM(A1)", while "'abc" is kept whole.
  if (cell.size() >= 2 && cell[0] == '\'' && (cell[1] == '=' || cell[1] == '@' || cell[1] == '+' || cell[1] == '-'))
    cell.remove_prefix(1);
  return cell;
}

// Views of the row's cells, or of texts joined in `joined_`.
struct AddressParts {
  // Each view must stay valid until PlaceAddresses has run within the same Read.
  std::string_view street, street2, locality, region, postal_code, country, po_box;
};

// Reads one row after another into the same card.
class RowReader {
 public:
  // The reference Read returns is to card_, so the next Read overwrites it.
  explicit RowReader(std::vector<ColumnMeaning> columns) : columns_(std::move(columns)) {}
  // The card of `row`; empty for a row that holds nothing.
  const AddressCard& Read(const CsvRow& row);

 private:
  void Take(const ColumnMeaning& meaning, std::string_view value);
  void TakePhone(Column column, std::string_view cell);
  void TakeAddressPart(const ColumnMeaning& meaning, std::string_view value);
  void PlaceAddresses();

  const std::vector<ColumnMeaning> columns_;
  // Set by each Read so that Take can look up a phone's type cell in the same row.
  const CsvRow* row_ = nullptr;
  AddressCard card_;
  std::string whole_name_;
  std::string name_parts_[5];  // prefix, family, given, middle, suffix
  std::string beyond_header_;  // the cells of the columns the header does not name
  std::vector<AddressParts> addresses_;
  // A deque, so that adding a string never moves the earlier ones that AddressParts views point
  // at.
  std::deque<std::string> joined_;  // a part given twice, both values
};

const AddressCard& RowReader::Read(const CsvRow& row) {
  row_ = &row;
  // Every piece of per-row state is reset; addresses_ keeps its length, but each entry is emptied
  // so that no view from the previous row survives.
  ClearCard(card_);
  whole_name_.clear();
  for (std::string& part : name_parts_) part.clear();
  beyond_header_.clear();
  for (AddressParts& address : addresses_) address = {};
  joined_.clear();
  for (std::size_t i = 0; i < row.size(); ++i) {
    const std::string_view value = CellValue(row[i]);
    // Blank cells are skipped so that they neither fill a field nor push an earlier value into a
    // remark line.
    if (TrimSpace(value).empty()) continue;
    // Cells past the header's width are gathered, joined by "; ", into one remark line.
    if (i < columns_.size()) {
      Take(columns_[i], value);
    } else {
      if (!beyond_header_.empty()) beyond_header_ += "; ";
      beyond_header_ += TrimSpace(value);
    }
  }
  // The parts are passed in the order prefix, family, given, middle, suffix.
  PlaceName(card_, whole_name_,
            JoinWords({name_parts_[0], name_parts_[1], name_parts_[2], name_parts_[3], name_parts_[4]}));
  // This waits until every cell is taken, because one address is built from several columns.
  PlaceAddresses();
  KeepLine(card_, "További oszlopok", beyond_header_);
  return card_;
}

void RowReader::Take(const ColumnMeaning& meaning, std::string_view value) {
  switch (meaning.column) {
    case Column::kName:
      // The first name cell becomes the whole name; any later one is kept as a "Név" remark line.
      if (whole_name_.empty())
        whole_name_ = TrimSpace(value);
      else
        KeepLine(card_, "Név", value);
      break;
    // When two columns give the same part, the later one overwrites the earlier.
    case Column::kPrefix: name_parts_[0] = value; break;
    case Column::kFamily: name_parts_[1] = value; break;
    case Column::kGiven: name_parts_[2] = value; break;
    case Column::kMiddle: name_parts_[3] = value; break;
    case Column::kSuffix: name_parts_[4] = value; break;
    case Column::kTitulus: FillOrKeep(card_, &AddressCard::titulus, value, "Beosztás"); break;
    case Column::kCeg: FillOrKeep(card_, &AddressCard::ceg, value, "Cég"); break;
    case Column::kDepartment: KeepLine(card_, "Részleg", value); break;
    case Column::kPhoneByType:
      // The comparison rejects both kNoCompanion and a row too short to reach the type cell; in
      // either case the number is a landline.
      TakePhone(meaning.companion < row_->size() ? PhoneKindOfType((*row_)[meaning.companion]) : Column::kLandline,
                value);
      break;
    case Column::kLandline:
    case Column::kCell:
    case Column::kMobil1:
    case Column::kMobil2:
    case Column::kFax:
    case Column::kPager: TakePhone(meaning.column, value); break;
    case Column::kEmail:
      for (std::string_view address : SplitGoogleValues(value)) FillOrKeep(card_, &AddressCard::email, address, "E-mail");
      break;
    case Column::kWeb: FillOrKeep(card_, &AddressCard::web, value, "Web"); break;
    case Column::kNotes:
      // Notes from several columns are joined by line breaks.
      if (!card_.megjegyzes.empty()) card_.megjegyzes += '\n';
      card_.megjegyzes += WithLfLineEnds(value);
      break;
    case Column::kBirthday: KeepLine(card_, "Születésnap", value); break;
    case Column::kAnniversary: KeepLine(card_, "Évforduló", value); break;
    case Column::kNickname: KeepLine(card_, "Becenév", value); break;
    case Column::kPhoneType:
    case Column::kIgnored: break;
    case Column::kOther: KeepLine(card_, meaning.header, value); break;
    // Only the address-part columns kStreet..kPoBox reach this branch.
    default: TakeAddressPart(meaning, value);
  }
}

void RowReader::TakePhone(Column kind, std::string_view cell) {
  for (std::string_view number : SplitGoogleValues(cell)) {
    switch (kind) {
      case Column::kCell:
        // The first kCell number goes to mobil1 while that field is empty; every later one is
        // handed to mobil2.
        FillOrKeep(card_, card_.mobil1.empty() ? &AddressCard::mobil1 : &AddressCard::mobil2, number, "Mobil");
        break;
      case Column::kMobil1: FillOrKeep(card_, &AddressCard::mobil1, number, "Mobil"); break;
      case Column::kMobil2: FillOrKeep(card_, &AddressCard::mobil2, number, "Mobil"); break;
      case Column::kFax: FillOrKeep(card_, &AddressCard::fax, number, "Fax"); break;
      case Column::kPager: KeepLine(card_, "Személyhívó", number); break;
      default: FillOrKeep(card_, &AddressCard::telefon, number, "Telefon");
    }
  }
}

void RowReader::TakeAddressPart(const ColumnMeaning& meaning, std::string_view value) {
  // addresses_ grows only as far as the highest address index seen so far.
  if (addresses_.size() <= meaning.companion) addresses_.resize(meaning.companion + 1);
  AddressParts& parts = addresses_[meaning.companion];
  std::string_view* part = nullptr;
  switch (meaning.column) {
    case Column::kStreet: part = &parts.street; break;
    case Column::kStreet2: part = &parts.street2; break;
    case Column::kLocality: part = &parts.locality; break;
    case Column::kRegion: part = &parts.region; break;
    case Column::kPostalCode: part = &parts.postal_code; break;
    case Column::kCountry: part = &parts.country; break;
    default: part = &parts.po_box;
  }
  *part = part->empty() ? TrimSpace(value) : joined_.emplace_back(JoinNonEmpty({*part, value}, ", "));
}

// The first address given fills the fields; the others are remark lines.
void RowReader::PlaceAddresses() {
  // Addresses come in the order of their first column. A wholly empty one is skipped, so it cannot
  // take the first place.
  bool first = true;
  for (const AddressParts& parts : addresses_) {
    const std::string street = JoinNonEmpty({parts.street, parts.street2}, ", ");
    if (street.empty() && parts.locality.empty() && parts.postal_code.empty() && parts.country.empty() &&
        parts.po_box.empty() && parts.region.empty())
      continue;
    if (!first) {
      // Later addresses become one line: postal code and locality, street, PO box, region,
      // country.
      KeepLine(card_, "Cím",
               JoinNonEmpty({JoinWords({parts.postal_code, parts.locality}), street, parts.po_box, parts.region,
                             parts.country},
                            ", "));
      continue;
    }
    first = false;
    FillOrKeep(card_, &AddressCard::utca, street, "Utca");
    FillOrKeep(card_, &AddressCard::helyseg, parts.locality, "Helység");
    FillOrKeep(card_, &AddressCard::irsz, parts.postal_code, "Irsz");
    FillOrKeep(card_, &AddressCard::orszag, parts.country, "Ország");
    KeepLine(card_, "Postafiók", parts.po_box);
    KeepLine(card_, "Megye", parts.region);
  }
}

}  // namespace

void AppendCsvHeader(std::string& out) {
  // A UTF-8 byte order mark, which FileText strips again when the file is read.
  out += "\xEF\xBB\xBF";
  AppendCsvRow(out, kOwnColumns, ',');
}

// A cell as a spreadsheet shows it rather than runs it: one that begins as a
// formula does gets a leading apostrophe, except a phone number's "+" or a
// negative number's "-" followed by nothing but digits and separators.
std::string_view SafeCell(std::string_view cell, std::string& guarded) {
  // "+36 1 234-5678" and "-12.5" stay as they are. "+SUM(A1)", a lone "-", "=1+1" and "@x" get the
  // apostrophe that CellValue removes on reading.
  if (cell.empty()) return cell;
  const char first = cell.front();
  if (first == '+' || first == '-') {
    const std::string_view rest = cell.substr(1);
    const bool number = std::any_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
                        std::all_of(rest.begin(), rest.end(), [](char c) {
                          return (c >= '0' && c <= '9') || c == ' ' || c == '-' || c == '(' || c == ')' ||
                                 c == '/' || c == '.';
                        });
    if (number) return cell;
  } else if (first != '=' && first != '@') {
    return cell;
  }
  guarded = "'";
  guarded += cell;
  return guarded;
}

void AppendCsvCard(std::string& out, const AddressCard& card) {
  const NameParts name = SplitHungarianName(card.nev);
  // `remark` lives outside the array, so the Notes view stays valid; with extra lines it replaces
  // megjegyzes in that cell.
  const std::string remark = card.extra_lines.empty() ? std::string() : RemarkText(card);
  // The order must match kOwnColumns cell for cell.
  const std::string_view cells[] = {
      card.nev, name.prefix, name.given, name.family, card.titulus, card.ceg, card.telefon, card.mobil1,
      card.mobil2, card.fax, card.email, card.utca, card.helyseg, card.irsz, card.orszag, card.web,
      card.extra_lines.empty() ? std::string_view(card.megjegyzes) : std::string_view(remark)};
  // Each cell has its own buffers, so every view in `safe` keeps its storage until AppendCsvRow.
  std::string without_zeros[std::size(cells)], guarded[std::size(cells)];
  std::string_view safe[std::size(cells)];
  for (std::size_t i = 0; i < std::size(cells); ++i)
    safe[i] = SafeCell(WithoutZeroBytes(cells[i], without_zeros[i]), guarded[i]);
  AppendCsvRow(out, safe, ',');
}

bool ReadCsvCards(std::string_view bytes, const CardSink& take, const ExchangeProgress& progress) {
  std::string converted, without_zeros;
  std::string_view text = FileText(bytes, converted);
  // Text that is not UTF-8 is read through ToUtf8 without a charset name.
  if (!IsUtf8(text)) text = converted = ToUtf8(text);
  text = WithoutZeroBytes(text, without_zeros);
  const auto total = static_cast<long long>(text.size());
  std::optional<RowReader> reader;
  // The first row is the header. When none of its columns has a known meaning, every later row is
  // ignored and the function returns false, as it also does for a file with no rows at all.
  bool address_book = true;
  ReadCsv(text, DetectSeparator(text), [&](const CsvRow& row, std::size_t read) {
    if (!address_book) return;
    if (!reader) {
      std::vector<ColumnMeaning> columns = ClassifyColumns(row);
      address_book = std::any_of(columns.begin(), columns.end(),
                                 [](const ColumnMeaning& meaning) { return meaning.column != Column::kOther; });
      reader.emplace(std::move(columns));
      return;
    }
    const AddressCard& card = reader->Read(row);
    // A row that yields nothing equals a default AddressCard and is not passed on; progress is
    // reported as bytes read out of the text's total.
    if (!(card == AddressCard{})) take(card);
    if (progress) progress(static_cast<long long>(read), total);
  });
  return reader && address_book;
}

}  // namespace qht
