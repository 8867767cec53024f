/*
 * Builds a folder of real tables, links, a FIFO, damaged and foreign files, then checks
 * LandsOnTable on each. The contacts table and the attachments table come from the open set. The
 * name-day table belongs to no set. Every case is checked against the same set list, from
 * DatabaseSetFiles of the contacts table.
 */
#include "app/output_guard.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "app/database_set.h"
#include "tables/qh_table.h"
#include "tables/test_folder.h"

namespace qht {
namespace {

namespace fs = std::filesystem;

// Writes an open table with the fields of `role` and `records` empty records.
void MakeTable(const std::string& path, TableRole role, int records) {
  TQhTable table;
  table.FieldDefs = FieldDefinitions(TableFields(role));
  table.Open();
  for (int i = 0; i < records; ++i) table.AppendRecord({});
  table.SaveToFile(path);
}

TEST(OutputGuardTest, AnOutputMayNotLandOnATableByAnyNameButMayGoElsewhere) {
  TestFolder folder("qht_output_guard");
  const std::string db = folder.Path("Ugyfelek.qh");
  MakeTable(db, TableRole::Contacts, 3);
  MakeTable(folder.Path("Ugyfelek_Csat.qh"), TableRole::Attachments, 0);
  MakeTable(folder.Path("nn.qh"), TableRole::NameDays, 2);
  // A symbolic link and a hard link both name the contacts table under non-table extensions.
  fs::create_symlink(db, folder.Path("link.vcf"));
  fs::create_hard_link(db, folder.Path("hard.csv"));
  fs::create_directory(folder.Path("sub"));
  ASSERT_EQ(::mkfifo(folder.Path("pipe").c_str(), 0600), 0);  // no writer: opening it must not wait
  // A damaged table is still one: only its head is whole.
  const std::string table_bytes = ReadAll(db);
  // Cutting 5 bytes off the end still leaves a table. The 17-byte head alone at 442 does not.
  WriteAll(folder.Path("cut.xls"), table_bytes.substr(0, table_bytes.size() - 5));
  WriteAll(folder.Path("head_only.pdf"), table_bytes.substr(0, 17));
  WriteAll(folder.Path("old.vcf"), "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Kiss Anna\r\nEND:VCARD\r\n");
  WriteAll(folder.Path("empty.csv"), "");

  const std::vector<std::string> set = DatabaseSetFiles(db);
  const struct {
    std::string out;
    bool lands;
  } cases[] = {
      {db, true},
      {folder.Path("sub/../Ugyfelek.qh"), true},
      {folder.Path("link.vcf"), true},
      {folder.Path("hard.csv"), true},
      {folder.Path("Ugyfelek_Csat.qh"), true},
      {folder.Path("Ugyfelek_Pim.qh"), true},  // missing, but the set's own name
      {folder.Path("nn.qh"), true},             // a table of no open set
      {folder.Path("cut.xls"), true},
      {folder.Path("head_only.pdf"), false},
      {folder.Path("old.vcf"), false},
      {folder.Path("empty.csv"), false},
      {folder.Path("new.xlsx"), false},
      {folder.Path("sub"), false},
      {folder.Path("pipe"), false},
  };
  // Each failing case is reported with its path.
  for (const auto& c : cases) EXPECT_EQ(LandsOnTable(*FileSystem::Default(), c.out, set), c.lands) << c.out;
}

}  // namespace
}  // namespace qht
