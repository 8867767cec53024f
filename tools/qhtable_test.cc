// Runs the built qhtable binary as a user would and checks what it prints,
// its exit status and the files it leaves.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/database_set.h"
#include "export/workbook/test_records.h"
#include "tables/qh_table.h"
#include "tables/table_image.h"
#include "tables/test_folder.h"
#include "tools/command_test_support.h"

namespace qht {
namespace {

namespace fs = std::filesystem;

// Each test gets a fresh "qhtable" test folder and runs the built binary through the shell.
class QhtableTest : public testing::Test {
 protected:
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  // `environment` is put before the command, as "LC_ALL=C".
  Outcome Run(const std::vector<std::string>& args, const std::string& input = "",
              const std::string& environment = "") const {
    // stdin is always written, even when empty, and redirected from that file, so the tool never
    // waits on a terminal.
    WriteAll(dir_ / "stdin", input);
    // An environment such as "LC_ALL=C" goes in front of the command as a shell assignment that
    // holds for that run only.
    std::string command = environment + " " + ShellQuoted(QHTABLE_PATH);
    for (const std::string& arg : args) command.append(" ").append(ShellQuoted(arg));
    command.append(" <").append(ShellQuoted(Path("stdin")));
    command.append(" >").append(ShellQuoted(Path("stdout")));
    command.append(" 2>").append(ShellQuoted(Path("stderr")));
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadAll(dir_ / "stdout"), ReadAll(dir_ / "stderr")};
  }

  // A contacts-like table holding `lines`, made through the tool itself.
  std::string MakeTable(const std::string& name, const std::string& lines) const {
    const std::string path = Path(name);
    // EXPECT rather than ASSERT, because gtest's ASSERT works only in functions returning void. A
    // failure is still reported, and the path is returned anyway.
    EXPECT_EQ(Run({"create", path, "Nev:Text:50", "Irsz:SmallStr:8", "Azon:Integer", "Megjegyzes:Memo"}).status, 0);
    const Outcome appended = Run({"append", path}, lines);
    EXPECT_EQ(appended.status, 0) << appended.err;
    return path;
  }

