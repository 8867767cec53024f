/*
 * Checks the walk of a table into worksheet cells from start to finish. Each test fills an
 * in-memory table and queues it into a TXLSfile whose file sits in the test temp folder, then
 * writes it and parses the bytes back into records and cells. The tests cover the header row
 * alone, many records with the cursor left on the last one and a single observer notice, code-page
 * bytes and the 255-byte cut, which field types become number cells, and where FitsWorksheet draws
 * its line.
 */
#include "export/table_cells.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "export/tests/contacts_table.h"
#include "export/workbook/test_records.h"

namespace qht {
namespace {

namespace fs = std::filesystem;

class TableCellsTest : public testing::Test {
 protected:
  void SetUp() override {
    // Each test gets its own file, named after the running test, so no two tests share a workbook;
    // TearDown removes it.
    xls_.FileName = (fs::path(testing::TempDir()) /
                     ("table_cells_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) +
                      ".xls"))
                        .string();
  }
  void TearDown() override { fs::remove(xls_.FileName); }

  // Runs the same path a caller would: QueueTableCells, then WriteToFile, then a read of the file
  // split into records. A failed write is reported, but the read still follows, so later
  // assertions show what is missing.
  std::vector<BiffRecord> Exported(TQhTable& table) {
    QueueTableCells(table, xls_);
    const FsStatus status = xls_.WriteToFile();
    EXPECT_TRUE(status.ok()) << status.error;
    return ReadBiffRecords(ReadWholeFile(xls_.FileName));
  }

