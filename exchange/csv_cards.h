#pragma once
// Contacts in CSV files with a header row, as address books export and import them.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/address_card.h"

namespace qht {

// The columns written, in the layout Outlook exports and most address books
// (Google Contacts, Outlook.com, Thunderbird) import, with a leading "Name"
// that holds the whole name as Google's layout has it: "Name", "Title",
// "First Name", "Last Name", "Job Title", "Company", "Business Phone",
// "Mobile Phone", "Other Phone", "Business Fax", "E-mail Address",
// "Business Street", "Business City", "Business Postal Code",
// "Business Country/Region", "Web Page", "Notes".
const std::vector<std::string>& CsvHeader();

// The whole file: UTF-8 with a byte order mark (so that spreadsheets take it
// as UTF-8), comma-separated, CRLF rows; the name split in the Hungarian
// order (prefix, family name, given names) for the name columns.
std::string CsvFile(const std::vector<AddressCard>& cards);

// The contacts of a CSV file whose first row names the columns. The columns
// are known by their names in the layouts of Outlook, Google Contacts and
// Thunderbird and by the register's own field names; the separator (comma,
// semicolon or tab) is taken from the header row; UTF-8 with or without a
// byte order mark, UTF-16 with one, else Windows-1250. A column of no known
// meaning keeps its non-empty values as remark lines under its name, as do
// the phones, addresses and e-mail addresses beyond the fields. Nothing when
// the first row names no known column: then it is no address book.
std::optional<std::vector<AddressCard>> CardsFromCsv(std::string_view bytes);

}  // namespace qht
