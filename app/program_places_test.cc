/*
 * Checks the folder choice against fixed facts, then runs the copying against a temporary folder
 * with delivered files. The copy tests cover the first start, a later start with one file missing,
 * a missing source, a blocked data folder, and a program beside itself. A last test checks FactsOf
 * against real folders and environment variables.
 */
#include "app/program_places.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "tables/file_system.h"
#include "tables/test_folder.h"

namespace qht {
namespace {

namespace fs = std::filesystem;

TEST(ProgramPlacesTest, ChoosesBesideTheProgramOrTheUsersFolders) {
  struct Case {
    const char* what;
    PlaceFacts facts;
    ProgramPlaces expected;
  };
  // Each case gives the facts in field order: program folder, writable, installed data, HOME,
  // XDG_DATA_HOME, XDG_CONFIG_HOME.
  const Case cases[] = {
      {"a build folder stays as it is",
       {"/home/anna/qht/build/program/", true, false, "/home/anna", "/x/data", "/x/config"},
       {"/home/anna/qht/build/program/", "/home/anna/qht/build/program/", ""}},
      {"an installed program fills the user's folders from its shared data",
       {"/usr/bin/", false, true, "/home/anna", "/x/data", "/x/config"},
       {"/x/data/qht/", "/x/config/qht/", "/usr/share/qht/"}},
      {"an installed program that may write its folder still writes nothing there",
       {"/usr/bin/", true, true, "/root", "", ""},
       {"/root/.local/share/qht/", "/root/.config/qht/", "/usr/share/qht/"}},
      {"a read-only copy gives its own files as the delivered data",
       {"/media/cd/qht/", false, false, "/home/anna", "", ""},
       {"/home/anna/.local/share/qht/", "/home/anna/.config/qht/", "/media/cd/qht/"}},
      {"relative XDG folders are ignored",
       {"/usr/bin/", false, true, "/home/anna/", "data", "./config"},
       {"/home/anna/.local/share/qht/", "/home/anna/.config/qht/", "/usr/share/qht/"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ProgramPlaces places = ChoosePlaces(c.facts);
    EXPECT_EQ(places.data_folder, c.expected.data_folder);
    EXPECT_EQ(places.settings_folder, c.expected.settings_folder);
    EXPECT_EQ(places.delivered_folder, c.expected.delivered_folder);
    // Expectations without a delivered folder must also report BesideProgram.
    EXPECT_EQ(places.BesideProgram(), c.expected.delivered_folder.empty());
  }
}

TEST(ProgramPlacesTest, InstalledDataLiesInTheSharedFolderOfThePrefix) {
  EXPECT_EQ(InstalledDataFolder("/usr/bin/"), "/usr/share/qht/");
  EXPECT_EQ(InstalledDataFolder("/opt/qht/bin"), "/opt/qht/share/qht/");
}

class UserFoldersTest : public testing::Test {
 protected:
  UserFoldersTest() {
    fs::create_directories(delivered_);
    for (const std::string& name : DeliveredFileNames()) WriteAll(delivered_ / name, "delivered " + name);
    // The data and settings folders lie under a fake home, and the delivered data under the fake
    // usr/share/qht.
    places_ = {folder_.Path("home/.local/share/qht/"), folder_.Path("home/.config/qht/"),
               delivered_.string() + "/"};
  }

  TestFolder folder_{"user_folders"};
  fs::path delivered_ = folder_.path() / "usr/share/qht";
  ProgramPlaces places_;
};

TEST_F(UserFoldersTest, TheFirstStartCopiesTheDeliveredDataIntoPrivateFolders) {
  EXPECT_TRUE(PrepareUserFolders(places_, *FileSystem::Default()).empty());
  EXPECT_EQ(FilesIn(places_.data_folder), FilesIn(delivered_));
  EXPECT_EQ(ReadAll(places_.data_folder + "nn.qh"), "delivered nn.qh");
  for (const std::string& folder : {places_.data_folder, places_.settings_folder}) {
    // Only the owner's bits may be set on the folders this code creates.
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all) << folder;
  }
}

TEST_F(UserFoldersTest, TheUsersOwnFilesAreKeptAndOnlyWhatIsMissingIsCopiedAgain) {
  ASSERT_TRUE(PrepareUserFolders(places_, *FileSystem::Default()).empty());
  // A file the user changed must survive a second preparation untouched.
  WriteAll(places_.data_folder + "Qht_zox.qh", "the user's contacts");
  fs::remove(places_.data_folder + "nn.qh");
  EXPECT_TRUE(PrepareUserFolders(places_, *FileSystem::Default()).empty());
  EXPECT_EQ(ReadAll(places_.data_folder + "Qht_zox.qh"), "the user's contacts");
  EXPECT_EQ(ReadAll(places_.data_folder + "nn.qh"), "delivered nn.qh");
}

TEST_F(UserFoldersTest, WhatCannotBeMadeIsNamed) {
  fs::remove(delivered_ / "nn.qh");
  const auto problems = PrepareUserFolders(places_, *FileSystem::Default());
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].path, places_.data_folder + "nn.qh");
  EXPECT_NE(problems[0].error.find("nn.qh"), std::string::npos) << problems[0].error;
  // The missing source costs only its own copy. The other delivered files are still copied.
  EXPECT_TRUE(fs::exists(places_.data_folder + "Qht_zox.qh"));

  // A file where the data folder should be: nothing is copied, the folder is named.
  const ProgramPlaces blocked{folder_.Path("blocked/qht/"), places_.settings_folder, places_.delivered_folder};
  // A plain file stands where the data folder's parent should be.
  WriteAll(folder_.path() / "blocked", "");
  const auto blocked_problems = PrepareUserFolders(blocked, *FileSystem::Default());
  ASSERT_EQ(blocked_problems.size(), 1u);
  EXPECT_EQ(blocked_problems[0].path, blocked.data_folder);
}

TEST_F(UserFoldersTest, AProgramBesideItselfMakesNothing) {
  EXPECT_TRUE(PrepareUserFolders(ProgramPlaces::Beside(folder_.Path("program/")), *FileSystem::Default()).empty());
  // Nothing may be created for a program that keeps everything beside itself.
  EXPECT_FALSE(fs::exists(folder_.path() / "program"));
}

TEST_F(UserFoldersTest, FactsReadTheInstalledDataAndTheEnvironment) {
  fs::create_directories(folder_.path() / "usr/bin");
  ::setenv("XDG_DATA_HOME", "/x/data", 1);
  ::unsetenv("XDG_CONFIG_HOME");
  // The fixture delivered data under usr/share/qht, so usr/bin counts as installed.
  const PlaceFacts installed = FactsOf(folder_.Path("usr/bin/"));
  EXPECT_TRUE(installed.installed_data_exists);
  EXPECT_EQ(installed.xdg_data_home, "/x/data");
  EXPECT_EQ(installed.xdg_config_home, "");
  EXPECT_EQ(installed.home, std::getenv("HOME"));

  fs::create_directories(folder_.path() / "build/program");
  EXPECT_FALSE(FactsOf(folder_.Path("build/program/")).installed_data_exists);
  EXPECT_TRUE(FactsOf(folder_.Path("build/program/")).program_folder_writable);
  ::unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace qht
