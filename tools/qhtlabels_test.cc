// Runs the built qhtlabels as a user would and reads the PDF it writes back
// with poppler's tools.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/database_set.h"
#include "tables/cp1250.h"
#include "tables/qh_table.h"
#include "tables/test_folder.h"
#include "tools/command_test_support.h"

namespace qht {
namespace {

namespace fs = std::filesystem;

// Both poppler tools must run; tests that read the PDF skip without them, but the failure tests
// below do not need them.
bool HavePoppler() { return std::system("pdftotext -v >/dev/null 2>&1 && pdfinfo -v >/dev/null 2>&1") == 0; }

// Each test gets a fresh folder; repeated runs in one test overwrite out.txt, err.txt and the PDF.
class QhtlabelsTest : public testing::Test {
 protected:
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  // Contacts by name and town, UTF-8.
  std::string Database(const std::vector<std::pair<std::string, std::string>>& contacts) const {
    // The Azon values count from 1 in the order given, and names are converted to CP1250 before
    // storing, so the file keeps the insertion order; the file is always Ugyfelek.qh, one database
    // per test.
    TQhTable table;
    table.FieldDefs = FieldDefinitions(TableFields(TableRole::Contacts));
    table.Open();
    int azon = 0;
    for (const auto& [name, town] : contacts) {
      table.Append();
      table.FieldByName("Nev").SetAsString(*Utf8ToCp1250(name));
      table.FieldByName("Helyseg").SetAsString(*Utf8ToCp1250(town));
      table.FieldByName("Azon").SetAsInteger(++azon);
      table.Post();
    }
    const std::string path = Path("Ugyfelek.qh");
    table.SaveToFile(path);
    return path;
  }

  // `environment` is put before the command, as "LC_ALL=C".
  Outcome Run(const std::vector<std::string>& args, const std::string& environment = "") const {
    // A prefix such as "LC_ALL=C" sets the variable for this one command only; with none, the
    // leading space does no harm.
    std::string command = environment + " " + ShellQuoted(QHTLABELS_PATH);
    for (const std::string& arg : args) command.append(" ").append(ShellQuoted(arg));
    command += " >" + ShellQuoted(Path("out.txt")) + " 2>" + ShellQuoted(Path("err.txt"));
    const int status = std::system(command.c_str());
    // A run killed by a signal instead of exiting gives status -1.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadAll(Path("out.txt")), ReadAll(Path("err.txt"))};
  }

  // The text of one page of a PDF, or of all pages.
  std::string PdfText(const std::string& pdf, int page = 0) const {
    // Page 0 means the whole document; otherwise -f and -l both name the page.
    const std::string range = page > 0 ? " -f " + std::to_string(page) + " -l " + std::to_string(page) : "";
    // -layout keeps labels in their places on the sheet, so comparing where two words occur in the
    // text tells which label comes first.
    std::system(("pdftotext -layout" + range + " " + ShellQuoted(pdf) + " " + ShellQuoted(Path("pdf.txt"))).c_str());
    return ReadAll(Path("pdf.txt"));
  }
  int PdfPages(const std::string& pdf) const {
    std::system(("pdfinfo " + ShellQuoted(pdf) + " >" + ShellQuoted(Path("info.txt"))).c_str());
    const std::string info = ReadAll(Path("info.txt"));
    const auto at = info.find("Pages:");
    // 6 is the length of "Pages:"; stoi skips the spaces after it, and a missing field gives -1.
    return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
  }

  TestFolder folder_{"qhtlabels"};
  // Declared after folder_, so folder_ is constructed first and the reference is valid.
  const fs::path& dir_ = folder_.path();
};

TEST_F(QhtlabelsTest, EveryContactBecomesALabelFromTheFirstPositionGiven) {
  if (!HavePoppler()) GTEST_SKIP() << "poppler-utils missing";
  const std::string database = Database({{"Kovács Éva", "Szeged"}, {"Nagy Ádám", "Pécs"}, {"Tóth Ilona", "Győr"}});
  const std::string pdf = Path("cimkek.pdf");
  const Outcome outcome = Run({database, pdf, "--frames"});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out, "3 labels written to " + pdf + "\n");
  EXPECT_EQ(PdfPages(pdf), 1);
  const std::string text = PdfText(pdf);
  for (const char* word : {"Kovács Éva", "Szeged", "Nagy Ádám", "Pécs", "Tóth Ilona", "Győr"})
    EXPECT_NE(text.find(word), std::string::npos) << word;