  TestFolder folder_{"qhtable"};
  // Members start in the order they are declared, so folder_ exists before dir_ refers to its
  // path.
  const fs::path& dir_ = folder_.path();
};

const std::string kHeader = "Nev\tIrsz\tAzon\tMegjegyzes\n";
// Values are UTF-8 in the dump escapes. "\\n" becomes a newline in the memo, "\\\\" one stored
// backslash, and "\\t" a tab; the second record has an empty memo.
const std::string kContacts =
    "Kovács Éva\t1011\t7\tElső sor\\nmásodik sor\n"
    "Őszi Ödön\t1052\t3\t\n"
    "Tűzoltó Ágnes\t6720\t12\tC:\\\\Adat\\tfül\n";

TEST_F(QhtableTest, CreateAppendDumpGivesTheRecordsBack) {
  const std::string path = MakeTable("c.qh", kContacts);
  const Outcome dump = Run({"dump", path});
  EXPECT_EQ(dump.status, 0) << dump.err;
  EXPECT_EQ(dump.out, kHeader + kContacts);
  EXPECT_EQ(dump.err, "");
  // á and É must be stored as the Windows-1250 bytes E1 and C9, not as UTF-8.
  EXPECT_NE(ReadAll(path).find("Kov\xE1" "cs \xC9va"), std::string::npos) << "the file holds Windows-1250 bytes";
}

TEST_F(QhtableTest, EveryTypeSurvivesTheRoundTrip) {
  const std::string path = Path("all.qh");
  ASSERT_EQ(Run({"create", path, "a:SmallInt", "b:Integer", "c:Boolean", "d:Double", "e:Currency", "f:Date", "g:Time",
                 "h:DateTime", "i:AutoInc", "j:SmallStr:5", "k:String:40", "l:BLOB", "m:Memo", "n:FmtMemo",
                 "o:Graphic"})
                .status,
            0);
  // One record sets every type and one holds zeros and empties. AutoInc is given 0 both times, as
  // ParseRecords requires.
  const std::string records =
      "-3\t70000\tTrue\t0.1\t1234.56\t2024-03-15\t13:45:07.089\t2024-03-15 13:45:07.089\t0\tűrő\tÁrvíztűrő\t00ff\tx\\ty"
      "\t7b7d\t474946\n"
      "0\t0\tFalse\t0\t0\t\t00:00:00.000\t\t0\t\t\t\t\t\t\n";
  ASSERT_EQ(Run({"append", path}, records).status, 0);
  const Outcome dump = Run({"dump", path});
  // The dump must give back exactly the appended lines under the header.
  EXPECT_EQ(dump.out, "a\tb\tc\td\te\tf\tg\th\ti\tj\tk\tl\tm\tn\to\n" + records);
}

TEST_F(QhtableTest, InfoListsFieldsAndNotes) {
  // The field section of a new image is put under a head that carries one notes text. "N\xE9v" and
  // the notes are Windows-1250 bytes, which info must print as UTF-8.
  const std::string section = NewTableImage({{"N\xE9v", TFieldType::ftString, 50},
                                             {"Irsz", TFieldType::ftString, 8},
                                             {"Megjegyzes", TFieldType::ftMemo, 0}})
                                  ->substr(17);
  std::string image = ImageHead(section, 3, "T\xE1rgy: ok");
  FinishImageHead(image.data(), 0, static_cast<std::uint32_t>(image.size()));
  WriteAll(Path("n.qh"), image);
  const Outcome info = Run({"info", Path("n.qh")});
  EXPECT_EQ(info.status, 0);
  EXPECT_EQ(info.out, "records: 0\nfields: 3\nNév\tString\t50\nIrsz\tSmallStr\t8\nMegjegyzes\tMemo\t0\nnotes: Tárgy: ok\n");
}

TEST_F(QhtableTest, CheckTellsAGoodFileFromADamagedOne) {
  const std::string path = MakeTable("c.qh", kContacts);
  EXPECT_EQ(Run({"check", path}).out, "ok 3\n");

  std::string bytes = ReadAll(path);
  // Dropping the last three bytes damages the third record.
  WriteAll(Path("cut.qh"), bytes.substr(0, bytes.size() - 3));
  const Outcome cut = Run({"check", Path("cut.qh")});
  EXPECT_EQ(cut.status, 1);
  EXPECT_EQ(cut.out, "");
  // check does not open partially, so damage exits 1 with nothing on stdout.
  EXPECT_EQ(cut.err, "Error opening table: Unexpected end of buffer\n");

  const Outcome missing = Run({"check", Path("none.qh")});
  EXPECT_EQ(missing.status, 1);
  // A missing file is named by the path as it was given.
  EXPECT_EQ(missing.err, "Error opening file " + Path("none.qh") + "\n");
}

TEST_F(QhtableTest, DumpOfADamagedFileWarnsAndShowsWhatItCouldRead) {
  const std::string bytes = ReadAll(MakeTable("c.qh", kContacts));
  WriteAll(Path("cut.qh"), bytes.substr(0, bytes.size() - 3));
  const Outcome dump = Run({"dump", Path("cut.qh")});
  EXPECT_EQ(dump.status, 0);
  EXPECT_EQ(dump.err, "warning: " + Path("cut.qh") +
                          " is damaged; the 2 records before the damage were read: Unexpected end of buffer\n");
  // A partial open for reading makes no .serult copy.
  EXPECT_FALSE(fs::exists(Path("cut.qh.serult"))) << "reading writes nothing";
  EXPECT_EQ(dump.out, kHeader + "Kovács Éva\t1011\t7\tElső sor\\nmásodik sor\nŐszi Ödön\t1052\t3\t\n");
}

TEST_F(QhtableTest, DumpFollowsTheOrderOptions) {
  // Each line's Azon is a single digit, so the names lambda below can read it as one character.
  const std::string path = MakeTable("o.qh", "cékla\t\t1\t\nBanán\t\t2\t\nalma\t\t3\t\n");
  const auto names = [&](const std::vector<std::string>& options) {
    std::vector<std::string> args = {"dump", path};
    args.insert(args.end(), options.begin(), options.end());
    std::string azon;
    std::istringstream lines(Run(args).out);
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line)) azon += line.substr(line.rfind('\t', line.size() - 2) + 1, 1);
    return azon;
  };
  EXPECT_EQ(names({}), "123");
  // Case-sensitive order puts "Banán" before "alma", while --ci puts "alma" first. The last case
  // names the field "nev" and it is still found.
  EXPECT_EQ(names({"--order", "Nev"}), "231");
  EXPECT_EQ(names({"--order", "Nev", "--ci"}), "321");
  EXPECT_EQ(names({"--order", "nev", "--ci", "--desc"}), "123");
}

