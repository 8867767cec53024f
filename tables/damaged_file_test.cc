// A table opened in part from a damaged file: what it tells, and that the
// file's original bytes survive its first save.
#include "tables/damaged_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "tables/qh_table.h"
#include "tables/test_folder.h"

namespace qht {
namespace {

namespace fs = std::filesystem;

// Each test works in its own folder. warnings_ gathers every load warning that a table opened
// through OpenPartially reports.
class DamagedFileTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  // A file of `count` contacts named "Nev1" … whose last `cut` bytes are missing.
  std::string MakeDamaged(int count, std::size_t cut, const std::string& name = "t.qh") {
    // A fresh table with an integer field and a 50-character text field, saved whole before its
    // tail is cut off.
    TQhTable maker;
    maker.FieldDefs = {{"Azon", TFieldType::ftInteger, 0}, {"Nev", TFieldType::ftString, 50}};
    maker.Open();
    for (int i = 1; i <= count; ++i) maker.AppendRecord({std::to_string(i), "Nev" + std::to_string(i)});
    maker.SaveToFile(Path(name));
    const std::string bytes = ReadAll(Path(name));
    // Rewrites the file without its last `cut` bytes; a cut of 0 leaves it whole.
    WriteAll(Path(name), bytes.substr(0, bytes.size() - cut));
    return bytes.substr(0, bytes.size() - cut);
  }

  // A partial opening loads the records before the damage instead of failing, and each warning it
  // gives is appended to warnings_.
  void OpenPartially(TQhTable& t, const std::string& name = "t.qh") {
    t.PartialOpen = true;
    t.OnLoadWarning = [this](TQhTable&, const std::string& warning) { warnings_.push_back(warning); };
    t.SetTableName(Path(name));
    t.Open();
  }

  void AddContact(TQhTable& t, const std::string& name) {
    t.Append();
    t.FieldByName("Nev").SetAsString(name);
    // Saves under the table's own path, so the first save of a damaged table is the one that must
    // make its copy.
    t.PostAndSave(t.FilePath());
  }

