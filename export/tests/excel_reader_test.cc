// The exports as spreadsheet programs read them: one workbook of each format
// holding every case is converted to CSV by LibreOffice under an English
// locale, where a missing code page would show, and read by Python's xlrd
// (.xls, told no encoding) and openpyxl (.xlsx). Every cell must come back as
// the contacts hold it; the older format cuts a text at 255 characters.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "export/table_cells.h"
#include "export/xlsx_workbook.h"
#include "export/tests/contacts_table.h"
#include "export/tests/spreadsheet_readers.h"
#include "export/workbook/test_records.h"

namespace qht {
namespace {

namespace fs = std::filesystem;

// More than kProgressStep records, with numbered filler contacts after the special cases.
constexpr int kContacts = 1200;

// Adds numbered pieces until the code-page form passes 300 bytes, so the older format must cut the
// remark to 255.
std::string Remark300() {
  std::string remark;
  for (int i = 0; Utf8ToCp1250(remark)->size() < 300; ++i) remark += "Ő" + std::to_string(i) + "ű, ";
  return remark;
}

// Cases a reader could get wrong: Hungarian and other Central European letters, a CR LF line
// break, commas, quotes, a tab, and a contact holding only its Azon.
const std::vector<Contact>& EveryCase() {
  static const std::vector<Contact> cases = {
      {{"Nev", "Kőszegi Győző"},
       {"Titulus", "dr."},
       {"Ceg", "Árvíztűrő Tükörfúrógép Kft."},
       {"Telefon", "+36 1 234 5678"},
       {"Mobil1", "+36 30 123 4567"},
       {"Mobil2", "kgyozo.skype"},
       {"Fax", "06-1-234-5679"},
       {"Email", "gyozo@pelda.hu"},
       {"Orszag", "Magyarország"},
       {"Irsz", "9021"},
       {"Helyseg", "Győr"},
       {"Utca", "Széchenyi tér 1."},
       {"Megjegyzes", "Első sor\r\nmásodik sor"},
       {"Web", "https://pelda.hu/?a=1&b=2"},
       {"Azon", "1"}},
      {{"Nev", "ÁÉÍÓÖŐÚÜŰ áéíóöőúüű"},
       {"Utca", "Čáslavská ŠŤŽ šťž Łódź"},
       {"Megjegyzes", Remark300()},
       {"Azon", "2"}},
      {{"Nev", "Kovács, Fehér és \"Társa\""}, {"Ceg", "; tab\there"}, {"Azon", "3"}},
      {{"Azon", "4"}},
  };
  return cases;
}

// The text a cell of the older format shows: at most 255 characters, each one byte in the file.
std::string ShownInXls(const std::string& utf8) { return Cp1250ToUtf8(Utf8ToCp1250(utf8)->substr(0, 255)); }

// Builds both workbooks once for the whole suite, together with the texts each reader must give
// back.
class ExcelReaderTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The folder is named by process id, so separate runs of the suite never share it; anything
    // left from an earlier run is removed first.
    dir_ = new fs::path(fs::path(testing::TempDir()) / ("excel_readers_" + std::to_string(::getpid())));
    fs::remove_all(*dir_);
    fs::create_directories(*dir_);
    TQhTable table;
    OpenEmptyContacts(table);
    for (const Contact& contact : EveryCase()) AddContact(table, contact);
    // Fills up to kContacts with numbered contacts whose Azon continues after the special cases: 5
    // through 1200.
    AddNumberedContacts(table, kContacts - static_cast<int>(EveryCase().size()),
                        static_cast<int>(EveryCase().size()) + 1);
    TXLSfile xls;
    xls.FileName = Workbook();
    QueueTableCells(table, xls);
    const FsStatus status = xls.WriteToFile();
    ASSERT_TRUE(status.ok()) << status.error;
    const FsStatus xlsx_status = WriteXlsxWorkbook(table, *FileSystem::Default(), XlsxWorkbook());
    ASSERT_TRUE(xlsx_status.ok()) << xlsx_status.error;
    // The older format is expected to show each text as ShownInXls gives it, the newer one the
    // full UTF-8 text.
    expected_ = new Rows(ContactCellTexts(table, ShownInXls));
    expected_xlsx_ = new Rows(ContactCellTexts(table, [](const std::string& utf8) { return utf8; }));
  }
  static void TearDownTestSuite() {
    fs::remove_all(*dir_);
    delete dir_;
    delete expected_;
    delete expected_xlsx_;
  }