TEST_F(QhtableTest, CaseInsensitiveOrderIsHungarianAlsoWhereTheLocaleNamesNoLanguage) {
  const std::string path = MakeTable("o.qh", "Zoltán\t\t1\t\nCsaba\t\t2\t\nalma\t\t3\t\nCzakó\t\t4\t\nÁbel\t\t5\t\n");
  // Á sorts with A, and Cs is a letter after C, so Czakó comes before Csaba. The same order must
  // hold under C, POSIX, C.UTF-8, empty settings and hu_HU.
  const std::string hungarian_order = kHeader + "Ábel\t\t5\t\nalma\t\t3\t\nCzakó\t\t4\t\nCsaba\t\t2\t\nZoltán\t\t1\t\n";
  for (const char* environment : {"LC_ALL=C", "LC_ALL=POSIX", "LC_ALL=C.UTF-8", "LC_ALL= LANG=", "LC_ALL=hu_HU.UTF-8"}) {
    const Outcome dump = Run({"dump", path, "--order", "Nev", "--ci"}, "", environment);
    EXPECT_EQ(dump.out, hungarian_order) << environment;
  }
}

TEST_F(QhtableTest, FindPrintsTheRecordAndItsPlaceInTheView) {
  const std::string path = MakeTable("c.qh", kContacts);
  // In Nev order the records are Kovács, Tűzoltó, Őszi. A partial, case-insensitive "ŐSZ" finds
  // the third.
  const Outcome quick = Run({"find", path, "Nev", "ŐSZ", "--partial", "--ci", "--order", "Nev"});
  EXPECT_EQ(quick.status, 0);
  EXPECT_EQ(quick.out, "3\tŐszi Ödön\t1052\t3\t\n") << "Ő sorts after every unaccented letter";

  const Outcome by_key = Run({"find", path, "Azon", "12", "--order", "Azon"});
  EXPECT_EQ(by_key.status, 0);
  EXPECT_EQ(by_key.out, "3\tTűzoltó Ágnes\t6720\t12\tC:\\\\Adat\\tfül\n");

  // Two fields, two values; the match is record 1 in file order.
  const Outcome two_keys = Run({"find", path, "Irsz;Azon", "1011", "7"});
  EXPECT_EQ(two_keys.out.substr(0, 2), "1\t");

  // "ősz" is neither a whole name nor matched without --ci, and no Azon is 5. Both exit 1 with
  // nothing printed.
  for (const auto& args : std::vector<std::vector<std::string>>{{"find", path, "Nev", "ősz"},
                                                                {"find", path, "Azon", "5", "--order", "Azon"}}) {
    const Outcome missing = Run(args);
    EXPECT_EQ(missing.status, 1) << args[3];
    EXPECT_EQ(missing.out, "");
  }
}

TEST_F(QhtableTest, TextsWindows1250CannotHoldAreRefused) {
  const std::string path = MakeTable("c.qh", kContacts);
  const std::string before = ReadAll(path);
  const Outcome appended = Run({"append", path}, "Kovács Éva\t1011\t7\t\nЖуков\t\t8\t\n");
  EXPECT_EQ(appended.status, 1);
  EXPECT_NE(appended.err.find("line 2, field 'Nev'"), std::string::npos) << appended.err;
  EXPECT_NE(appended.err.find("Windows-1250"), std::string::npos) << appended.err;
  EXPECT_EQ(ReadAll(path), before) << "nothing is appended when one line is wrong";

  EXPECT_EQ(Run({"find", path, "Nev", "Жуков"}).status, 1);
  // A field name Windows-1250 cannot hold stops create before any file is made.
  EXPECT_EQ(Run({"create", Path("x.qh"), "Név€:Integer", "Жук:Integer"}).status, 1);
  EXPECT_FALSE(fs::exists(Path("x.qh")));
}

