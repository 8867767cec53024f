// Runs the generator of the program's table files into a folder of its own and
// reads what it wrote back through the engine.
#include "app/data/delivered_data.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/database_set.h"
#include "tables/cp1250.h"
#include "tables/qh_table.h"

namespace qht {
namespace {

namespace fs = std::filesystem;
using FileFields = std::vector<std::pair<std::string, TQhFieldType>>;

// Dereferences without checking, so only texts that fit Windows-1250 may be passed here.
std::string Cp1250(std::string_view utf8) { return *Utf8ToCp1250(utf8); }

std::string ReadText(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Each test runs in a process of its own, several at once: the names carry the process.
fs::path TempPath(const std::string& name) {
  return fs::path(testing::TempDir()) / ("delivered_data_" + std::to_string(::getpid()) + "_" + name);
}

fs::path NewFolder(const std::string& name) {
  const fs::path folder = TempPath(name);
  // Removes what an earlier run with the same process id left, so each test starts with an empty
  // folder.
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

std::string Quoted(const std::string& text) {
  // Single quotes make the shell take a path with spaces as one argument.
  std::string quoted(1, '\'');
  quoted += text;
  quoted += '\'';
  return quoted;
}

struct RunResult {
  int exit_code;
  std::string message;
};

RunResult RunGenerator(const fs::path& output, const fs::path& tsv) {
  const fs::path message_file = TempPath("message.txt");
  std::string command = Quoted(QHT_MAKE_DELIVERED_DATA);
  command += ' ';
  command += Quoted(output.string());
  command += ' ';
  command += Quoted(tsv.string());
  // Standard error goes to a file, so the test can search the generator's message.
  command += " 2>";
  command += Quoted(message_file.string());
  const int status = std::system(command.c_str());
  // WEXITSTATUS takes the exit code from the wait status that system returns; for example, exit(1)
  // gives 1.
  return {WEXITSTATUS(status), ReadText(message_file)};
}

void OpenFile(TQhTable& table, const fs::path& path) {
  table.SetTableName(path.string());
  table.SetLoadMode(TQhLoadMode::lmFile);
  table.Open();
}

FileFields FieldsOf(TQhTable& table) {
  FileFields fields;
  // Name and engine type pairs, the shape CheckExpectedFields takes.
  for (int i = 0; i < table.FieldCount(); ++i)
    fields.emplace_back(table.Fields(i).FieldName(), table.Fields(i).EngineType());
  return fields;
}

// The file's fields are exactly the listed ones, in order, with their sizes.
void ExpectExactly(TQhTable& table, const std::vector<SchemaField>& schema_fields) {
  ASSERT_EQ(table.FieldCount(), static_cast<int>(schema_fields.size())) << table.TableName();
  for (std::size_t i = 0; i < schema_fields.size(); ++i) {
    TField& field = table.Fields(static_cast<int>(i));
    EXPECT_EQ(field.FieldName(), schema_fields[i].name);
    EXPECT_EQ(field.EngineType(), schema_fields[i].type) << schema_fields[i].name;
    // Only text fields have their size compared; other types are checked by name and type alone.
    if (IsTextType(schema_fields[i].type)) {
      EXPECT_EQ(field.Size(), schema_fields[i].size) << schema_fields[i].name;
    }
  }
}

class DeliveredDataTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Runs the generator once for the whole suite; every test reads the same output folder, and
    // TearDownTestSuite removes it.
    folder_ = new fs::path(NewFolder("made"));
    const RunResult run = RunGenerator(*folder_, QHT_NEVNAPOK_TSV);
    // On failure, the generator's standard error is shown with the exit code.
    ASSERT_EQ(run.exit_code, 0) << run.message;
  }
  static void TearDownTestSuite() {
    fs::remove_all(*folder_);
    delete folder_;
  }
  static fs::path File(const std::string& name) { return *folder_ / name; }

  static fs::path* folder_;
};

fs::path* DeliveredDataTest::folder_ = nullptr;

TEST_F(DeliveredDataTest, DefaultDatabaseHoldsOnlyTheSampleContact) {
  TQhTable contacts("T1");
  OpenFile(contacts, File("Qht_zox.qh"));
  EXPECT_EQ(CheckExpectedFields(TableRole::Contacts, FieldsOf(contacts)), std::nullopt);
  // Besides the program's own field check, ExpectExactly also holds the count, order and text
  // sizes to the schema.
  ExpectExactly(contacts, TableFields(TableRole::Contacts));

  ASSERT_EQ(contacts.RecordCount(), 1);
  contacts.First();
  EXPECT_EQ(contacts.FieldByName("Nev").AsString(), "Minta Elek");
  EXPECT_EQ(contacts.FieldByName("Azon").AsInteger(), 1);
  EXPECT_EQ(contacts.FieldByName("Helyseg").AsString(), "Budapest");
  // The remark is stored in Windows-1250, so the searched word is converted before find.
  EXPECT_NE(contacts.FieldByName("Megjegyzes").AsString().find(Cp1250("törölheti")), std::string::npos);
}

TEST_F(DeliveredDataTest, SideFilesAreEmptyWithTheirFields) {
  const struct {
    const char* file;
    TableRole role;
  } cases[] = {
      {"Qht_zox_Foto.qh", TableRole::Photos},
      {"Qht_zox_Csat.qh", TableRole::Attachments},
      {"Qht_zox_Pim.qh", TableRole::Reminders},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    TQhTable table;
    OpenFile(table, File(c.file));
    EXPECT_EQ(CheckExpectedFields(c.role, FieldsOf(table)), std::nullopt);
    ExpectExactly(table, TableFields(c.role));
    EXPECT_EQ(table.RecordCount(), 0);
  }
}

TEST_F(DeliveredDataTest, NameDayTableFindsEveryDayByMonthAndDay) {
  TQhTable name_days("NN1");
  OpenFile(name_days, File("nn.qh"));
  EXPECT_EQ(CheckExpectedFields(TableRole::NameDays, FieldsOf(name_days)), std::nullopt);
  // One record for each day of a leap year.
  EXPECT_EQ(name_days.RecordCount(), 366);

  const struct {
    const char* month;
    const char* day;
    const char* names;  // UTF-8
  } days[] = {
      {"1", "1", "Fruzsina"},           {"2", "29", "Elemér"},       {"3", "15", "Kristóf"},
      {"7", "1", "Tihamér, Annamária"}, {"12", "31", "Szilveszter"},
  };
  for (const auto& d : days) {
    SCOPED_TRACE(std::string(d.month) + "." + d.day + ".");
    // Locate takes the key field names joined by ';' and one value per field; 2.29. is among the
    // cases because the table covers a leap year.
    ASSERT_TRUE(name_days.Locate("Honap;Nap", std::vector<std::string>{d.month, d.day}, 0));
    EXPECT_EQ(name_days.FieldByName("Honap").AsInteger(), std::stoi(d.month));
    EXPECT_EQ(name_days.FieldByName("Nap").AsInteger(), std::stoi(d.day));
    EXPECT_EQ(name_days.FieldByName("Nevnap").AsString(), Cp1250(d.names));
  }
  // A day that does not exist in any year is not found.
  EXPECT_FALSE(name_days.Locate("Honap;Nap", std::vector<std::string>{"2", "30"}, 0));
}

TEST_F(DeliveredDataTest, LabelWorkTablesAreEmptyWithTheirLineFields) {
  TQhTable selection("NyTemp");
  OpenFile(selection, File("NyTemp.qh"));
  ExpectExactly(selection, LabelSelectionFields());
  EXPECT_EQ(selection.RecordCount(), 0);

  TQhTable print("Temp");
  OpenFile(print, File("Temp.qh"));
  ExpectExactly(print, LabelPrintFields());
  EXPECT_EQ(print.RecordCount(), 0);

  // A line may join the whole remark to another field: it comes back whole from the file.
  const std::string long_line = std::string(50, 'x') + "  " + std::string(3000, 'y');
  // The first line field holds the long text and the second a space; the remaining three are null.
  print.AppendRecord({long_line, " ", std::nullopt, std::nullopt, std::nullopt});
  print.SaveToFile(File("Temp_long.qh").string());
  TQhTable reread("Temp");
  OpenFile(reread, File("Temp_long.qh"));
  EXPECT_EQ(reread.FieldByName("sor1").AsString(), long_line);
}

// The real source table with one line replaced (or removed when `replacement` is empty).
std::string SourceWithLine(const std::string& line, const std::string& replacement) {
  // A leading line break lets the first line be found by the same whole-line search; substr(1)
  // removes it again.
  std::string tsv(1, '\n');
  tsv += ReadText(QHT_NEVNAPOK_TSV);
  // Searching with a line break on both sides keeps a line from matching inside a longer one.
  const std::size_t at = tsv.find("\n" + line + "\n");
  if (at == std::string::npos) throw std::logic_error("no such line: " + line);
  // Replaces the line together with its line break, so an empty replacement removes the row
  // completely.
  tsv.replace(at + 1, line.size() + 1, replacement.empty() ? "" : replacement + "\n");
  return tsv.substr(1);
}

TEST(NameDaySourceTest, ReadsTheDeliveredSourceWithWindows1250Names) {
  const std::vector<NameDay> days = ParseNameDays(ReadText(QHT_NEVNAPOK_TSV));
  ASSERT_EQ(days.size(), 366u);
  EXPECT_EQ(days[0].names, "Fruzsina");
  // The second row's name holds an accented letter, so the expected value is in Windows-1250 form.
  EXPECT_EQ(days[1].names, Cp1250("Ábel"));
}

TEST(NameDaySourceTest, RefusesASourceThatDoesNotGiveEveryDayOnce) {
  const struct {
    const char* what;
    std::string tsv;
    const char* message;
  } cases[] = {
      {"name outside the code page", SourceWithLine("3\t15\tKristóf", "3\t15\tКристоф"), "line 76: the names cannot"},
      {"no such day", SourceWithLine("3\t15\tKristóf", "2\t30\tKristóf"), "line 76: no such day: 2.30."},
      {"month 13", SourceWithLine("3\t15\tKristóf", "13\t1\tKristóf"), "line 76: no such day"},
      {"not a number", SourceWithLine("3\t15\tKristóf", "3\t15x\tKristóf"), "line 76: no such day"},
      {"two fields", SourceWithLine("3\t15\tKristóf", "3\t15"), "line 76: expected month, day and names"},
      {"no names", SourceWithLine("3\t15\tKristóf", "3\t15\t"), "line 76: no names"},
      {"names too long", SourceWithLine("3\t15\tKristóf", "3\t15\t" + std::string(101, 'a')),
       "line 76: the names are longer"},
      {"a day twice", SourceWithLine("3\t15\tKristóf", "3\t14\tKristóf"), "line 76: the day 3.14. again"},
      {"a day missing", SourceWithLine("3\t15\tKristóf", ""), "366 rows, found 365"},
      {"no header", SourceWithLine("honap\tnap\tnevnap", ""), "line 1: expected the header"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      ParseNameDays(c.tsv);
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& error) {
      // Only runtime_error is caught here; any other exception escapes and fails the test.
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
}

TEST(NameDaySourceTest, AcceptsWindowsLineBreaks) {
  std::string tsv;
  // Puts a carriage return before every line feed, so the source has Windows line breaks
  // throughout.
  for (char c : ReadText(QHT_NEVNAPOK_TSV)) {
    if (c == '\n') tsv += '\r';
    tsv += c;
  }
  const std::vector<NameDay> days = ParseNameDays(tsv);
  ASSERT_EQ(days.size(), 366u);
  EXPECT_EQ(days.back().names, "Szilveszter");
}

TEST(MakeDeliveredDataTest, BadSourceFailsLoudlyAndWritesNothing) {
  const fs::path folder = NewFolder("bad_source");
  const fs::path tsv = folder / "nevnapok.tsv";
  // The broken source is written into the output folder itself, so the checks below look in the
  // same place the tables would go.
  std::ofstream(tsv, std::ios::binary) << SourceWithLine("3\t15\tKristóf", "3\t15\tКристоф");

  const RunResult run = RunGenerator(folder, tsv);
  EXPECT_NE(run.exit_code, 0);
  EXPECT_NE(run.message.find("Windows-1250"), std::string::npos) << run.message;
  EXPECT_NE(run.message.find("line 76"), std::string::npos) << run.message;
  // Neither the name-day table nor the default database may exist, so parsing has to fail before
  // any table is written.
  EXPECT_FALSE(fs::exists(folder / "nn.qh"));
  EXPECT_FALSE(fs::exists(folder / "Qht_zox.qh"));
  fs::remove_all(folder);
}

TEST(MakeDeliveredDataTest, MissingOutputFolderFailsLoudly) {
  // The folder name carries no process id, so it is removed first to make sure it is missing.
  const fs::path folder = fs::path(testing::TempDir()) / "delivered_data_no_such_folder";
  fs::remove_all(folder);
  const RunResult run = RunGenerator(folder, QHT_NEVNAPOK_TSV);
  EXPECT_NE(run.exit_code, 0);
  // The message has to name the folder that could not be written.
  EXPECT_NE(run.message.find(folder.string()), std::string::npos) << run.message;
}

TEST(MakeDeliveredDataTest, MissingSourceFailsLoudly) {
  const fs::path folder = NewFolder("no_source");
  const RunResult run = RunGenerator(folder, folder / "missing.tsv");
  EXPECT_NE(run.exit_code, 0);
  // The message has to name the missing source file.
  EXPECT_NE(run.message.find("missing.tsv"), std::string::npos) << run.message;
  fs::remove_all(folder);
}

}  // namespace
}  // namespace qht
