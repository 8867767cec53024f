#include "printing/label_work_tables.h"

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
    contacts_.SetIndexFieldNames("Nev");
    selection_.FieldDefs = FieldDefinitions(LabelSelectionFields());
    selection_.Open();
    labels_.FieldDefs = FieldDefinitions(LabelPrintFields());
    labels_.Open();
  }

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
  EXPECT_EQ(Counts(), (std::vector<std::string>{"0", "1", "0"}));
  EXPECT_EQ(Column(selection_, "SORSZAM"), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(Column(selection_, "MEZO2"),
            (std::vector<std::string>{W("Almási Béla"), W("Kovács Éva"), W("Zsigmond Ede")}));
  EXPECT_EQ(Column(selection_, "MEZO3"), (std::vector<std::string>{W("Pécs"), W("Szeged"), "Eger"}));
  EXPECT_EQ(MarkedLabelCount(selection_), 1);

  FillSelectionTable(selection_, contacts_, rows_, 0);
  EXPECT_EQ(Counts(), (std::vector<std::string>{"0", "0", "0"}));
}

TEST_F(LabelWorkTablesTest, SelectAllKeepsCountsAndClearEmptiesThem) {
  FillSelectionTable(selection_, contacts_, rows_, 0);
  SetCounts({0, 4, -2});
  SelectAllLabels(selection_);
  EXPECT_EQ(selection_.RecNo(), 1);
  EXPECT_EQ(Counts(), (std::vector<std::string>{"1", "4", "-2"}));
  EXPECT_EQ(MarkedLabelCount(selection_), 5);
  ClearLabelSelection(selection_);
  EXPECT_EQ(Counts(), (std::vector<std::string>{"0", "0", "0"}));
  EXPECT_EQ(MarkedLabelCount(selection_), 0);
}

TEST_F(LabelWorkTablesTest, PrintTableHoldsBlanksThenEachContactsCopiesInTheListsOrder) {
  FillSelectionTable(selection_, contacts_, rows_, 0);
  selection_.SetIndexFieldNames("MEZO3");  // Eger, Pécs, Szeged
  SetCounts({2, -1, 1});
  AppendBlankLabels(labels_, 2);
  AppendMarkedLabels(selection_, labels_);
  const auto labels = LabelsOf(labels_);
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
  selection_.Edit();
  selection_.FieldByName("DARAB").SetAsInteger(2);
  AppendMarkedLabels(selection_, labels_);
  EXPECT_EQ(labels_.RecordCount(), 2);
}

TEST(LabelWorkTableFileTest, AMissingOrUnreadableWorkTableIsMadeFromItsFields) {
  const std::string path = ::testing::TempDir() + "/label_work_table_test.qh";
  std::filesystem::remove(path);
  TQhTable table;
  OpenWorkTable(table, path, LabelPrintFields());
  table.AppendRecord({std::string("a"), std::string("b"), std::string("c"), std::string("d"), std::string("e")});
  table.SaveToFile(path);
  OpenWorkTable(table, path, LabelPrintFields());
  EXPECT_EQ(Column(table, "SOR5"), (std::vector<std::string>{"e"}));

  // A file cut short, as a power cut may leave one that was not waited for, is made anew.
  std::filesystem::resize_file(path, std::filesystem::file_size(path) - 3);
  table.Close();
  OpenWorkTable(table, path, LabelPrintFields());
  EXPECT_EQ(table.RecordCount(), 0);
  EXPECT_EQ(table.FieldCount(), kLabelRowCount);
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace qht