TEST_F(QhtableTest, AppendRefusesWrongLinesAndDamagedFiles) {
  const std::string path = MakeTable("c.qh", kContacts);
  const Outcome short_line = Run({"append", path}, "Kiss Anna\t1011\n");
  EXPECT_EQ(short_line.status, 1);
  // The message counts the values found against the table's fields.
  EXPECT_EQ(short_line.err, "line 1: 2 values, but the table has 4 fields\n");

  const std::string bytes = ReadAll(path);
  WriteAll(Path("cut.qh"), bytes.substr(0, bytes.size() - 3));
  // Without --partial a damaged file is not opened for appending, and its bytes stay as they were.
  EXPECT_EQ(Run({"append", Path("cut.qh")}, "Kiss Anna\t\t9\t\n").status, 1);
  EXPECT_EQ(ReadAll(Path("cut.qh")), bytes.substr(0, bytes.size() - 3)) << "the damaged records are kept";
}

TEST_F(QhtableTest, AppendingToADamagedFileKeepsItsOriginalFirst) {
  const std::string bytes = ReadAll(MakeTable("c.qh", kContacts));
  const std::string damaged = bytes.substr(0, bytes.size() - 3);
  WriteAll(Path("cut.qh"), damaged);
  // An existing .serult is kept, so the copy of the damaged original goes to .serult.2.
  WriteAll(Path("cut.qh.serult"), "an earlier copy");
  const Outcome appended = Run({"append", Path("cut.qh"), "--partial"}, "Kiss Anna\t\t9\t\n");
  EXPECT_EQ(appended.status, 0);
  EXPECT_EQ(appended.err, "warning: " + Path("cut.qh") +
                              " is damaged; the 2 records before the damage were read: Unexpected end of buffer\n"
                              "the damaged original of " + Path("cut.qh") + " is kept as " + Path("cut.qh.serult.2") +
                              "\n");
  EXPECT_EQ(ReadAll(Path("cut.qh.serult.2")), damaged);
  EXPECT_EQ(ReadAll(Path("cut.qh.serult")), "an earlier copy");
  // Two records read before the damage plus one appended make three.
  EXPECT_EQ(Run({"check", Path("cut.qh")}).out, "ok 3\n");
}

TEST_F(QhtableTest, EngineMessagesReachTheTerminalInUtf8) {
  const std::string path = MakeTable("c.qh", kContacts);
  const Outcome dump = Run({"dump", path, "--order", "Kód"});
  EXPECT_EQ(dump.status, 1);
  // The engine names the field in Windows-1250, and it must reach the terminal as UTF-8.
  EXPECT_EQ(dump.err, "Field 'Kód' not found\n") << "a field name comes in Windows-1250";
  const Outcome missing = Run({"check", Path("日本.qh")});
  // A path Windows-1250 cannot hold still shows as given, since ToTerminal copies the path
  // unchanged.
  EXPECT_EQ(missing.err, "Error opening file " + Path("日本.qh") + "\n") << "a path comes as it was given";
}

TEST_F(QhtableTest, FieldNamesInMessagesAreWindows1250AndShowAZeroByte) {
  const struct {
    std::string stored_name, shown_name;
  } cases[] = {{"\xC3\xA1", "Ăˇ"}, {std::string("K\0d", 3), "K\\0d"}};
  for (const auto& c : cases) {
    std::string image = ImageHead("XXX." + c.stored_name + " i\x12\x14", 1, "");
    image += "\x09";
    FinishImageHead(image.data(), 1, static_cast<std::uint32_t>(image.size()));
    WriteAll(Path("n.qh"), image);
    EXPECT_EQ(Run({"check", Path("n.qh")}).err,
              "Error opening table: Field '" + c.shown_name + "' has wrong length 9 in record 1\n");
    EXPECT_EQ(Run({"info", Path("n.qh")}).err, "warning: " + Path("n.qh") +
                                                   " is damaged; the 0 records before the damage were read: Field '" +
                                                   c.shown_name + "' has wrong length 9 in record 1\n");
  }
}