  TXLSfile xls_;
};

// Collects one row's cells in the order they were read, with a number cell turned into text by
// std::to_string, so a whole row can be compared as texts.
std::vector<std::string> TextsOfRow(const std::vector<BiffCell>& cells, int row) {
  std::vector<std::string> texts;
  for (const BiffCell& cell : cells)
    if (cell.row == row) texts.push_back(cell.number ? std::to_string(cell.value) : cell.text);
  return texts;
}

TEST_F(TableCellsTest, AnEmptyContactsTableGivesTheFifteenFieldNamesAlone) {
  TQhTable table;
  OpenEmptyContacts(table);
  const std::vector<BiffRecord> records = Exported(table);
  // Fifteen header cells, three records before them and one after them; an empty table adds no
  // record row.
  ASSERT_EQ(records.size(), 3u + 15u + 1u);
  const std::vector<BiffCell> cells = CellsOf(records);
  const std::vector<std::string> names = {"Nev",     "Titulus", "Ceg",  "Telefon", "Mobil1",
                                          "Mobil2",  "Fax",     "Email", "Orszag", "Irsz",
                                          "Helyseg", "Utca",    "Megjegyzes", "Web", "Azon"};
  EXPECT_EQ(TextsOfRow(cells, 0), names);
  // Every cell is a header text, and the i-th cell lies in column i, so the file numbers columns
  // from 0.
  for (std::size_t i = 0; i < cells.size(); ++i) {
    EXPECT_FALSE(cells[i].number);
    EXPECT_EQ(cells[i].column, static_cast<int>(i));
  }
  // The last record must be the end record that TDispatcher::WriteToFile adds after the queued
  // ones.
  EXPECT_EQ(records.back().id, 0x000A);
}

TEST_F(TableCellsTest, EveryContactIsARowAndTheLastStaysCurrent) {
  TQhTable table;
  OpenEmptyContacts(table);
  AddNumberedContacts(table, 1200);
  // The cursor starts on the first record, so the test can see the walk move it to the last.
  table.First();
  int notices = 0;
  table.AddObserver([&](DataEvent, TField*) { ++notices; });

  const std::vector<BiffRecord> records = Exported(table);
  const std::vector<BiffCell> cells = CellsOf(records);
  // 1200 records plus the header row, 15 cells each: 18015 cells.
  ASSERT_EQ(cells.size(), 15u * 1201u);
  for (int contact = 1; contact <= 1200; ++contact) {
    // Cells come row by row, 15 to a row, so contact n's first field is cell 15n and its Azon, the
    // last field, is cell 15n+14; for n = 2 those are cells 30 and 44.
    const BiffCell& nev = cells[15u * static_cast<std::size_t>(contact)];
    const BiffCell& azon = cells[15u * static_cast<std::size_t>(contact) + 14];
    ASSERT_EQ(nev.row, contact);
    EXPECT_EQ(Cp1250ToUtf8(nev.text), "Névjegy " + std::to_string(contact));
    EXPECT_TRUE(azon.number);
    EXPECT_EQ(azon.value, contact);
  }
  EXPECT_EQ(records[2].id, 0x0000);
  EXPECT_EQ(records[2].body, std::string("\0\0\xE8\x03\0\0\x64\0", 8)) << "the dimensions stay 1000 by 100";
  // The walk ends on the last record, Azon 1200, and leaves the cursor there.
  EXPECT_EQ(table.FieldByName("Azon").AsInteger(), 1200);
  EXPECT_EQ(notices, 1) << "bound controls hear of the walk once";
}

TEST_F(TableCellsTest, AccentedLettersStaySingleBytesAndALongRemarkIsCut) {
  TQhTable table;
  OpenEmptyContacts(table);
  const std::string accents = "áéíóöőúüű ÁÉÍÓÖŐÚÜŰ";
  std::string remark;
  while (Utf8ToCp1250(remark)->size() < 300) remark += "Ő" + std::to_string(remark.size()) + " ";
  AddContact(table, {{"Nev", "Kőszegi Győző"}, {"Helyseg", accents}, {"Megjegyzes", remark}, {"Azon", "1"}});

  const std::vector<BiffCell> cells = CellsOf(Exported(table));
  const std::vector<std::string> row = TextsOfRow(cells, 1);
  // Each accented letter is one byte in the cell, not its two-byte UTF-8 form.
  EXPECT_EQ(row[0], "K\xF5szegi Gy\xF5z\xF5");
  EXPECT_EQ(row[10], "\xE1\xE9\xED\xF3\xF6\xF5\xFA\xFC\xFB \xC1\xC9\xCD\xD3\xD6\xD5\xDA\xDC\xDB");
  // A text longer than 255 bytes keeps only its first 255, counted in code-page bytes, not in
  // UTF-8.
  EXPECT_EQ(row[12], Utf8ToCp1250(remark)->substr(0, 255));
  EXPECT_EQ(row[12].size(), 255u);
}

TEST_F(TableCellsTest, NumbersBecomeNumberCellsAndEverythingElseText) {
  TQhTable table;
  table.FieldDefs = {{"Kicsi", TFieldType::ftSmallint},  {"Egesz", TFieldType::ftInteger},
                     {"Tort", TFieldType::ftFloat},      {"Penz", TFieldType::ftCurrency},
                     {"Datum", TFieldType::ftDate},      {"Jelzo", TFieldType::ftBoolean},
                     {"Sorszam", TFieldType::ftAutoInc}, {"Szoveg", TFieldType::ftString, 10}};
  table.Open();
  // The auto-increment value is left empty, and the second record is empty throughout, to show
  // what empty fields of each type become.
  table.AppendRecord({"-3", "70000", "2.5", "12.25", "2024-03-15", "True", std::nullopt, "x"});
  table.AppendRecord(std::vector<std::optional<std::string>>(8));

  const std::vector<BiffCell> cells = CellsOf(Exported(table));
  // The header row and two records, 8 cells each: cells 8 to 15 belong to the first record and 16
  // to 23 to the second.
  ASSERT_EQ(cells.size(), 3u * 8u);
  const double full[] = {-3, 70000, 2.5, 12.25};
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(cells[8 + i].number) << i;
    EXPECT_EQ(cells[8 + i].value, full[i]) << i;
    EXPECT_TRUE(cells[16 + i].number) << i;
    EXPECT_EQ(cells[16 + i].value, 0) << "an empty number is 0";
  }
  // Date, boolean, auto-increment and string fields stay text, the same text the table gives for
  // that value.
  for (int i = 4; i < 8; ++i) {
    EXPECT_FALSE(cells[8 + i].number) << i;
    EXPECT_EQ(cells[8 + i].text, table.TextAt(0, static_cast<std::size_t>(i))) << i;
    EXPECT_FALSE(cells[16 + i].number) << i;
  }
  EXPECT_EQ(cells[8 + 7].text, "x");
  EXPECT_EQ(cells[16 + 4].text, "") << "an empty date";
}

TEST(FitsWorksheetTest, TheHeaderAndEveryRecordMustHaveARow) {
  TQhTable table;
  table.FieldDefs = {{"Azon", TFieldType::ftInteger}};
  table.Open();
  // kMaxRows - 1 records plus the header fill the sheet exactly, so one more record no longer
  // fits.
  for (int i = 1; i < TXLSfile::kMaxRows; ++i) table.AppendRecord({std::to_string(i)});
  EXPECT_TRUE(FitsWorksheet(table));
  table.AppendRecord({"0"});
  EXPECT_FALSE(FitsWorksheet(table));
}

}  // namespace
}  // namespace qht
