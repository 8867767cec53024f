#pragma once
// Comma-separated values as RFC 4180 writes them, and as spreadsheets write
// them with a semicolon or a tab where the comma is the decimal sign.
#include <string>
#include <string_view>
#include <vector>

namespace qht {

using CsvRow = std::vector<std::string>;

// The separator the first row uses: of comma, semicolon and tab the one it
// holds most often outside quotes; a comma when it holds none.
char DetectSeparator(std::string_view text);

// The rows of `text`. A field in double quotes may hold the separator, line
// breaks and doubled quotes; a row ends with CRLF or LF. Blank lines are no rows.
std::vector<CsvRow> ReadCsv(std::string_view text, char separator);

// One row, ending with CRLF; a field holding the separator, a quote or a line break is quoted.
void AppendCsvRow(std::string& out, const CsvRow& fields, char separator);

}  // namespace qht