TEST_F(QhtableTest, DumpShowsAStoredTextLongerThanItsFieldAndSaysSo) {
  std::string image = ImageHead("XXX.Nev s5\x12\x14", 1, "");
  image += std::string("\x04\x0A\x00\x00\x00", 5) + "abcdefghij";
  FinishImageHead(image.data(), 1, static_cast<std::uint32_t>(image.size()));
  WriteAll(Path("h.qh"), image);
  const Outcome dump = Run({"dump", Path("h.qh")});
  // The dump shows all ten stored characters, while the warning names the field's size of 5.
  EXPECT_EQ(dump.out, "Nev\nabcdefghij\n");
  EXPECT_EQ(dump.err, "warning: record 1, field 'Nev' stores 10 characters, more than its size 5\n");
}

TEST_F(QhtableTest, CreateNeverReplacesAFile) {
  const std::string path = MakeTable("c.qh", kContacts);
  const Outcome again = Run({"create", path, "Nev:Text:50"});
  // create refuses an existing file, and the records in it stay readable.
  EXPECT_EQ(again.status, 1);
  EXPECT_EQ(Run({"check", path}).out, "ok 3\n");
}

TEST_F(QhtableTest, CreateChoosesTheTextTypeBySize) {
  const std::string path = Path("t.qh");
  ASSERT_EQ(Run({"create", path, "Rovid:Text:35", "Hosszu:Text:36", "Kod:SmallStr:0"}).status, 0);
  // Text becomes SmallStr up to 35 and String from 36, and a SmallStr of size 0 is allowed.
  EXPECT_EQ(Run({"info", path}).out, "records: 0\nfields: 3\nRovid\tSmallStr\t35\nHosszu\tString\t36\nKod\tSmallStr\t0\n");
}

TEST_F(QhtableTest, WrongUsageExitsWithTwoAndTheUsage) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"bogus"},
      {"dump"},
      {"dump", "a.qh", "b.qh"},
      {"dump", "a.qh", "--partial"},
      {"dump", "a.qh", "--order"},
      {"create", Path("n.qh")},
      {"create", Path("n.qh"), "Nev"},
      {"create", Path("n.qh"), "Nev:Nope"},
      {"create", Path("n.qh"), "Nev:Text"},
      {"create", Path("n.qh"), "Nev:SmallStr:36"},
      {"create", Path("n.qh"), "Nev:String:20"},
      {"create", Path("n.qh"), "Azon:Integer:4"},
      {"find", "a.qh", "Nev"},
      {"find", "a.qh", "Nev;Irsz", "x"},
  };
  // Each case must exit 2, print the usage on stderr and write nothing to stdout.
  for (const auto& args : cases) {
    const Outcome outcome = Run(args);
    EXPECT_EQ(outcome.status, 2) << testing::PrintToString(args);
    EXPECT_NE(outcome.err.find("usage:"), std::string::npos) << testing::PrintToString(args);
    EXPECT_EQ(outcome.out, "");
  }
  // None of the wrong create commands may leave a file.
  EXPECT_FALSE(fs::exists(Path("n.qh")));
}

TEST_F(QhtableTest, XlsWritesTheTableAsAWorksheetOverOut) {
  const std::string path = MakeTable("c.qh", kContacts);
  WriteAll(dir_ / "c.xls", "an older workbook");
  // c.xls already exists and must be replaced.
  const Outcome xls = Run({"xls", path, Path("c.xls")});
  EXPECT_EQ(xls.status, 0) << xls.err;
  const std::vector<BiffCell> cells = CellsOf(ReadBiffRecords(ReadAll(dir_ / "c.xls")));
  // Four columns over a header row and three records make sixteen cells, row by row. So cells[4]
  // starts the first record and cells[6] is its Azon as a number.
  ASSERT_EQ(cells.size(), 4u * 4u);
  EXPECT_EQ(cells[3].text, "Megjegyzes");
  EXPECT_EQ(cells[4].text, "Kov\xE1" "cs \xC9va");
  EXPECT_TRUE(cells[6].number);
  EXPECT_EQ(cells[6].value, 7);
  // The memo's newline arrives as a real newline, in Windows-1250 bytes.
  EXPECT_EQ(cells[7].text, "Els\xF5 sor\nm\xE1sodik sor");
}

