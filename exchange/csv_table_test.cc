/*
 * Tests of the CSV layer on its own: the separator guess, quoted fields across lines, blank lines,
 * and written rows that read back the same.
 */
#include "exchange/csv_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qht {
namespace {

// Each field is copied out, because a CsvRow's views last only until the next row.
std::vector<std::vector<std::string>> Rows(std::string_view text, char separator) {
  std::vector<std::vector<std::string>> rows;
  ReadCsv(text, separator, [&rows](const CsvRow& row, std::size_t) {
    std::vector<std::string>& fields = rows.emplace_back();
    for (std::size_t i = 0; i < row.size(); ++i) fields.emplace_back(row[i]);
  });
  return rows;
}

TEST(DetectSeparator, TakesTheOneTheHeaderRowHoldsMostOutsideQuotes) {
  // The quoted semicolon does not count, the second row is never looked at, and a row without
  // separators gives a comma.
  const std::pair<const char*, char> cases[] = {
      {"Name,E-mail Address,Notes\r\n", ','},
      {"Name;E-mail Address;Notes\r\na,b,c,d\r\n", ';'},
      {"Name\tMobile Phone\n", '\t'},
      {"\"Name;Title\",Notes\n", ','},
      {"Name\n", ','},
  };
  for (const auto& [text, separator] : cases) EXPECT_EQ(DetectSeparator(text), separator) << text;
}

TEST(ReadCsv, ReadsQuotedFieldsWithSeparatorsQuotesAndLineBreaks) {
  // The blank line yields no row, an LF ending and a missing last break still end rows, and the
  // CRLF inside quotes is kept as it is.
  const auto rows = Rows(
      "Name;Notes;Phone\r\n"
      "\"Kiss; Anna\";\"első sor\r\nmásodik \"\"idézett\"\" sor\";+36 1\r\n"
      "\r\n"
      "Nagy Béla;;\n"
      "utolsó sor vége nélkül",
      ';');
  EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{{"Name", "Notes", "Phone"},
                                      {"Kiss; Anna", "első sor\r\nmásodik \"idézett\" sor", "+36 1"},
                                      {"Nagy Béla", "", ""},
                                      {"utolsó sor vége nélkül"}}));
}

TEST(AppendCsvRow, QuotesOnlyTheFieldsThatNeedIt) {
  std::string out;
  AppendCsvRow(out, {"sima", "vessző, benne", "\"idéző\"", "két\nsor", ""}, ',');
  EXPECT_EQ(out, "sima,\"vessző, benne\",\"\"\"idéző\"\"\",\"két\nsor\",\r\n");
  EXPECT_EQ(Rows(out, ','),
            (std::vector<std::vector<std::string>>{{"sima", "vessző, benne", "\"idéző\"", "két\nsor", ""}}));
}

}  // namespace
}  // namespace qht
