// A power cut at any moment of an action that writes several tables of a
// database set: each action runs in a child process that ends, with no
// clean-up, at the k-th step that changes the disk, for every k; the set
// left behind is then opened and checked as the program would find it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "app/database_tables.h"
#include "app/set_consistency.h"
#include "app/set_rows_for_tests.h"
#include "app/settings.h"
#include "exchange/register_import.h"
#include "printing/label_work_tables.h"
#include "tables/cutting_file_system.h"
#include "tables/db_error.h"
#include "tables/test_folder.h"

namespace qht {
namespace {

namespace fs = std::filesystem;

// The disk of these tests: a process ended at a step keeps what it wrote in
// the system's cache, so syncing, which is slow on a busy disk, adds nothing.
// The steps still count, and the cuts fall on them.
class UnsyncedFileSystem final : public FileSystemWrapper {
 public:
  UnsyncedFileSystem() : FileSystemWrapper(*FileSystem::Default()) {}
  FsStatus NewExclusiveFile(const std::string& path, const std::string& like,
                            std::unique_ptr<WritableFile>* file) override {
    std::unique_ptr<WritableFile> inner;
    FsStatus status = FileSystemWrapper::NewExclusiveFile(path, like, &inner);
    if (status.ok()) *file = std::make_unique<File>(std::move(inner));
    return status;
  }
  FsStatus SyncFolder(const std::string&) override { return FsStatus::Ok(); }

 private:
  class File final : public WritableFile {
   public:
    explicit File(std::unique_ptr<WritableFile> inner) : inner_(std::move(inner)) {}
    FsStatus Append(std::string_view data) override { return inner_->Append(data); }
    FsStatus WriteAt(std::uint64_t offset, std::string_view data) override { return inner_->WriteAt(offset, data); }
    FsStatus Sync() override { return FsStatus::Ok(); }
    FsStatus Close() override { return inner_->Close(); }

