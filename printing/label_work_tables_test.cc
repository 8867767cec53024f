/*
 * Tests the work tables. A fixture holds three contacts ordered by Nev and an in-memory selection
 * list and print table, and the tests on it check the list's order, numbering and marking, how
 * counts are changed and summed, and how a print run is made. Two more tests work on files: one
 * checks that the list BuildSelectionList writes at once is byte for byte the file that posting
 * each record writes, the other that OpenWorkTable keeps a readable file and makes a cut one anew.
 */
#include "printing/label_work_tables.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "app/database_set.h"
#include "tables/test_tables.h"

namespace qht {
namespace {

using testing::Column;
using testing::W;

class LabelWorkTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each row has the 15 contact columns: column 0 is read by field 1, column 10 by field 11 and
    // column 14, Azon, by field 15.
    std::vector<testing::Row> rows;
    for (const auto& [name, town, azon] : {std::tuple{"Kovács Éva", "Szeged", "12"},
                                           {"Almási Béla", "Pécs", "5"},
                                           {"Zsigmond Ede", "Eger", "30"}}) {
      testing::Row row(15);
      row[0] = W(name);
      row[10] = W(town);
      row[14] = azon;
      rows.push_back(row);
    }
    testing::OpenWith(contacts_, FieldDefinitions(TableFields(TableRole::Contacts)), rows);
    // Nev order is Almási, Kovács, Zsigmond, and the list follows it.
    contacts_.SetIndexFieldNames("Nev");
    // Opened with no table name, so both tables stay in memory.
    selection_.FieldDefs = FieldDefinitions(LabelSelectionFields());
    selection_.Open();
    labels_.FieldDefs = FieldDefinitions(LabelPrintFields());
    labels_.Open();
  }

  // Gives consecutive records, from the first, one count each, posting each before moving on.
  void SetCounts(const std::vector<int>& counts) {
    selection_.First();
    for (int count : counts) {
      selection_.Edit();
      selection_.FieldByName("Darab").SetAsInteger(count);
      selection_.Post();
      selection_.Next();
    }
  }
  std::vector<std::string> Counts() { return Column(selection_, "DARAB"); }

  TQhTable contacts_, selection_, labels_;
  std::array<LabelRow, kLabelRowCount> rows_ = DefaultSettings("/").label_rows;
};

