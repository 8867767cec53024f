#pragma once
// Contacts in CSV files with a header row, as address books export and import them.
#include <string>
#include <string_view>

#include "exchange/address_card.h"
#include "exchange/progress.h"

namespace qht {

// A file's start: a UTF-8 byte order mark (so that spreadsheets take the file
// as UTF-8) and the header row of the columns written, in the layout Outlook
// exports and most address books (Google Contacts, Outlook.com, Thunderbird)
// import, with a leading "Name" that holds the whole name as Google's layout
// has it: "Name", "Title", "First Name", "Last Name", "Job Title", "Company",
// "Business Phone", "Mobile Phone", "Other Phone", "Business Fax",
// "E-mail Address", "Business Street", "Business City",
// "Business Postal Code", "Business Country/Region", "Web Page", "Notes".
void AppendCsvHeader(std::string& out);

// One contact's row, comma-separated, ending with CRLF; the name also split in
// the Hungarian order (prefix, family name, given names) for the name columns.
// A cell a spreadsheet would run as a formula (=, @, or + and - not followed
// by a number alone) gets a leading apostrophe; a zero byte, which would end
// the text where another program reads it, goes out as U+FFFD.
void AppendCsvCard(std::string& out, const AddressCard& card);

// Hands `take` the contacts of a CSV file whose first row names the columns,
// and `progress` the bytes read. The columns
// are known by their names in the layouts of Outlook, Google Contacts (old
// and new) and Thunderbird, by common variants, by Hungarian headings and by
// the register's own field names; the separator (comma, semicolon or tab) is
// taken from the header row; UTF-8 with or without a byte order mark, UTF-16
// with or without one, else Windows-1250. A column of no known meaning keeps
// its non-empty values as remark lines under its name, as do the phones,
// addresses and e-mail addresses beyond the fields; the cells beyond the
// header's columns make one line. The apostrophe that guards a formula-like
// cell is taken off. False, with no card taken, when the first row names no
// known column: then it is no address book.
bool ReadCsvCards(std::string_view bytes, const CardSink& take, const ExchangeProgress& progress = {});

}  // namespace qht
