#pragma once
// Comma-separated values as RFC 4180 writes them, and as spreadsheets write
// them with a semicolon or a tab where the comma is the decimal sign.
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace qht {

// The fields of one row; they are filled anew for the next row.
using CsvRow = std::span<const std::string>;

// The separator the first row uses: of comma, semicolon and tab the one it
// holds most often outside quotes; a comma when it holds none.
char DetectSeparator(std::string_view text);

// Hands `take` each row of `text` and the bytes read up to its end. A field
// in double quotes may hold the separator, line breaks and doubled quotes; a
// row ends with CRLF, LF or CR. Blank lines are no rows.
void ReadCsv(std::string_view text, char separator, const std::function<void(CsvRow, std::size_t read)>& take);

// One row, ending with CRLF; a field holding the separator, a quote or a line break is quoted.
void AppendCsvRow(std::string& out, std::initializer_list<std::string_view> fields, char separator);

}  // namespace qht
