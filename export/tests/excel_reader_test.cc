// The export as spreadsheet programs read it: one workbook holding every case
// is converted to CSV by LibreOffice under an English locale, where a missing
// code page would show, and read by Python's xlrd, which is told no encoding.
// Every cell must come back as the contacts hold it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "export/table_cells.h"
#include "export/tests/contacts_table.h"
#include "export/workbook/test_records.h"

namespace qht {
namespace {

namespace fs = std::filesystem;

using Rows = std::vector<std::vector<std::string>>;

constexpr int kContacts = 1200;
constexpr char kEnglishLocale[] = "LC_ALL=en_US.UTF-8 LANG=en_US.UTF-8";

std::string Remark300() {
  std::string remark;
  for (int i = 0; Utf8ToCp1250(remark)->size() < 300; ++i) remark += "Ő" + std::to_string(i) + "ű, ";
  return remark;
}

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

// The text a cell shows: at most 255 characters, each one byte in the file.
std::string Shown(const std::string& utf8) { return Cp1250ToUtf8(Utf8ToCp1250(utf8)->substr(0, 255)); }

class ExcelReaderTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new fs::path(fs::path(testing::TempDir()) / ("excel_readers_" + std::to_string(::getpid())));
    fs::remove_all(*dir_);
    fs::create_directories(*dir_);
    TQhTable table;
    OpenEmptyContacts(table);
    for (const Contact& contact : EveryCase()) AddContact(table, contact);
    AddNumberedContacts(table, kContacts - static_cast<int>(EveryCase().size()),
                        static_cast<int>(EveryCase().size()) + 1);
    TXLSfile xls;
    xls.FileName = Workbook();
    QueueTableCells(table, xls);
    const FsStatus status = xls.WriteToFile();
    ASSERT_TRUE(status.ok()) << status.error;
    expected_ = new Rows(ExpectedRows(table));
  }
  static void TearDownTestSuite() {
    fs::remove_all(*dir_);
    delete dir_;
    delete expected_;
  }

  static std::string Workbook() { return (*dir_ / "every_case.xls").string(); }
  static std::string InDir(const std::string& name) { return (*dir_ / name).string(); }

  static Rows ExpectedRows(TQhTable& table) {
    Rows rows;
    rows.emplace_back();
    for (int i = 0; i < table.FieldCount(); ++i) rows.back().push_back(table.Fields(i).FieldName());
    for (table.First(); !table.Eof(); table.Next()) {
      rows.emplace_back();
      for (const auto& field : TableFields(TableRole::Contacts)) {
        const std::string value = Cp1250ToUtf8(table.FieldByName(field.name).AsString());
        rows.back().push_back(field.type == TQhFieldType::Integer ? value : Shown(value));
      }
    }
    return rows;
  }

  // The remark's line breaks are CR LF in the file; LibreOffice makes each a cell's own line break, LF.
  static std::string LineBreaksAsLf(std::string text) {
    for (auto at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) text.erase(at, 1);
    return text;
  }

  static void ExpectEveryCell(const Rows& read) {
    ASSERT_EQ(read.size(), expected_->size());
    for (std::size_t row = 0; row < read.size(); ++row)
      for (std::size_t column = 0; column < (*expected_)[row].size(); ++column) {
        ASSERT_LT(column, read[row].size()) << "row " << row;
        EXPECT_EQ(LineBreaksAsLf(read[row][column]), LineBreaksAsLf((*expected_)[row][column]))
            << "row " << row << ", column " << column;
      }
  }

  static fs::path* dir_;
  static Rows* expected_;
};

fs::path* ExcelReaderTest::dir_ = nullptr;
Rows* ExcelReaderTest::expected_ = nullptr;

std::string Quoted(const std::string& word) { return "'" + word + "'"; }

bool Runs(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

// Records of comma-separated fields; a quoted field may hold commas, doubled quotes and line breaks.
Rows ParseCsv(const std::string& text) {
  Rows rows(1, std::vector<std::string>(1));
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    std::string& field = rows.back().back();
    if (quoted) {
      if (c != '"') {
        field += c;
      } else if (i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else {
        quoted = false;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      rows.back().emplace_back();
    } else if (c == '\n') {
      rows.emplace_back(1);
    } else if (c != '\r') {
      field += c;
    }
  }
  if (rows.back().size() == 1 && rows.back()[0].empty()) rows.pop_back();
  return rows;
}

TEST_F(ExcelReaderTest, LibreOfficeUnderAnEnglishLocaleReadsEveryCell) {
  if (!Runs("command -v soffice")) GTEST_SKIP() << "soffice is not installed (Debian package libreoffice-calc-nogui)";
  // A profile of its own, so that a LibreOffice the user runs meanwhile is not disturbed.
  const std::string command = std::string(kEnglishLocale) + " soffice -env:UserInstallation=file://" +
                              InDir("profile") + " --headless --convert-to " +
                              Quoted("csv:Text - txt - csv (StarCalc):44,34,76") + " --outdir " +
                              Quoted(dir_->string()) + " " + Quoted(Workbook());
  ASSERT_TRUE(Runs(command)) << command;
  ExpectEveryCell(ParseCsv(ReadWholeFile(InDir("every_case.csv"))));
}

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
  const std::string command = std::string(kEnglishLocale) + " /usr/bin/python3 -c " + Quoted(kXlrdToCsv) + " " +
                              Quoted(Workbook()) + " >" + Quoted(csv);
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  ExpectEveryCell(ParseCsv(ReadWholeFile(csv)));
}

}  // namespace
}  // namespace qht