TEST_F(LabelWorkTablesTest, SelectionListsEveryContactInItsOrderWithTheMarkedOneCountedOnce) {
  FillSelectionTable(selection_, contacts_, rows_, 12);
  // Kovács has Azon 12 and is second in Nev order, so only the second count is 1; MEZO2 and MEZO3
  // hold the default rows' name and town.
  EXPECT_EQ(Counts(), (std::vector<std::string>{"0", "1", "0"}));
  EXPECT_EQ(Column(selection_, "SORSZAM"), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(Column(selection_, "MEZO2"),
            (std::vector<std::string>{W("Almási Béla"), W("Kovács Éva"), W("Zsigmond Ede")}));
  EXPECT_EQ(Column(selection_, "MEZO3"), (std::vector<std::string>{W("Pécs"), W("Szeged"), "Eger"}));
  EXPECT_EQ(MarkedLabelCount(selection_), 1);

  FillSelectionTable(selection_, contacts_, rows_, 0);
  // A mark of 0 marks nobody, whatever the Azon values are.
  EXPECT_EQ(Counts(), (std::vector<std::string>{"0", "0", "0"}));
}

TEST_F(LabelWorkTablesTest, SelectAllKeepsCountsAndClearEmptiesThem) {
  FillSelectionTable(selection_, contacts_, rows_, 0);
  SetCounts({0, 4, -2});
  SelectAllLabels(selection_);
  EXPECT_EQ(selection_.RecNo(), 1);
  // Only the 0 becomes 1 and -2 stays; the walk leaves the cursor on record 1.
  EXPECT_EQ(Counts(), (std::vector<std::string>{"1", "4", "-2"}));
  // 1 + 4, with -2 adding nothing.
  EXPECT_EQ(MarkedLabelCount(selection_), 5);
  ClearLabelSelection(selection_);
  EXPECT_EQ(Counts(), (std::vector<std::string>{"0", "0", "0"}));
  EXPECT_EQ(MarkedLabelCount(selection_), 0);
}

TEST_F(LabelWorkTablesTest, PrintTableHoldsBlanksThenEachContactsCopiesInTheListsOrder) {
  FillSelectionTable(selection_, contacts_, rows_, 0);
  // Ordered by town the list runs Zsigmond, Almási, Kovács, and the counts below follow that
  // order.
  selection_.SetIndexFieldNames("MEZO3");  // Eger, Pécs, Szeged
  SetCounts({2, -1, 1});
  AppendBlankLabels(labels_, 2);
  AppendMarkedLabels(selection_, labels_);
  const auto labels = LabelsOf(labels_);
  // 2 blanks, 2 copies of Zsigmond, none for Almási's -1 and 1 of Kovács make 5 labels.
  ASSERT_EQ(labels.size(), 5u);
  EXPECT_EQ(labels[0], (LabelLines{" ", " ", " ", " ", " "}));
  EXPECT_EQ(labels[1], labels[0]);
  EXPECT_EQ(labels[2][1], W("Zsigmond Ede"));
  EXPECT_EQ(labels[3], labels[2]);
  EXPECT_EQ(labels[4][2], W("Szeged"));
}

TEST_F(LabelWorkTablesTest, NothingSelectedAppendsNothing) {
  FillSelectionTable(selection_, contacts_, rows_, 0);
  SetCounts({0, -3, 0});
  AppendMarkedLabels(selection_, labels_);
  EXPECT_EQ(labels_.RecordCount(), 0);
}

TEST_F(LabelWorkTablesTest, ACountNotYetPostedStillCounts) {
  FillSelectionTable(selection_, contacts_, rows_, 0);
  // The count is left in edit state, not posted, and AppendMarkedLabels still sees it as 2.
  selection_.Edit();
  selection_.FieldByName("DARAB").SetAsInteger(2);
  AppendMarkedLabels(selection_, labels_);
  EXPECT_EQ(labels_.RecordCount(), 2);
}

// The list made at once must write the very file that posting its records one
// by one writes: qhtlabels and the print run read it.
TEST(LabelWorkTableFileTest, TheListsFileIsTheOnePostingEachRecordWrites) {
  // Builds `utf8` repeated `times` times.
  const auto repeat = [](const std::string& utf8, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += utf8;
    return W(text);
  };
  std::vector<testing::Row> rows;
  rows.push_back(testing::Row(15));  // nothing at all, not even a number
  testing::Row longest(15);
  longest[0] = repeat("Ő", 50);
  longest[1] = repeat("x", 25);
  longest[9] = "99999999";
  longest[10] = repeat("é", 25);
  longest[11] = repeat("ű", 50);
  longest[12] = W("első sor\r\n") + std::string(300, 'm');
  longest[14] = "2147483647";
  rows.push_back(longest);
  testing::Row marked(15);
  marked[0] = W("Kovács Éva");
  marked[11] = W("Fő út 1.");
  marked[14] = "12";
  rows.push_back(marked);
  TQhTable contacts;
  testing::OpenWith(contacts, FieldDefinitions(TableFields(TableRole::Contacts)), rows);
  contacts.SetIndexFieldNames("Nev");
  // Two fields joined, a memo and a number, one field alone, and a line with none.
  std::array<LabelRow, kLabelRowCount> label_rows = DefaultSettings("/").label_rows;
  label_rows[0] = {.field1 = 1, .separator = 1, .field2 = 2};
  label_rows[1] = {.field1 = 12, .separator = 3, .field2 = 11};
  label_rows[2] = {.field1 = 13, .separator = 0, .field2 = 15};
  label_rows[3] = {.field1 = 10};
  label_rows[4] = {};

  const std::string made_at_once = ::testing::TempDir() + "/selection_at_once.qh";
  const std::string posted = ::testing::TempDir() + "/selection_posted.qh";
  // Removing both files first makes each list start from a newly made empty file.
  for (const std::string& path : {made_at_once, posted}) std::filesystem::remove(path);
  TQhTable selection;
  BuildSelectionList(selection, made_at_once, contacts, label_rows, 12);

  TQhTable one_by_one;
  OpenWorkTable(one_by_one, posted, LabelSelectionFields());
  const LabelLineMaker lines_of(label_rows, contacts);
  // Mirrors FillSelectionTable by hand: count 1 only for Azon "12", running numbers from 1 and the
  // five lines of LabelLineMaker, each record appended and posted.
  for (int row = 0; row < contacts.RecordCount(); ++row) {
    const LabelLines lines = lines_of.LinesAt(row);
    one_by_one.Append();
    one_by_one.FieldByName("DARAB").SetAsInteger(contacts.TextAt(row, 14) == "12" ? 1 : 0);
    one_by_one.FieldByName("SORSZAM").SetAsInteger(row + 1);
    for (int n = 0; n < kLabelRowCount; ++n)
      one_by_one.FieldByName("MEZO" + std::to_string(n + 1)).SetAsString(lines[static_cast<std::size_t>(n)]);
    one_by_one.Post();
  }
  // First and then SaveToFile, as BuildSelectionList ends, so both files are written from the same
  // table state.
  one_by_one.First();
  one_by_one.SaveToFile(posted);

  const auto bytes_of = [](const std::string& path) {
    std::string bytes;
    EXPECT_TRUE(FileSystem::Default()->ReadFile(path, &bytes).ok()) << path;
    return bytes;
  };
  EXPECT_EQ(bytes_of(made_at_once), bytes_of(posted));
  EXPECT_THAT(Column(selection, "MEZO1"), ::testing::Contains(repeat("Ő", 50) + ", " + repeat("x", 25)));
  for (const std::string& path : {made_at_once, posted}) std::filesystem::remove(path);
}

TEST(LabelWorkTableFileTest, AMissingOrUnreadableWorkTableIsMadeFromItsFields) {
  const std::string path = ::testing::TempDir() + "/label_work_table_test.qh";
  std::filesystem::remove(path);
  TQhTable table;
  OpenWorkTable(table, path, LabelPrintFields());
  // One record with "e" in SOR5; opening the readable file again must keep it rather than make the
  // file anew.
  table.AppendRecord({std::string("a"), std::string("b"), std::string("c"), std::string("d"), std::string("e")});
  table.SaveToFile(path);
  OpenWorkTable(table, path, LabelPrintFields());
  EXPECT_EQ(Column(table, "SOR5"), (std::vector<std::string>{"e"}));

  // A file cut short, as a power cut may leave one that was not waited for, is made anew.
  std::filesystem::resize_file(path, std::filesystem::file_size(path) - 3);
  table.Close();
  OpenWorkTable(table, path, LabelPrintFields());
  EXPECT_EQ(table.RecordCount(), 0);
  // The table made anew is empty and has just the five print line fields.
  EXPECT_EQ(table.FieldCount(), kLabelRowCount);
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace qht
