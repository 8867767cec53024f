/*
 * Checks the path helpers case by case. Splitting keeps the root's separator and trims doubled
 * ones. An empty row folder falls back to the program folder without its closing separator.
 * Joining adds a separator only where one is missing. An extension starts at the last dot.
 */
#include "extras/attachment_path.h"

#include <gtest/gtest.h>

namespace qht {
namespace {

TEST(AttachmentPathTest, AChosenFileSplitsIntoFolderAndName) {
  const std::pair<const char*, FolderAndName> cases[] = {
      {"/home/anna/levél.txt", {"/home/anna", "levél.txt"}},
      {"/a.txt", {"/", "a.txt"}},  // the root keeps its separator
      {"//srv//a.txt", {"//srv", "a.txt"}},
      {"a.txt", {"", "a.txt"}},
  };
  for (const auto& [path, split] : cases) EXPECT_EQ(SplitFilePath(path), split) << path;
}

TEST(AttachmentPathTest, AnEmptyFolderMeansTheProgramFolder) {
  // The program folder's closing separator is dropped, but a root folder stays "/".
  EXPECT_EQ(AttachmentFolder("", "/opt/qht/"), "/opt/qht");
  EXPECT_EQ(AttachmentFolder("", "/"), "/");
  EXPECT_EQ(AttachmentFolder("/home/anna", "/opt/qht/"), "/home/anna");
}

TEST(AttachmentPathTest, FolderAndNameJoinWithOneSeparator) {
  EXPECT_EQ(JoinPath("/home/anna", "a.txt"), "/home/anna/a.txt");
  EXPECT_EQ(JoinPath("/", "a.txt"), "/a.txt");
}

TEST(AttachmentPathTest, TheExtensionKeepsItsDot) {
  const std::pair<const char*, const char*> cases[] = {
      {"a.txt", ".txt"}, {"archivum.tar.gz", ".gz"}, {"README", ""}, {".profile", ".profile"}};
  for (const auto& [name, extension] : cases) EXPECT_EQ(ExtensionOf(name), extension) << name;
}

}  // namespace
}  // namespace qht