   private:
    std::unique_ptr<WritableFile> inner_;
  };
};

UnsyncedFileSystem& Disk() {
  static UnsyncedFileSystem disk;
  return disk;
}

// The set the actions work on, in `folder`, with the program's own files beside it.
struct Paths {
  explicit Paths(std::string folder) : folder(std::move(folder)) {}
  std::string folder;  // ends with '/'
  std::string Database() const { return folder + "Ugyfelek.qh"; }
  std::string Other() const { return folder + "Masik.qh"; }  // the set a new database is written over
  std::string OldFile() const { return folder + "regi.qh"; }
};

void MakeSet(const std::string& database, const std::vector<Row>& contacts, const std::vector<Row>& photos,
             const std::vector<Row>& attachments, const std::vector<Row>& reminders) {
  const std::string base = BasePath(database);
  WriteRows(database, TableRole::Contacts, contacts);
  WriteRows(PhotoTablePath(base), TableRole::Photos, photos);
  WriteRows(AttachmentTablePath(base), TableRole::Attachments, attachments);
  WriteRows(ReminderTablePath(base), TableRole::Reminders, reminders);
}

// Three contacts, two with a photo, attachments and reminders (one of no
// contact); a second set to be written over; a file of the previous generation.
void MakeStartingFiles(const Paths& paths) {
  const std::string pictures = PhotoFolder(BasePath(paths.Database()));
  fs::create_directories(pictures);
  WriteAll(pictures + "1.jpg", "JFIF 1");
  WriteAll(pictures + "2.jpg", "JFIF 2");
  WriteAll(paths.folder + "uj.jpg", "JFIF uj");
  MakeSet(paths.Database(),
          {{{"Nev", "Kovács Béla"}, {"Azon", "1"}}, {{"Nev", "Nagy Péter"}, {"Azon", "2"}},
           {{"Nev", "Kiss Anna"}, {"Azon", "3"}}},
          {{{"Azonosito", "1"}, {"Foto", pictures + "1.jpg"}}, {{"Azonosito", "2"}, {"Foto", pictures + "2.jpg"}}},
          {{{"Azon", "1"}, {"FileName", "a.pdf"}}, {{"Azon", "2"}, {"FileName", "b.pdf"}},
           {{"Azon", "1"}, {"FileName", "c.pdf"}}},
          {{{"AZON", "1"}, {"NAZON", "1"}, {"NEV", "CETLI_1"}}, {{"AZON", "2"}, {"NAZON", "0"}, {"NEV", "CETLI_2"}},
           {{"AZON", "3"}, {"NAZON", "2"}, {"NEV", "CETLI_3"}}});
  MakeSet(paths.Other(), {{{"Nev", "Idegen Ilona"}, {"Azon", "1"}}}, {{{"Azonosito", "1"}, {"Foto", pictures + "1.jpg"}}},
          {{{"Azon", "1"}, {"FileName", "i.pdf"}}}, {{{"AZON", "1"}, {"NAZON", "1"}, {"NEV", "CETLI_1"}}});
  WriteRows(paths.OldFile(), TableRole::ImportSource,
       {{{"Nev", "Régi Rezső"}}, {{"Nev", "Régi Rozália"}}, {{"Nev", "Régi Róbert"}}});
}

// The tables an action works on, every one reading and writing through `files`.
struct OpenSet {
  OpenSet(const Paths& paths, FileSystem& files) : paths(paths) {
    for (TQhTable* table : {&tables.T1, &tables.K1, &tables.C1, &tables.P1, &tables.T2, &NyTemp, &Temp})
      table->Files = &files;
    tables.OpenContacts(paths.Database(), "Nev");
    tables.OpenSideTables(BasePath(paths.Database()));
  }
  const Paths& paths;
  DatabaseTables tables;
  TQhTable NyTemp{"NyTemp"}, Temp{"Temp"};
};

void AppendRow(TQhTable& table, const Row& row) {
  table.Append();
  for (const auto& [field, value] : row) table.FieldByName(field).SetAsString(*Utf8ToCp1250(value));
  table.Post();
  table.SaveToFile(table.FilePath());
}

void DeleteContact(OpenSet& set) {
  ASSERT_TRUE(set.tables.T1.Locate("Azon", "1", 0));
  ASSERT_FALSE(set.tables.DeleteCurrentContact(set.paths.Database()));
}

// As the register adds a contact and its photo, attachment and reminder windows then add theirs.
void AddContact(OpenSet& set) {
  TQhTable& t1 = set.tables.T1;
  const std::string azon = std::to_string(HighestAzonNamed(set.tables) + 1);
  t1.Append();
  t1.FieldByName("Azon").SetAsString(azon);
  t1.FieldByName("Nev").SetAsString(*Utf8ToCp1250("Új Ember"));
  t1.PostAndSave(set.paths.Database());
  AppendRow(set.tables.K1, {{"Azonosito", azon}, {"Foto", set.paths.folder + "uj.jpg"}});
  AppendRow(set.tables.C1, {{"Azon", azon}, {"FileName", "uj.pdf"}});
  AppendRow(set.tables.P1, {{"AZON", "4"}, {"NAZON", azon}, {"NEV", "CETLI_4"}});
}

void ChangeContact(OpenSet& set) {
  TQhTable& t1 = set.tables.T1;
  ASSERT_TRUE(t1.Locate("Azon", "2", 0));
  t1.Edit();
  t1.FieldByName("Helyseg").SetAsString("Szeged");
  t1.PostAndSave(set.paths.Database());
}

// As File › Import (QHT 1.x) does when told to empty the register first: the
// side tables are emptied and written, then the contacts copied, numbered and written.
void ImportPreviousGeneration(OpenSet& set) {
  DatabaseTables& tables = set.tables;
  DatabaseTables::OpenInRole(tables.T2, set.paths.OldFile(), TableRole::ImportSource);
  tables.T1.EmptyTable();
  for (TQhTable* side : {&tables.P1, &tables.K1, &tables.C1}) {
    side->EmptyTable();
    side->SaveToFile(side->FilePath());
  }
  int azon = HighestAzonNamed(tables) + 1;
  const int copied = tables.T1.CopyFromTable(tables.T2, TQhCopyMode::cmAppend);
  for (int i = 1; i <= copied; ++i) {
    tables.T1.SetRecNo(i);
    tables.T1.Edit();
    tables.T1.FieldByName("Azon").SetAsInteger(azon++);
    tables.T1.Post();
  }
  tables.T1.SaveToFile(set.paths.Database());
}

AddressCard Card(const std::string& name, bool with_photo) {
  AddressCard card;
  card.nev = name;
  if (with_photo) card.photo = CardPhoto{"JFIF " + name, "image/jpeg"};
  return card;
}

void ImportVCards(OpenSet& set, FileSystem& files) {
  DatabaseTables& tables = set.tables;
  const std::string base = BasePath(set.paths.Database());
  ContactImport import({tables.T1, set.paths.Database(), &tables.K1, PhotoFolder(base), HighestAzonNamed(tables)}, files);
  for (const AddressCard& card : {Card("Fodor Ágnes", true), Card("Vass Ödön", false), Card("Lengyel Éva", true)})
    import.Add(card);
  ASSERT_FALSE(import.Finish().failure);
}

// As the label window builds its selection and runs a print of the marked labels.
void PrintLabels(OpenSet& set) {
  const std::string selection_path = LabelSelectionTablePath(set.paths.folder);
  const std::string print_path = LabelPrintTablePath(set.paths.folder);
  BuildSelectionList(set.NyTemp, selection_path, set.tables.T1, Settings{}.label_rows, 2);
  OpenWorkTable(set.Temp, print_path, LabelPrintFields());
  set.Temp.EmptyTable();
  set.Temp.SaveToFile(print_path);
  AppendBlankLabels(set.Temp, 2);
  AppendMarkedLabels(set.NyTemp, set.Temp);
  set.Temp.SaveToFile(print_path);
  set.Temp.EmptyTable();
  set.Temp.SaveToFile(print_path);
}

void NewSetOverAnother(OpenSet& set) { set.tables.MakeNewSet(set.paths.Other()); }

struct Action {
  const char* name;
  std::function<void(OpenSet&, FileSystem&)> run;
};

void PrintTo(const Action& action, std::ostream* out) { *out << action.name; }

// The contacts of a set as lines of their values, in the order of their numbers.
std::vector<std::string> Contacts(const std::string& database) {
  TQhTable t1;
  t1.SetTableName(database);
  t1.Open();
  std::vector<std::string> lines;
  for (int row = 0; row < t1.RecordCount(); ++row) {
    std::string line;
    for (int field = 0; field < t1.FieldCount(); ++field) line += t1.TextAt(row, field) + "|";
    lines.push_back(line);
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

// What a set must be after a cut: every table opens whole; the contacts are
// as before the action or as after it; no row names a contact that is not
// there, no number is given twice and no photo row lacks its picture; every
// table can be written again.
void ExpectSetWhole(const std::string& database, const std::vector<std::vector<std::string>>& allowed) {
  SCOPED_TRACE(database);
  DatabaseTables tables;
  for (TQhTable* table : {&tables.T1, &tables.K1, &tables.C1, &tables.P1}) {
    table->PartialOpen = false;
    table->Files = &Disk();
  }
  ASSERT_NO_THROW(tables.OpenContacts(database, "Nev"));
  EXPECT_EQ(tables.OpenSideTables(BasePath(database)), std::vector<DatabaseTables::SideFileProblem>{});
  EXPECT_NE(std::find(allowed.begin(), allowed.end(), Contacts(database)), allowed.end())
      << "the contacts are neither as before nor as after the action";

  const SetProblems problems = CheckSet(tables, database, *FileSystem::Default());
  SetProblems harmful = problems;
  harmful.pictures_without_row.clear();  // a picture written before its row was: nothing names it
  EXPECT_TRUE(harmful.Empty()) << ::testing::PrintToString(DescribeSetProblems(problems));

  for (TQhTable* table : {&tables.T1, &tables.K1, &tables.C1, &tables.P1})
    EXPECT_NO_THROW(table->SaveToFile(table->FilePath())) << table->FilePath();
}

void ExpectWorkTablesWhole(const Paths& paths) {
  for (const std::string& path : {LabelSelectionTablePath(paths.folder), LabelPrintTablePath(paths.folder)}) {
    if (!fs::exists(path)) continue;
    TQhTable work;
    work.Files = &Disk();
    work.SetTableName(path);
    EXPECT_NO_THROW(work.Open()) << path;
    EXPECT_NO_THROW(work.SaveToFile(path)) << path;
  }
}

void CopyFolder(const fs::path& from, const fs::path& to) {
  fs::remove_all(to);
  fs::copy(from, to, fs::copy_options::recursive);
}

// Runs `action` on the set in `paths.folder` in a child ended at step `cut`; its exit status.
int RunCutAt(const Action& action, const Paths& paths, int cut) {
  const pid_t child = ::fork();
  if (child == 0) {
    CuttingFileSystem cutting(cut, Disk());
    try {
      OpenSet set(paths, cutting);
      action.run(set, cutting);
    } catch (...) {
      ::_exit(1);
    }
    ::_exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class SetCrashTest : public ::testing::TestWithParam<Action> {
 protected:
  // The files are made where the actions find them, since rows name pictures
  // by their paths, and kept aside as the start of every run.
  void SetUp() override {
    fs::create_directories(work_);
    MakeStartingFiles(paths_);
    CopyFolder(work_, start_);
  }

  ~SetCrashTest() override { fs::remove_all(folder_); }

  const fs::path folder_ = fs::temp_directory_path() / ("qht_set_crash_" + std::to_string(::getpid()) + "_" +
                                                        GetParam().name);
  const fs::path start_ = folder_ / "start";
  const fs::path work_ = folder_ / "work";
  const Paths paths_{work_.string() + "/"};
};

TEST_P(SetCrashTest, ACutAtAnyStepLeavesEverySetWholeAndConsistent) {
  const Action& action = GetParam();
  CopyFolder(start_, work_);
  const std::vector<std::string> before = Contacts(paths_.Database());
  const std::vector<std::string> other_before = Contacts(paths_.Other());
  int steps = 0;
  {
    CuttingFileSystem counting(0, Disk());
    OpenSet set(paths_, counting);
    action.run(set, counting);
    ASSERT_FALSE(HasFailure());
    steps = static_cast<int>(counting.Steps().size());
  }
  ASSERT_GT(steps, 0);
  const std::vector<std::string> after = Contacts(paths_.Database());
  const std::vector<std::string> other_after = Contacts(paths_.Other());

  for (int cut = 1; cut <= steps; ++cut) {
    SCOPED_TRACE("cut at step " + std::to_string(cut) + " of " + std::to_string(steps));
    CopyFolder(start_, work_);
    ASSERT_EQ(RunCutAt(action, paths_, cut), CuttingFileSystem::kCutExitCode);
    ExpectSetWhole(paths_.Database(), {before, after});
    ExpectSetWhole(paths_.Other(), {other_before, other_after});
    ExpectWorkTablesWhole(paths_);
    if (HasFailure()) return;  // one cut's story is enough to read
  }
}

const Action kActions[] = {
    {"DeleteContact", [](OpenSet& set, FileSystem&) { DeleteContact(set); }},
    {"AddContact", [](OpenSet& set, FileSystem&) { AddContact(set); }},
    {"ChangeContact", [](OpenSet& set, FileSystem&) { ChangeContact(set); }},
    {"ImportPreviousGeneration", [](OpenSet& set, FileSystem&) { ImportPreviousGeneration(set); }},
    {"ImportVCardsWithPhotos", ImportVCards},
    {"PrintLabels", [](OpenSet& set, FileSystem&) { PrintLabels(set); }},
    {"NewSetOverAnother", [](OpenSet& set, FileSystem&) { NewSetOverAnother(set); }},
};

INSTANTIATE_TEST_SUITE_P(Actions, SetCrashTest, ::testing::ValuesIn(kActions),
                         [](const ::testing::TestParamInfo<Action>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qht