  static std::string Workbook() { return (*dir_ / "every_case.xls").string(); }
  static std::string XlsxWorkbook() { return (*dir_ / "every_case_x.xlsx").string(); }
  static std::string InDir(const std::string& name) { return (*dir_ / name).string(); }

  // Compares the row count, then each expected column; extra columns a reader gives are not
  // checked, and CR LF and LF count as the same line break.
  static void ExpectEveryCell(const Rows& read, const Rows& expected) {
    ASSERT_EQ(read.size(), expected.size());
    for (std::size_t row = 0; row < read.size(); ++row)
      for (std::size_t column = 0; column < expected[row].size(); ++column) {
        ASSERT_LT(column, read[row].size()) << "row " << row;
        EXPECT_EQ(LineBreaksAsLf(read[row][column]), LineBreaksAsLf(expected[row][column]))
            << "row " << row << ", column " << column;
      }
  }

  // Held through pointers so that the folder and the texts live across the suite's tests;
  // TearDownTestSuite frees them.
  static fs::path* dir_;
  static Rows* expected_;
  static Rows* expected_xlsx_;
};

fs::path* ExcelReaderTest::dir_ = nullptr;
Rows* ExcelReaderTest::expected_ = nullptr;
Rows* ExcelReaderTest::expected_xlsx_ = nullptr;

TEST_F(ExcelReaderTest, LibreOfficeUnderAnEnglishLocaleReadsEveryCellOfBothFormats) {
  // The test is skipped, not failed, when LibreOffice is not installed.
  if (!Runs("command -v soffice")) GTEST_SKIP() << "soffice is not installed (Debian package libreoffice-calc-nogui)";
  // One run converts both workbooks, and the results come back in the order the workbooks were
  // given.
  const std::vector<Rows> read = ReadByLibreOffice({Workbook(), XlsxWorkbook()}, *dir_);
  ExpectEveryCell(read[0], *expected_);
  ExpectEveryCell(read[1], *expected_xlsx_);
}

// Writes each row as CSV, with whole numbers printed without a decimal point so that Azon matches
// its decimal text.
constexpr char kXlrdToCsv[] = R"(
import csv, sys, xlrd
sys.stdout.reconfigure(encoding="utf-8")
sheet = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)
out = csv.writer(sys.stdout, lineterminator="\n")
def shown(cell):
    if cell.ctype == xlrd.XL_CELL_NUMBER and cell.value == int(cell.value):
        return "%d" % cell.value
    return cell.value
for row in range(sheet.nrows):
    out.writerow([shown(sheet.cell(row, column)) for column in range(sheet.ncols)])
)";

TEST_F(ExcelReaderTest, XlrdReadsEveryCellWithoutBeingToldTheEncoding) {
  if (!Runs("/usr/bin/python3 -c 'import xlrd'")) GTEST_SKIP() << "xlrd is not installed (Debian package python3-xlrd)";
  const std::string csv = InDir("xlrd.csv");
  // The workbook is opened under the English locale with no encoding given, so the code page has
  // to come from the file itself.
  const std::string command = std::string(kEnglishLocale) + " /usr/bin/python3 -c " + Quoted(kXlrdToCsv) + " " +
                              Quoted(Workbook()) + " >" + Quoted(csv);
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  ExpectEveryCell(ParseCsv(ReadWholeFile(csv)), *expected_);
}

TEST_F(ExcelReaderTest, OpenpyxlReadsEveryCellOfTheModernWorkbookAndItsFrozenFilteredHeader) {
  if (!Runs("/usr/bin/python3 -c 'import openpyxl'"))
    GTEST_SKIP() << "openpyxl is not installed (Debian package python3-openpyxl)";
  std::string told;
  ExpectEveryCell(ReadByOpenpyxl(XlsxWorkbook(), *dir_, &told), *expected_xlsx_);
  // openpyxl reports the frozen cell, a filter over all 15 columns and every row, and that column
  // A was widened; for 1200 contacts the range ends at O1201.
  EXPECT_EQ(told, "A2 A1:O" + std::to_string(kContacts + 1) + " True\n");
}

}  // namespace
}  // namespace qht
