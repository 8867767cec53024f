#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tables/qh_table.h"

namespace qht {
namespace {

std::string ImageWithNotes(const std::string& notes) {
  const std::string empty = *NewTableImage({{"Nev", TFieldType::ftString, 50}});
  const std::string section = empty.substr(17);
  std::string image = ImageHead(section, 1, notes);
  FinishImageHead(image.data(), 0, static_cast<std::uint32_t>(image.size()));
  return image;
}

TEST(StoredNotesTest, ReadsTheNotesOfTheLoadedFile) {
  std::istringstream stream(ImageWithNotes("Jegyzet a t\xE1" "bl\xE1" "r\xF3l"));
  TQhTable table;
  table.SetLoadMode(TQhLoadMode::lmStream);
  table.SetLoadStream(&stream);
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

}  // namespace
}  // namespace qht