  // 21 positions of the default sheet are skipped: every label is on the second sheet.
  ASSERT_EQ(Run({database, pdf, "--first", "22"}).status, 0);
  EXPECT_EQ(PdfPages(pdf), 2);
  // With 21 placeholders, page 1 holds no contact at all.
  EXPECT_EQ(PdfText(pdf, 1).find("Kovács"), std::string::npos);
  EXPECT_NE(PdfText(pdf, 2).find("Kovács Éva"), std::string::npos);
}

TEST_F(QhtlabelsTest, TheSettingsFileGivesTheLayoutInTheLocalesDecimals) {
  if (!HavePoppler()) GTEST_SKIP() << "poppler-utils missing";
  const std::string database = Database({{"Kovács Éva", "Szeged"}, {"Nagy Ádám", "Pécs"}, {"Tóth Ilona", "Győr"}});
  // One column of labels 100 mm tall holds two labels a sheet; line 1 shows the town.
  std::ofstream(Path("QHT.ini")) << "[EtikettC]\r\nOszlopok=1\r\nMagassag mm=100,0\r\nSor1 - Mezo1=11\r\n";
  const std::string pdf = Path("cimkek.pdf");
  ASSERT_EQ(Run({database, pdf, "--settings", Path("QHT.ini")}).status, 0);
  // The settings file uses a decimal comma and CRLF line ends; three labels at two a sheet put the
  // third contact, Győr, on sheet 2.
  EXPECT_EQ(PdfPages(pdf), 2);
  EXPECT_NE(PdfText(pdf, 2).find("Győr"), std::string::npos);
}

TEST_F(QhtlabelsTest, LabelsComeInTheRegistersOrderAndDecimalsReadInAnyLocale) {
  if (!HavePoppler()) GTEST_SKIP() << "poppler-utils missing";
  // The insertion order differs from the town order, so the check below fails unless the ordering
  // column is applied: by town the labels run Győr, Pécs on sheet 1 and Szeged on sheet 2.
  const std::string database = Database({{"Tóth Ilona", "Győr"}, {"Kovács Éva", "Szeged"}, {"Nagy Ádám", "Pécs"}});
  // Ordered by grid column 10, the town; labels of 130,5 mm go two to a sheet.
  std::ofstream(Path("QHT.ini")) << "[Racs]\r\nIndexP=10\r\n[EtikettC]\r\nOszlopok=1\r\nMagassag mm=130,5\r\n"
                                    "Sor1 - Mezo1=11\r\n";
  const std::string pdf = Path("cimkek.pdf");
  // The decimal comma in 130,5 has to be read the same under the C locale as under the Hungarian
  // one.
  for (const char* locale : {"LC_ALL=C.UTF-8", "LC_ALL=hu_HU.UTF-8"}) {
    SCOPED_TRACE(locale);
    ASSERT_EQ(Run({database, pdf, "--settings", Path("QHT.ini")}, locale).status, 0);
    ASSERT_EQ(PdfPages(pdf), 2);
    const std::string first_sheet = PdfText(pdf, 1);
    EXPECT_LT(first_sheet.find("Győr"), first_sheet.find("Pécs"));
    EXPECT_NE(PdfText(pdf, 2).find("Szeged"), std::string::npos);
  }
}

TEST_F(QhtlabelsTest, PageValuesThatFitNoSheetAreToldAndReplaced) {
  if (!HavePoppler()) GTEST_SKIP() << "poppler-utils missing";
  const std::string database = Database({{"Kovács Éva", "Szeged"}});
  // A zero label height and a huge line spacing cannot fit an A4 sheet: both keys must be warned
  // about, yet the run succeeds and prints its one label.
  std::ofstream(Path("QHT.ini")) << "[EtikettC]\r\nMagassag mm=0\r\nSor m. mm=1e308\r\n";
  const std::string pdf = Path("cimkek.pdf");
  const Outcome outcome = Run({database, pdf, "--settings", Path("QHT.ini")});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_NE(outcome.err.find("\"Magassag mm\" of " + Path("QHT.ini") + " does not fit an A4 sheet"), std::string::npos)
      << outcome.err;
  EXPECT_NE(outcome.err.find("\"Sor m. mm\""), std::string::npos) << outcome.err;
  EXPECT_EQ(PdfPages(pdf), 1);
  EXPECT_NE(PdfText(pdf).find("Kovács Éva"), std::string::npos);
}

TEST_F(QhtlabelsTest, WrongUseAndFailuresAreTold) {
  const std::string database = Database({{"Kovács Éva", "Szeged"}});
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* said;
  };
  // Usage mistakes exit with 2 and other failures with 1; with no arguments at all, ParseOptions
  // throws and the usage text follows the message.
  const Case cases[] = {
      {{}, 2, "usage:"},
      {{database}, 2, "a database and an output file are needed"},
      {{database, Path("a.pdf"), "--first", "0"}, 2, "--first needs a whole number from 1 to 22"},
      {{database, Path("a.pdf"), "--first", "23"}, 2, "--first needs a whole number from 1 to 22"},
      {{database, Path("a.pdf"), "--first"}, 2, "--first needs a value"},
      {{database, Path("a.pdf"), "--frame"}, 2, "unknown option --frame"},
      {{Path("nincs.qh"), Path("a.pdf")}, 1, "nincs.qh"},
      {{database, Path("a.pdf"), "--settings", Path("nincs.ini")}, 1, "cannot read the settings file"},
      {{database, Path("nincs/a.pdf")}, 1, "cannot write"},
  };
  for (const Case& c : cases) {
    const Outcome outcome = Run(c.args);
    EXPECT_EQ(outcome.status, c.status) << c.said;
    EXPECT_NE(outcome.err.find(c.said), std::string::npos) << outcome.err;
  }
  // No case creates a.pdf: each one fails before PrintLabelsToPdf, or in it because the folder
  // does not exist.
  EXPECT_FALSE(fs::exists(Path("a.pdf")));
}

TEST_F(QhtlabelsTest, AnEmptyRegisterPrintsNothing) {
  // With --first 3 the list holds just two placeholders, which Run treats as an empty register.
  const Outcome outcome = Run({Database({}), Path("a.pdf"), "--first", "3"});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_NE(outcome.err.find("holds no contact"), std::string::npos) << outcome.err;
  EXPECT_FALSE(fs::exists(Path("a.pdf")));
}

}  // namespace
}  // namespace qht
