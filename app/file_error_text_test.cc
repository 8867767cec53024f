/*
 * Checks that DescribeFileError turns the engine's file messages into the right Hungarian sentence
 * while keeping the engine's text as details. It checks this both for written messages and for
 * messages produced by actually opening a missing file and a damaged one.
 */
#include "app/file_error_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tables/db_error.h"
#include "tables/qh_table.h"

namespace qht {
namespace {

TEST(FileErrorTextTest, SaysWhatHappenedToTheFileAndKeepsTheEnginesText) {
  // A non-ASCII UTF-8 path shows that the path reaches the sentence unchanged.
  const std::string path = "/home/ügyfél/Qht_zox.qh";
  struct Case {
    std::string engine_message;
    std::string sentence;
  };
  // An opening error whose reason does not begin with "Cannot" counts as damage. A "Cannot read"
  // reason matching "No such file or directory" means missing, a listed system reason adds its
  // cause, and any other reason is just unreadable. Save failures name the cause the same way. The
  // reasons are compared with strerror's text, so these cases expect the C library's English
  // wording.
  const Case cases[] = {
      {"T1: Error opening file " + path, "A(z) " + path + " file nem található."},
      {"T1: Error opening table: Error in buffer structure (field description section)",
       "A(z) " + path + " file sérült, nem olvasható be."},
      {"T1: Error opening table: Buffer structure corruption!", "A(z) " + path + " file sérült, nem olvasható be."},
      {"T1: Error opening table: Unexpected end of buffer", "A(z) " + path + " file sérült, nem olvasható be."},
      {"T1: Error opening table: String field 'Nev' has wrong length -3 in record 2",
       "A(z) " + path + " file sérült, nem olvasható be."},
      {"T1: Error opening table: Number of records read (2) does not match declared record count (5)",
       "A(z) " + path + " file sérült, nem olvasható be."},
      {"T1: Error opening table: Cannot read file " + path + ": Permission denied",
       "A(z) " + path + " file nem olvasható: nincs hozzá jogosultság."},
      {"T1: Error opening table: Cannot read file " + path + ": No such file or directory",
       "A(z) " + path + " file nem található."},
      {"T1: Error opening table: Cannot read file " + path + ": Input/output error",
       "A(z) " + path + " file nem olvasható."},
      {"T1: Error opening table: Cannot read file " + path + ": it became shorter while it was read",
       "A(z) " + path + " file nem olvasható."},
      {"T1: Error opening table: The file could not be read to its end", "A(z) " + path + " file nem olvasható."},
      {"T1: Cannot save file " + path + ": Cannot create file " + path + ": Permission denied",
       "A(z) " + path + " file nem írható: nincs hozzá jogosultság."},
      {"T1: Cannot save file " + path + ": Cannot replace file " + path + ": Operation not permitted",
       "A(z) " + path + " file nem írható: nincs hozzá jogosultság."},
      {"T1: Cannot save file " + path + ": Cannot write file " + path + ": No space left on device",
       "A(z) " + path + " file nem írható: nincs elég hely a lemezen."},
      {"T1: Cannot save file " + path + ": Cannot create file " + path + ": Read-only file system",
       "A(z) " + path + " file nem írható: az adathordozó csak olvasható."},
      {"T1: Cannot save file " + path + ": Cannot create file " + path + ": No such file or directory",
       "A(z) " + path + " file nem írható: a mappája nem található."},
      {"T1: Cannot save file " + path + ": Cannot flush file " + path + ": Input/output error",
       "A(z) " + path + " file nem írható."},
      {"Cannot read file " + path + ": Permission denied", "A(z) " + path + " file nem olvasható: nincs hozzá jogosultság."},
      {"Cannot read file " + path + ": No such file or directory", "A(z) " + path + " file nem található."},
      {"T2: Error opening source table for copying", "A(z) " + path + " file kezelése közben hiba történt."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.engine_message);
    const FileErrorText text = DescribeFileError(path, c.engine_message);
    EXPECT_EQ(text.sentence, c.sentence);
    // These messages are already valid UTF-8, so the details equal them byte for byte.
    EXPECT_EQ(text.details, c.engine_message);
  }
}

TEST(FileErrorTextTest, AWindows1250FieldNameReachesTheDetailAsUtf8) {
  // The lone byte is not valid UTF-8, so the whole message is converted from Windows-1250 for the
  // details.
  EXPECT_EQ(DescribeFileError("/a/b.qh", "T1: Error opening table: Field 'N\xE9v' has wrong length 99 in record 1")
                .details,
            "T1: Error opening table: Field 'Név' has wrong length 99 in record 1");
}

// The engine's message when it opens `path`, or nothing when it opens.
std::string OpeningError(const std::string& path) {
  // A table given only a file name reads that file on Open; the thrown EDatabaseError's text is
  // the message to describe.
  TQhTable table;
  table.SetTableName(path);
  try {
    table.Open();
  } catch (const EDatabaseError& error) {
    return error.what();
  }
  return {};
}

TEST(FileErrorTextTest, KnowsTheEnginesOwnMessages) {
  // Uses real files, so the messages checked are the engine's own rather than written by hand.
  const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "file_error_text";
  std::filesystem::create_directories(dir);
  const std::string missing = (dir / "nincs.qh").string();
  const std::string damaged = (dir / "serult.qh").string();
  // Content that is not a table.
  std::ofstream(damaged) << "QHT1\x01 not a table at all";

  EXPECT_EQ(DescribeFileError(missing, OpeningError(missing)).sentence, "A(z) " + missing + " file nem található.");
  EXPECT_EQ(DescribeFileError(damaged, OpeningError(damaged)).sentence,
            "A(z) " + damaged + " file sérült, nem olvasható be.");
  // Removes the folder so the next run starts from nothing.
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace qht