  TestFolder folder_{"qht_damage_test"};
  // A reference into folder_, which is declared first and so is built before this member is bound.
  const fs::path& dir_ = folder_.path();
  std::vector<std::string> warnings_;
};

// Five records with three bytes cut leave the fifth one broken, so four are read. The copy's name
// is fixed already at opening.
TEST_F(DamagedFileTest, TheTableTellsWhichFileHowManyRecordsAndWhereTheOriginalWillBeKept) {
  MakeDamaged(5, 3);
  TQhTable t("T1");
  OpenPartially(t);
  EXPECT_EQ(warnings_, std::vector<std::string>{"Unexpected end of buffer"});
  const std::optional<TQhDamage> damage = t.Damage();
  ASSERT_TRUE(damage);
  EXPECT_EQ(damage->file, Path("t.qh"));
  EXPECT_EQ(damage->records_read, 4);
  EXPECT_EQ(damage->message, "Unexpected end of buffer");
  EXPECT_EQ(damage->original_copy, Path("t.qh.serult"));
  EXPECT_FALSE(damage->original_kept);
  EXPECT_FALSE(fs::exists(Path("t.qh.serult"))) << "opening writes nothing";

  // A whole file reports no damage at all.
  TQhTable whole;
  MakeDamaged(2, 0, "whole.qh");
  OpenPartially(whole, "whole.qh");
  EXPECT_FALSE(whole.Damage());
}

TEST_F(DamagedFileTest, TheFirstWriteKeepsTheOriginalBytesWhateverNameTheFileIsSavedUnder) {
  // The link target is relative, so link.qh points at t.qh in the same folder.
  fs::create_symlink("t.qh", dir_ / "link.qh");
  const std::vector<std::pair<const char*, std::function<std::string()>>> names = {
      {"the table's own name", [&] { return Path("t.qh"); }},
      {"a name with a dot folder", [&] { return (dir_ / "." / "t.qh").string(); }},
      {"a link to the file", [&] { return Path("link.qh"); }},
  };
  // Each round rebuilds the damaged file and removes the previous copy, so every save name starts
  // from the same state.
  for (const auto& [what, name] : names) {
    const std::string original = MakeDamaged(5, 3);
    fs::remove(Path("t.qh.serult"));
    TQhTable t("T1");
    OpenPartially(t);
    t.Append();
    t.FieldByName("Nev").SetAsString("Uj");
    t.PostAndSave(name());
    // The copy holds the damaged bytes as they were before the save, not the rewritten file.
    EXPECT_EQ(ReadAll(Path("t.qh.serult")), original) << what;
    EXPECT_TRUE(t.Damage()->original_kept) << what;

    t.Edit();
    t.FieldByName("Nev").SetAsString("Ujabb");
    t.PostAndSave(name());
    // A second save finds the copy already kept and writes no further one.
    EXPECT_EQ(ReadAll(Path("t.qh.serult")), original) << what << ": the copy is made once";
    EXPECT_FALSE(fs::exists(Path("t.qh.serult.2"))) << what;

    TQhTable reread;
    reread.SetTableName(Path("t.qh"));
    reread.Open();
    // The four records read plus the one appended make five; the broken fifth record is gone from
    // t.qh.
    EXPECT_EQ(reread.RecordCount(), 5) << what << ": the four records read and the new one";
  }
}

// The first name is taken before opening, so .2 is predicted. Then .2 is taken before the save, so
// the copy lands at .3 and neither earlier file is touched.
TEST_F(DamagedFileTest, AnEarlierCopyIsNeverReplaced) {
  const std::string original = MakeDamaged(5, 3);
  WriteAll(Path("t.qh.serult"), "an earlier damage");
  TQhTable t("T1");
  OpenPartially(t);
  EXPECT_EQ(t.Damage()->original_copy, Path("t.qh.serult.2"));
  WriteAll(Path("t.qh.serult.2"), "taken since the opening");

  AddContact(t, "Uj");
  EXPECT_EQ(t.Damage()->original_copy, Path("t.qh.serult.3"));
  EXPECT_EQ(ReadAll(Path("t.qh.serult.3")), original);
  EXPECT_EQ(ReadAll(Path("t.qh.serult")), "an earlier damage");
  EXPECT_EQ(ReadAll(Path("t.qh.serult.2")), "taken since the opening");
}

// Refuses to make the copy of a damaged file.
class NoCopyFileSystem : public FileSystemWrapper {
 public:
  // Wraps the default file system and fails to create any path that contains ".serult".
  NoCopyFileSystem() : FileSystemWrapper(*FileSystem::Default()) {}
  FsStatus NewExclusiveFile(const std::string& path, const std::string& like,
                            std::unique_ptr<WritableFile>* file) override {
    if (path.find(".serult") != std::string::npos) return FsStatus::Failure("Cannot create file", path, "Disk full");
    return FileSystemWrapper::NewExclusiveFile(path, like, file);
  }
};

TEST_F(DamagedFileTest, WhenTheOriginalCannotBeKeptTheSaveFailsAndTheFileStaysAsItWas) {
  const std::string original = MakeDamaged(5, 3);
  TQhTable t("T1");
  OpenPartially(t);
  NoCopyFileSystem no_copy;
  t.Files = &no_copy;
  t.Append();
  t.FieldByName("Nev").SetAsString("Uj");
  try {
    t.PostAndSave(Path("t.qh"));
    // Reached only if the save did not throw.
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(std::string(e.what()), "T1: Cannot save file " + Path("t.qh") +
                                         ": its damaged original cannot be kept: Cannot create file " +
                                         Path("t.qh.serult") + ": Disk full");
  }
  // The refused copy stops the save before the damaged file is written over, and the new record
  // stays pending in insert state.
  EXPECT_EQ(ReadAll(Path("t.qh")), original);
  EXPECT_FALSE(t.Damage()->original_kept);
  EXPECT_EQ(t.State(), TDataSetState::dsInsert);
}

// The callback checks that the table is already open and loaded when it is warned. A refresh
// finding the same damage stays quiet, a reopening warns again, and a refresh finding different
// damage warns.
TEST_F(DamagedFileTest, TheWarningComesOncePerOpeningWhenTheTableIsReady) {
  MakeDamaged(5, 3);
  TQhTable t("T1");
  t.PartialOpen = true;
  t.OnLoadWarning = [&](TQhTable& table, const std::string& warning) {
    warnings_.push_back(warning);
    EXPECT_TRUE(table.Active());
    EXPECT_EQ(table.RecordCount(), table.Damage()->records_read);
    EXPECT_EQ(table.TextAt(0, 1), "Nev1");
  };
  t.SetTableName(Path("t.qh"));
  t.Open();
  EXPECT_EQ(warnings_.size(), 1u);
  t.Refresh();
  t.Refresh();
  EXPECT_EQ(warnings_.size(), 1u) << "a refresh finding the same damage says nothing";
  t.Close();
  t.Open();
  EXPECT_EQ(warnings_.size(), 2u);

  // With 14-byte records, cutting 20 bytes loses the fifth record and six bytes of the fourth, so
  // three records are read.
  MakeDamaged(5, 20);  // damaged elsewhere since
  t.Refresh();
  EXPECT_EQ(warnings_.size(), 3u);
  EXPECT_EQ(t.Damage()->records_read, 3);

  t.Edit();
  // Saving writes all held records into a whole file, so the next refresh finds no damage.
  t.PostAndSave(t.FilePath());
  t.Refresh();
  EXPECT_FALSE(t.Damage()) << "the file written is whole";
}

// A broken first record leaves the table empty. Every action below must either work or throw
// EDatabaseError.
TEST_F(DamagedFileTest, ATableWithNoRecordReadTakesNewOnesAndNeverLeaksALibraryError) {
  std::string bytes = MakeDamaged(2, 0);
  bytes[bytes.size() - 28] = 9;  // the Azon length byte of the first of two 14-byte records
  WriteAll(Path("t.qh"), bytes);
  TQhTable t("T1");
  OpenPartially(t);
  ASSERT_EQ(t.RecordCount(), 0);
  EXPECT_EQ(warnings_, std::vector<std::string>{"Field 'Azon' has wrong length 9 in record 1"});

  const std::vector<std::pair<const char*, std::function<void()>>> actions = {
      {"read the empty view",
       [&] {
         EXPECT_EQ(t.TextAt(0, 1), "");
         EXPECT_EQ(t.ValueAt(3, 0), "");
       }},
      {"walk",
       [&] {
         t.First();
         t.Last();
         t.Next();
         t.Prior();
       }},
      {"field by position", [&] { t.Fields(1).AsString(); }},
      {"field beyond the last", [&] { t.Fields(2); }},
      {"search",
       [&] {
         t.Locate("Nev", "x", loCaseInsensitive | loPartialKey);
         t.Locate("Azon", "1", 0);
       }},
      {"edit an empty table",
       [&] {
         t.Edit();
         t.FieldByName("Nev").SetAsString("Elso");
         t.Post();
       }},
      {"append and save", [&] { AddContact(t, "Masodik"); }},
      {"insert and cancel",
       [&] {
         t.Insert();
         t.Cancel();
       }},
      {"delete",
       [&] {
         t.First();
         t.DeleteAndSave(t.FilePath());
       }},
      {"refresh", [&] { t.Refresh(); }},
      {"delete the last",
       [&] {
         t.First();
         t.DeleteAndSave(t.FilePath());
         t.Delete();
       }},
  };
  // Each action runs even when an earlier one threw, so one failure does not hide the others.
  for (const auto& [what, action] : actions) {
    try {
      action();
    } catch (const EDatabaseError&) {
      // The engine's own errors may come; nothing else may.
    } catch (const std::exception& e) {
      ADD_FAILURE() << what << ": " << e.what();
    }
  }
  // The "append and save" step copied the file as it was opened, altered length byte included.
  EXPECT_EQ(ReadAll(Path("t.qh.serult")), bytes);
}

}  // namespace
}  // namespace qht
