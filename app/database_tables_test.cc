/*
 * Checks how DatabaseTables opens the contacts table and the side files named after it (the base
 * path plus "_Foto.qh", "_Csat.qh" or "_Pim.qh"), what it reports for side files it cannot use,
 * and how the mode and current contact follow T1. Each test first writes its files with Make into
 * a fresh TestFolder. It then opens them through one DatabaseTables and checks which tables ended
 * up in use.
 */
#include "app/database_tables.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tables/test_folder.h"

namespace qht {
namespace {

namespace fs = std::filesystem;

class DatabaseTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The base path has no extension; each test appends ".qh" for the contacts file or a suffix
    // for a side file.
    base_ = (dir_ / "Ugyfelek").string();
  }

  // Opens a table that has field definitions but no file, so it starts empty, then adds `records`
  // blank records and saves it to `path`.
  static void Make(const std::string& path, const std::vector<SchemaField>& fields, int records = 0) {
    TQhTable t;
    t.FieldDefs = FieldDefinitions(fields);
    t.Open();
    for (int i = 0; i < records; ++i) t.AppendRecord({});
    t.SaveToFile(path);
  }

  TestFolder folder_{"qht_dbtables"};
  // A reference into folder_, so it must be declared after folder_: members are initialised in
  // declaration order.
  const fs::path& dir_ = folder_.path();
  std::string base_;
};

// Only the contacts and attachments files exist, so the two absent side files are reported in the
// order photos, reminders, while attachments still opens.
TEST_F(DatabaseTablesTest, MissingSideFilesAreReportedInOrderAndLeftOutOfUse) {
  Make(base_ + ".qh", TableFields(TableRole::Contacts), 2);
  Make(base_ + "_Csat.qh", TableFields(TableRole::Attachments));
  DatabaseTables tables;
  tables.OpenContacts(base_ + ".qh", "Nev");
  EXPECT_EQ(tables.T1.RecordCount(), 2);
  EXPECT_EQ(tables.OpenSideTables(base_),
            (std::vector<DatabaseTables::SideFileProblem>{{base_ + "_Foto.qh", ""}, {base_ + "_Pim.qh", ""}}));
  EXPECT_FALSE(tables.PhotosInUse());
  EXPECT_TRUE(tables.AttachmentsInUse());
  EXPECT_FALSE(tables.RemindersInUse());
  // A side table left out of use keeps the table name "-" instead of a path.
  EXPECT_EQ(tables.K1.TableName(), "-");
  EXPECT_EQ(tables.C1.IndexFieldNames(), "Azon");
}

// Each side file fails differently: photos is valid, attachments holds no table, and reminders has
// the contacts' fields, so it lacks NAZON.
TEST_F(DatabaseTablesTest, AnUnreadableSideFileIsReportedAndLeftOutOfUseWhileTheOthersOpen) {
  Make(base_ + "_Foto.qh", TableFields(TableRole::Photos));
  std::ofstream(base_ + "_Csat.qh", std::ios::binary) << "no table at all";
  Make(base_ + "_Pim.qh", TableFields(TableRole::Contacts));  // a reminder table lacks its fields
  DatabaseTables tables;
  const auto problems = tables.OpenSideTables(base_);
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[0].path, base_ + "_Csat.qh");
  // Only the prefix is checked, since the wording for content that is not a table comes from the
  // engine; rfind at position 0 tests for a prefix.
  EXPECT_EQ(problems[0].error.rfind("C1: ", 0), 0u) << problems[0].error;
  EXPECT_EQ(problems[1].path, base_ + "_Pim.qh");
  EXPECT_EQ(problems[1].error, "P1: Field 'NAZON' not found");
  EXPECT_TRUE(tables.PhotosInUse());
  EXPECT_FALSE(tables.AttachmentsInUse());
  EXPECT_FALSE(tables.RemindersInUse());
  EXPECT_EQ(tables.C1.TableName(), "-");
  EXPECT_EQ(tables.P1.TableName(), "-");
}

// The file has the import source's fields, so OpenContacts throws for the missing Azon and leaves
// T1 closed, while the same file still opens in T2 as an import source.
TEST_F(DatabaseTablesTest, AContactsFileWithoutAzonIsRefusedButServesAsImportSource) {
  Make(base_ + ".qh", TableFields(TableRole::ImportSource), 1);
  DatabaseTables tables;
  try {
    tables.OpenContacts(base_ + ".qh", "Nev");
    // Reached only when OpenContacts did not throw.
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_STREQ(e.what(), "T1: Field 'Azon' not found");
  }
  EXPECT_FALSE(tables.T1.Active());
  EXPECT_NO_THROW(DatabaseTables::OpenInRole(tables.T2, base_ + ".qh", TableRole::ImportSource));
}

TEST_F(DatabaseTablesTest, NameDaysOpenOnlyWhenTheirFileExists) {
  DatabaseTables tables;
  // The folder is given with its trailing slash.
  const std::string folder = dir_.string() + "/";
  // No name-day file exists yet, so nothing opens.
  EXPECT_FALSE(tables.OpenNameDays(folder));
  Make(NameDayTablePath(folder), TableFields(TableRole::NameDays), 1);
  EXPECT_TRUE(tables.OpenNameDays(folder));
  // A full file opens whole, not partially.
  EXPECT_FALSE(tables.NN1.PartialOpen);
}

// The mode and the current contact come from the contacts table alone; a
// contact being added has no number anything may be tied to yet.
TEST_F(DatabaseTablesTest, ModeAndCurrentContactFollowTheContactsTable) {
  Make(base_ + ".qh", TableFields(TableRole::Contacts));
  DatabaseTables tables;
  // With no contacts table open, there is no current contact and the result is 0.
  EXPECT_EQ(tables.CurrentContactAzon(), 0);
  tables.OpenContacts(base_ + ".qh", "Nev");
  EXPECT_EQ(tables.CurrentContactAzon(), 0);
  tables.T1.Append();
  // The number is set while adding, but it must not be reported as current until the record is
  // posted.
  tables.T1.FieldByName("Azon").SetAsInteger(7);
  EXPECT_EQ(tables.Mode(), ContactMode::kAdding);
  EXPECT_EQ(tables.CurrentContactAzon(), 0);
  tables.T1.Post();
  EXPECT_EQ(tables.Mode(), ContactMode::kBrowsing);
  // Posting turns the typed number into the current contact and returns the table to browsing.
  EXPECT_EQ(tables.CurrentContactAzon(), 7);
  tables.T1.Edit();
  EXPECT_EQ(tables.Mode(), ContactMode::kChanging);
  EXPECT_EQ(tables.CurrentContactAzon(), 7);
}

}  // namespace
}  // namespace qht
