/*
 * Tests how a table's notes block is read from a file image and kept on save. Each test builds an
 * image by hand with ImageHead and FinishImageHead, then opens it through a table on a stream or
 * through LoadImage directly. The last test also saves to a temporary file and reloads it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tables/qh_table.h"

namespace qht {
namespace {

std::string ImageWithNotes(const std::string& notes) {
  // NewTableImage's output begins with the 17-byte header, so substr(17) leaves only the field
  // section for a new head that carries the notes.
  const std::string empty = *NewTableImage({{"Nev", TFieldType::ftString, 50}});
  const std::string section = empty.substr(17);
  std::string image = ImageHead(section, 1, notes);
  // Writes the total length and a record count of zero into the head.
  FinishImageHead(image.data(), 0, static_cast<std::uint32_t>(image.size()));
  return image;
}

TEST(StoredNotesTest, ReadsTheNotesOfTheLoadedFile) {
  std::istringstream stream(ImageWithNotes("Jegyzet a t\xE1" "bl\xE1" "r\xF3l"));
  TQhTable table;
  table.SetLoadMode(TQhLoadMode::lmStream);
  table.SetLoadStream(&stream);
  // StoredNotes has nothing to read until Open has loaded an image.
  EXPECT_EQ(table.StoredNotes(), "") << "no store yet";
  table.Open();
  EXPECT_EQ(table.StoredNotes(), "Jegyzet a t\xE1" "bl\xE1" "r\xF3l");
  EXPECT_EQ(table.Notes, "") << "the object's own notes stay apart";
}

TEST(StoredNotesTest, EmptyWithoutANotesBlock) {
  TQhTable table;
  table.FieldDefs = {{"Nev", TFieldType::ftString, 50}};
  table.Open();
  EXPECT_EQ(table.StoredNotes(), "");
}

TEST(StoredNotesTest, ATableWithoutRecordsKeepsNotesShorterThanARecord) {
  std::vector<FieldDefinition> six_fields;
  for (const char* name : {"A", "B", "C", "D", "E", "F"}) six_fields.push_back({name, TFieldType::ftInteger, 0});
  const std::string section = NewTableImage(six_fields)->substr(17);
  // LoadImage reads a whole notes block even where a record's six length bytes could not fit after
  // the section.
  std::string image = ImageHead(section, 6, "ab");  // a block of 5 bytes where a record takes at least 6
  FinishImageHead(image.data(), 0, static_cast<std::uint32_t>(image.size()));
  const LoadOutcome loaded = LoadImage(image, false);
  ASSERT_TRUE(loaded.image) << loaded.message;
  EXPECT_EQ(loaded.image->notes, "ab");
  EXPECT_TRUE(loaded.image->records.empty());

  // NotesBlockAt then rejects the block, and because the five bytes left are fewer than the six
  // fields, LoadImage leaves the tail alone instead of failing with corruption.
  image[image.size() - 4] = '\x7F';  // a length past the end: no notes block, and too short for a record
  const LoadOutcome broken = LoadImage(image, false);
  ASSERT_TRUE(broken.image) << broken.message;
  EXPECT_EQ(broken.image->notes, "");
}

// Only a foreign file has a SmallStr this long: the type letter "e" reads as a
// SmallStr of 46, so a value of 42 characters has the length byte "*".
TEST(StoredNotesTest, AFirstRecordThatBeginsLikeNotesStaysARecordWhenSaved) {
  const std::string value(42, 'x');
  const std::string record = "*" + value;
  // The record begins with '*', so ImageHead puts an empty notes block in front of it; "\x12\x14"
  // ends the only descriptor and the section.
  std::string image = ImageHead("XXX.Hosszu e\x12\x14", 1, "", record) + record;
  FinishImageHead(image.data(), 1, static_cast<std::uint32_t>(image.size()));
  std::istringstream stream(image);
  TQhTable table;
  table.SetLoadMode(TQhLoadMode::lmStream);
  table.SetLoadStream(&stream);
  table.Open();
  ASSERT_EQ(table.RecordCount(), 1);
  EXPECT_EQ(table.Fields(0).AsString(), value);

  const std::string path = (std::filesystem::path(testing::TempDir()) / "notes_mark.qh").string();
  // The save must write that empty block again, or the reload would take the record for notes.
  table.SaveToFile(path);
  std::ifstream in(path, std::ios::binary);
  const std::string saved((std::istreambuf_iterator<char>(in)), {});
  const LoadOutcome again = LoadImage(saved, false);
  ASSERT_TRUE(again.image) << again.message;
  ASSERT_EQ(again.image->records.size(), 1u);
  EXPECT_EQ(FieldValue(again.image->fields, again.image->records[0], 0), value);
  EXPECT_EQ(again.image->notes, "");
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace qht
