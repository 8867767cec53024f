#include "exchange/csv_table.h"

#include <gtest/gtest.h>

namespace qht {
namespace {

TEST(DetectSeparator, TakesTheOneTheHeaderRowHoldsMostOutsideQuotes) {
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
  const auto rows = ReadCsv(
      "Name;Notes;Phone\r\n"
      "\"Kiss; Anna\";\"első sor\r\nmásodik \"\"idézett\"\" sor\";+36 1\r\n"
      "\r\n"
      "Nagy Béla;;\n"
      "utolsó sor vége nélkül",
      ';');
  EXPECT_EQ(rows, (std::vector<CsvRow>{{"Name", "Notes", "Phone"},
                                      {"Kiss; Anna", "első sor\r\nmásodik \"idézett\" sor", "+36 1"},
                                      {"Nagy Béla", "", ""},
                                      {"utolsó sor vége nélkül"}}));
}

TEST(AppendCsvRow, QuotesOnlyTheFieldsThatNeedIt) {
  std::string out;
  AppendCsvRow(out, {"sima", "vessző, benne", "\"idéző\"", "két\nsor", ""}, ',');
  EXPECT_EQ(out, "sima,\"vessző, benne\",\"\"\"idéző\"\"\",\"két\nsor\",\r\n");
  EXPECT_EQ(ReadCsv(out, ','), (std::vector<CsvRow>{{"sima", "vessző, benne", "\"idéző\"", "két\nsor", ""}}));
}

}  // namespace
}  // namespace qht