TEST_F(QhtableTest, XlsxWritesAWorkbookOverOut) {
  const std::string path = MakeTable("c.qh", kContacts);
  WriteAll(dir_ / "c.xlsx", "an older workbook");
  const Outcome xlsx = Run({"xlsx", path, Path("c.xlsx")});
  EXPECT_EQ(xlsx.status, 0) << xlsx.err;
  // An XLSX workbook is a zip archive, which starts with the "PK\x03\x04" signature.
  EXPECT_TRUE(ReadAll(dir_ / "c.xlsx").starts_with("PK\x03\x04"));
}

TEST_F(QhtableTest, WorkbooksNameAnOutThatCannotBeMade) {
  const std::string path = MakeTable("c.qh", kContacts);
  for (const std::string command : {"xls", "xlsx"}) {
    // The folder "no folder" does not exist, so OUT cannot be made, and the error must name it.
    const std::string out = Path("no folder/c." + command);
    const Outcome workbook = Run({command, path, out});
    EXPECT_EQ(workbook.status, 1) << command;
    EXPECT_NE(workbook.err.find(out), std::string::npos) << workbook.err;
  }
}

// A set whose attachment table names a contact that is not there, and whose
// photo folder holds a picture no row names; the reminder file is missing.
TEST_F(QhtableTest, CheckSetTellsWhereTheSetDisagreesAndRepairSetsTheOrphansAside) {
  const std::string database = Path("Ugyfelek.qh");
  // Writes a table with the fields of its role; each row sets one integer field.
  const auto make = [](const std::string& path, TableRole role, const std::vector<std::pair<std::string, int>>& rows) {
    TQhTable t;
    t.FieldDefs = FieldDefinitions(TableFields(role));
    t.Open();
    for (const auto& [field, number] : rows) {
      t.Append();
      t.FieldByName(field).SetAsInteger(number);
      t.Post();
    }
    t.SaveToFile(path);
  };
  make(database, TableRole::Contacts, {{"Azon", 1}});
  make(Path("Ugyfelek_Foto.qh"), TableRole::Photos, {});
  // The row for contact 5 names a contact that is not there.
  make(Path("Ugyfelek_Csat.qh"), TableRole::Attachments, {{"Azon", 1}, {"Azon", 5}});
  fs::create_directories(dir_ / "Ugyfelek_Fotok");
  // 5.jpg is a picture that no photo row names.
  WriteAll(dir_ / "Ugyfelek_Fotok" / "5.jpg", "JFIF");
  const std::string attachments_before = ReadAll(Path("Ugyfelek_Csat.qh"));

  const Outcome check = Run({"check-set", database});
  EXPECT_EQ(check.status, 1);
  EXPECT_EQ(check.out, "A(z) Ugyfelek_Csat.qh file 1 sora nem létező névjegyhez tartozik (azonosító: 5).\n"
                       "A(z) " + Path("Ugyfelek_Fotok/5.jpg") + " kép egyik névjegyhez sem tartozik.\n");
  // The missing reminder file is only a warning on stderr; the exit status comes from the two
  // findings.
  EXPECT_EQ(check.err, "warning: " + Path("Ugyfelek_Pim.qh") + ": missing\n");
  EXPECT_EQ(ReadAll(Path("Ugyfelek_Csat.qh")), attachments_before) << "a check writes nothing";

  const Outcome repair = Run({"check-set", database, "--repair"});
  EXPECT_EQ(repair.status, 0) << repair.err;
  // The repair prints the findings, then what it moved, then "ok" from the second check.
  EXPECT_EQ(repair.out, check.out + "A(z) Ugyfelek_Csat.qh file 1 árva sora átkerült ide: " +
                            Path("Ugyfelek_Csat_arva.qh") + "\n1 névjegy nélküli kép átkerült ide: " +
                            Path("Ugyfelek_Fotok_arva/") + "\nok\n");
  EXPECT_EQ(ReadAll(dir_ / "Ugyfelek_Fotok_arva" / "5.jpg"), "JFIF");
  const Outcome aside = Run({"dump", Path("Ugyfelek_Csat_arva.qh")});
  // The moved row keeps Azon 5 in a table with the attachment fields.
  EXPECT_EQ(aside.out, "Azon\tFileName\tFileDir\n5\t\t\n");

  // After the repair the set agrees, so a plain check exits 0.
  const Outcome again = Run({"check-set", database});
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(again.out, "ok\n");
}

}  // namespace
}  // namespace qht
