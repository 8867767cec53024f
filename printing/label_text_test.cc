/*
 * Tests the label line text: JoinLine joining two values by a LabelRow, LinePreviewText naming the
 * fields, and LabelLineMaker reading whole label lines from a contacts table. The expected values
 * fix the numbering: field n reads the contact's column n-1, a field of 0 or past the last field
 * means none, and each separator number gives its own text.
 */
#include "printing/label_text.h"

#include <gtest/gtest.h>

#include "app/database_set.h"
#include "tables/test_tables.h"

namespace qht {
namespace {

using testing::W;

// Builds a LabelRow from its two field numbers and the separator number that stands between them.
LabelRow Row(int field1, int separator, int field2) {
  LabelRow row;
  row.field1 = field1;
  row.separator = separator;
  row.field2 = field2;
  return row;
}

TEST(LabelTextTest, JoiningTwoValues) {
  struct Case {
    LabelRow row;
    const char* first;
    const char* second;
    const char* line;
  };
  // A first field of 0 or 16 empties the line. A second field of 0, 16 or -2 drops the separator,
  // yet a valid second field keeps it even when its value is empty ("Szeged; "). Separators 0 and
  // 7 both give two spaces, and values are not trimmed.
  const Case cases[] = {
      {Row(11, 0, 0), "Szeged", "", "Szeged"},
      {Row(11, 1, 10), "Szeged", "6720", "Szeged, 6720"},
      {Row(11, 2, 10), "Szeged", "", "Szeged; "},
      {Row(11, 3, 10), "", "6720", "- 6720"},
      {Row(11, 0, 10), "", "", "  "},
      {Row(0, 1, 10), "", "6720", ""},
      {Row(0, 0, 0), "", "", ""},
      {Row(11, 7, 10), "Szeged", "6720", "Szeged  6720"},
      {Row(16, 1, 10), "", "6720", ""},
      {Row(11, 1, 16), "Szeged", "", "Szeged"},
      {Row(11, 1, -2), "  Szeged ", "", "  Szeged "},
  };
  // Streaming the expected line names the failing case in the message.
  for (const Case& c : cases) EXPECT_EQ(JoinLine(c.row, c.first, c.second), c.line) << c.line;
}

TEST(LabelTextTest, PreviewNamesTheFields) {
  EXPECT_EQ(LinePreviewText(Row(3, 0, 0)), "Ceg");
  EXPECT_EQ(LinePreviewText(Row(11, 2, 10)), "Helyseg; Irsz");
  EXPECT_EQ(LinePreviewText(Row(0, 0, 0)), W("- ÜRES -"));
  // Unlike JoinLine, a first field of 0 here is shown by its empty name rather than emptying the
  // line.
  EXPECT_EQ(LinePreviewText(Row(0, 1, 1)), W("- ÜRES -, Nev"));
  EXPECT_EQ(LinePreviewText(Row(99, 1, 99)), W("- ÜRES -"));
}

TEST(LabelTextTest, LinesOfContactsFromTheirFields) {
  TQhTable contacts;
  testing::OpenWith(contacts, FieldDefinitions(TableFields(TableRole::Contacts)),
                    {{W("Kovács Éva"), std::nullopt, W("Alfa Kft."), std::nullopt, std::nullopt, std::nullopt,
                      std::nullopt, std::nullopt, std::nullopt, std::string("6720"), W("Szeged"), W("Fő utca 1."),
                      std::string("első sor\r\nmásodik sor"), std::nullopt, std::string("42")},
                     {W("Nagy Ádám"), std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                      std::nullopt, std::nullopt, std::nullopt, std::nullopt, W("Pécs"), std::nullopt, std::nullopt,
                      std::nullopt, std::string("7")}});
  std::array<LabelRow, kLabelRowCount> rows = DefaultSettings("/").label_rows;  // Ceg, Nev, Helyseg, Utca, Irsz
  rows[1] = Row(1, 1, 15);
  rows[3] = Row(13, 0, 0);
  const LabelLineMaker maker(rows, contacts);
  EXPECT_EQ(maker.LinesAt(0),
            (LabelLines{W("Alfa Kft."), W("Kovács Éva, 42"), W("Szeged"), "első sor\r\nmásodik sor", "6720"}));
  EXPECT_EQ(maker.LinesAt(1), (LabelLines{"", W("Nagy Ádám, 7"), W("Pécs"), "", ""}));

  rows[2] = Row(15, 0, 0);  // a number alone, and the same field twice
  rows[4] = Row(15, 3, 15);
  const LabelLineMaker numbers(rows, contacts);
  EXPECT_EQ(numbers.LinesAt(0)[2], "42");
  EXPECT_EQ(numbers.LinesAt(0)[4], "42- 42");
  EXPECT_EQ(numbers.LinesAt(1)[2], "7");
}

}  // namespace
}  // namespace qht
