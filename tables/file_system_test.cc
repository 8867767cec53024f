/*
 * Tests atomic saves against the real file system and against wrappers that refuse, crowd or
 * record its calls. Each test fills a fresh folder and saves through WriteFileAtomically,
 * AtomicFileWriter, CopyToNewFile or ReplaceFileLazily. It then checks the content, the names left
 * in the folder, the mode, owner and inode, and the exact error text. The wrappers override only
 * the calls they disturb and pass the rest to the default file system.
 */
#include "tables/file_system.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "tables/cutting_file_system.h"
#include "tables/test_folder.h"

namespace qht {
namespace {

namespace fs = std::filesystem;

struct stat StatOf(const fs::path& path) {
  // The struct is zero-filled first, so a missing file yields zeros rather than leftover memory.
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st;
}

class AtomicWriteTest : public ::testing::Test {
 protected:
  // A test may leave the folder read-only.
  void TearDown() override { fs::permissions(dir_, fs::perms::owner_all); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  FileSystem& files_ = *FileSystem::Default();
  TestFolder folder_{"qht_fs_test"};
  // This is declared after folder_, so folder_ is built before this reference to its path is
  // bound.
  const fs::path& dir_ = folder_.path();
};

TEST_F(AtomicWriteTest, ALinkKeepsPointingAtTheFileItNamesWhichGetsTheNewContent) {
  fs::create_directories(dir_ / "elsewhere");
  WriteAll(dir_ / "elsewhere" / "Qht_zox.qh", "old");
  fs::create_symlink("elsewhere/Qht_zox.qh", dir_ / "link.qh");
  fs::create_symlink("link.qh", dir_ / "Qht_zox.qh");  // a link to a link

  // ResolveLinks follows Qht_zox.qh to link.qh and then, relative to each link's folder, to
  // elsewhere/Qht_zox.qh, so the temporary file is made and renamed inside elsewhere.
  ASSERT_TRUE(WriteFileAtomically(files_, Path("Qht_zox.qh"), "new").ok());
  EXPECT_TRUE(fs::is_symlink(dir_ / "Qht_zox.qh"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.qh"));
  EXPECT_EQ(ReadAll(dir_ / "elsewhere" / "Qht_zox.qh"), "new");
  EXPECT_EQ(FilesIn(dir_ / "elsewhere"), std::vector<std::string>{"Qht_zox.qh"}) << "no temporary file is left";

  fs::create_symlink("elsewhere/uj.qh", dir_ / "dangling.qh");
  // readlink still reads a dangling link and then fails on elsewhere/uj.qh, which ends the
  // resolution there. CheckWritable accepts a file that does not exist, so the save creates it.
  ASSERT_TRUE(WriteFileAtomically(files_, Path("dangling.qh"), "made").ok());
  EXPECT_TRUE(fs::is_symlink(dir_ / "dangling.qh"));
  EXPECT_EQ(ReadAll(dir_ / "elsewhere" / "uj.qh"), "made");
}

TEST_F(AtomicWriteTest, TheFileKeepsItsModeOwnerAndGroup) {
  WriteAll(dir_ / "t.qh", "old");
  ::chmod(Path("t.qh").c_str(), 0640);
  const bool root = ::geteuid() == 0;
  if (root) {
    // Only root may give a file to another owner; otherwise the file keeps the test user's own
    // owner and group, which the new file can take as well.
    ASSERT_EQ(::chown(Path("t.qh").c_str(), 1234, 5678), 0);
  }
  const struct stat before = StatOf(dir_ / "t.qh");

  ASSERT_TRUE(WriteFileAtomically(files_, Path("t.qh"), "new").ok());
  const struct stat after = StatOf(dir_ / "t.qh");
  EXPECT_NE(after.st_ino, before.st_ino) << "the file was replaced, not rewritten";
  EXPECT_EQ(after.st_mode & 07777, 0640u);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);
}

TEST_F(AtomicWriteTest, AFileThatMayNotBeWrittenIsRefusedAsAPlainOverwriteWouldBe) {
  WriteAll(dir_ / "t.qh", "old");
  ::chmod(Path("t.qh").c_str(), 0444);
  // Root may write any file, and so may an atomic save of root's.
  const int fd = ::open(Path("t.qh").c_str(), O_WRONLY);
  // As root the open succeeds, so the atomic save must succeed too, and the new file then takes
  // the 0444 mode; the last check holds either way.
  const bool plain_overwrite_works = fd >= 0;
  const std::string refusal = plain_overwrite_works ? "" : std::strerror(errno);
  if (fd >= 0) ::close(fd);

  const FsStatus status = WriteFileAtomically(files_, Path("t.qh"), "new");
  EXPECT_EQ(status.ok(), plain_overwrite_works);
  if (!plain_overwrite_works) {
    // The refusal comes from CheckWritable before any temporary file exists, and Naming puts its
    // reason text after the path given.
    EXPECT_EQ(status.error, "Cannot create file " + Path("t.qh") + ": " + refusal);
    EXPECT_EQ(ReadAll(dir_ / "t.qh"), "old");
  }
  EXPECT_EQ(StatOf(dir_ / "t.qh").st_mode & 07777, 0444u);
}

// Refuses to write the files whose names end in `suffix`, as the system refuses a user.
class RefusingFileSystem : public FileSystemWrapper {
 public:
  explicit RefusingFileSystem(std::string suffix)
      : FileSystemWrapper(*FileSystem::Default()), suffix_(std::move(suffix)) {}
  FsStatus CheckWritable(const std::string& path) override {
    // ends_with is tested against the resolved target, whichever name was saved. A temporary name
    // has the suffix ".~tmp" only inside it, followed by six letters, so only the find below
    // catches that case.
    return path.ends_with(suffix_) ? FsStatus::Failure("Cannot open", path, "Permission denied")
                                   : FileSystemWrapper::CheckWritable(path);
  }
  FsStatus NewExclusiveFile(const std::string& path, const std::string& like,
                            std::unique_ptr<WritableFile>* file) override {
    return path.find(suffix_) != std::string::npos ? FsStatus::Failure("Cannot open", path, "Permission denied")
                                                   : FileSystemWrapper::NewExclusiveFile(path, like, file);
  }

 private:
  std::string suffix_;
};

TEST_F(AtomicWriteTest, ARefusalNamesTheFileNeverTheTemporaryOne) {
  WriteAll(dir_ / "t.qh", "old");
  fs::create_symlink("t.qh", dir_ / "link.qh");
  struct Case {
    const char* what;
    std::string refused;  // the names the file system refuses
    std::string path;     // the name saved
  };
  const Case cases[] = {
      {"a file that may not be written", "t.qh", Path("t.qh")},
      {"the same through a link", "t.qh", Path("link.qh")},
      {"a folder that takes no new file", ".~tmp", Path("t.qh")},
  };
  for (const Case& c : cases) {
    RefusingFileSystem refusing(c.refused);
    const FsStatus status = WriteFileAtomically(refusing, c.path, "new");
    // Failure keeps "Permission denied" as the reason, and Naming puts it after c.path, so the
    // link case names link.qh even though t.qh was the file refused.
    EXPECT_EQ(status.error, "Cannot create file " + c.path + ": Permission denied") << c.what;
    EXPECT_EQ(ReadAll(dir_ / "t.qh"), "old") << c.what;
  }
  EXPECT_EQ(FilesIn(dir_), (std::vector<std::string>{"link.qh", "t.qh"}));
}

TEST_F(AtomicWriteTest, TemporaryFilesAreNewFilesOfTheirOwn) {
  WriteAll(dir_ / "t.qh", "old");
  // The exact name t.qh.~tmp never matches a temporary name, which always has six more letters, so
  // this file is left alone.
  WriteAll(dir_ / "t.qh.~tmp", "someone's file");
  AtomicFileWriter first(files_, Path("t.qh"));
  AtomicFileWriter second(files_, Path("t.qh"));
  ASSERT_TRUE(first.Open().ok());
  // Both writers open before either commits, so each holds its own random temporary name beside
  // t.qh.
  ASSERT_TRUE(second.Open().ok());
  ASSERT_TRUE(first.Append("first").ok());
  ASSERT_TRUE(second.Append("second").ok());
  ASSERT_TRUE(first.Commit().ok());
  EXPECT_EQ(ReadAll(dir_ / "t.qh"), "first");
  ASSERT_TRUE(second.Commit().ok());
  EXPECT_EQ(ReadAll(dir_ / "t.qh"), "second");
  EXPECT_EQ(ReadAll(dir_ / "t.qh.~tmp"), "someone's file");
  EXPECT_EQ(FilesIn(dir_), (std::vector<std::string>{"t.qh", "t.qh.~tmp"}));
}

// Reports the first `taken` temporary names as taken by someone else.
class CrowdedFileSystem : public FileSystemWrapper {
 public:
  explicit CrowdedFileSystem(int taken) : FileSystemWrapper(*FileSystem::Default()), taken_(taken) {}
  int attempts = 0;
  FsStatus NewExclusiveFile(const std::string& path, const std::string& like,
                            std::unique_ptr<WritableFile>* file) override {
    // attempts counts every call, so with taken_ at 3 the first three report a taken name and the
    // fourth creates the file.
    if (++attempts > taken_) return FileSystemWrapper::NewExclusiveFile(path, like, file);
    FsStatus status = FsStatus::Failure("Cannot create file", path, "File exists");
    status.exists = true;
    return status;
  }

 private:
  int taken_;
};

TEST_F(AtomicWriteTest, ATakenTemporaryNameIsPassedOver) {
  CrowdedFileSystem crowded(3);
  ASSERT_TRUE(WriteFileAtomically(crowded, Path("t.qh"), "new").ok());
  EXPECT_EQ(crowded.attempts, 4);
  EXPECT_EQ(ReadAll(dir_ / "t.qh"), "new");

  CrowdedFileSystem full(1000);
  // Open gives up after 100 taken names and reports the last cause, "File exists", under the path
  // saved, while the old content stays.
  EXPECT_EQ(WriteFileAtomically(full, Path("t.qh"), "newer").error,
            "Cannot create file " + Path("t.qh") + ": File exists");
  EXPECT_EQ(ReadAll(dir_ / "t.qh"), "new");
}

TEST_F(AtomicWriteTest, AnotherHardLinkKeepsTheOldContent) {
  WriteAll(dir_ / "t.qh", "old");
  fs::create_hard_link(dir_ / "t.qh", dir_ / "masik.qh");
  ASSERT_TRUE(WriteFileAtomically(files_, Path("t.qh"), "new").ok());
  EXPECT_EQ(ReadAll(dir_ / "t.qh"), "new");
  // The rename gives t.qh a new inode, and masik.qh still names the old one.
  EXPECT_EQ(ReadAll(dir_ / "masik.qh"), "old");
}

TEST_F(AtomicWriteTest, CopyToNewFileNeverReplacesAFile) {
  WriteAll(dir_ / "t.qh", "original");
  ::chmod(Path("t.qh").c_str(), 0600);
  ASSERT_TRUE(CopyToNewFile(files_, Path("t.qh"), Path("copy")).ok());
  EXPECT_EQ(ReadAll(dir_ / "copy"), "original");
  EXPECT_EQ(StatOf(dir_ / "copy").st_mode & 07777, 0600u);

  WriteAll(dir_ / "t.qh", "changed");
  const FsStatus again = CopyToNewFile(files_, Path("t.qh"), Path("copy"));
  // The exclusive creation finds copy taken, and CopyToNewFile returns before its removal step, so
  // the earlier copy keeps its content.
  EXPECT_TRUE(again.exists);
  EXPECT_EQ(ReadAll(dir_ / "copy"), "original");
}

// A replacement that need not reach the disk soon leaves the folder as a
// rename over the file would: the new content under the name, the old one
// only under another link to it, nothing under the temporary name; what a
// rename refuses it refuses.
TEST_F(AtomicWriteTest, ALazyReplacementLeavesWhatARenameWould) {
  WriteAll(dir_ / "t.qh", "old");
  fs::create_hard_link(dir_ / "t.qh", dir_ / "masik.qh");
  WriteAll(dir_ / "uj", "new");
  // t.qh is a regular file, so the two names are exchanged and the old file, now under uj, is
  // unlinked, leaving masik.qh as its only name.
  ASSERT_TRUE(files_.ReplaceFileLazily(Path("uj"), Path("t.qh")).ok());
  EXPECT_EQ(ReadAll(dir_ / "t.qh"), "new");
  EXPECT_EQ(ReadAll(dir_ / "masik.qh"), "old");
  EXPECT_EQ(FilesIn(dir_), (std::vector<std::string>{"masik.qh", "t.qh"}));

  WriteAll(dir_ / "uj", "made");
  // With nothing at nincs.qh, lstat fails and a plain rename does the work.
  ASSERT_TRUE(files_.ReplaceFileLazily(Path("uj"), Path("nincs.qh")).ok()) << "no file to replace";
  EXPECT_EQ(ReadAll(dir_ / "nincs.qh"), "made");

  fs::create_directories(dir_ / "mappa");
  WriteAll(dir_ / "uj", "file");
  // A folder is not a regular file, so the plain rename is tried and refused, and uj stays where
  // it was.
  EXPECT_FALSE(files_.ReplaceFileLazily(Path("uj"), Path("mappa")).ok()) << "a folder is not replaced";
  EXPECT_TRUE(fs::is_directory(dir_ / "mappa"));
  EXPECT_EQ(ReadAll(dir_ / "uj"), "file");

  ASSERT_TRUE(WriteFileAtomically(files_, Path("t.qh"), "newer", false).ok());
  EXPECT_EQ(ReadAll(dir_ / "t.qh"), "newer");
  EXPECT_EQ(FilesIn(dir_), (std::vector<std::string>{"mappa", "masik.qh", "nincs.qh", "t.qh", "uj"}));
}

// A power cut keeps only what reached the disk: the content is synced before
// the rename makes it the file, and the folder after it, before the save returns.
TEST_F(AtomicWriteTest, AWriteReturnsOnlyOnceTheFileAndItsFolderAreOnDisk) {
  CuttingFileSystem journal;
  ASSERT_TRUE(WriteFileAtomically(journal, Path("t.qh"), "new").ok());
  std::vector<std::string> steps = journal.Steps();
  ASSERT_EQ(steps.size(), 6u);
  // The temporary name is random, so it is read from the first step after its "create " prefix.
  const std::string temporary = steps[0].substr(std::string("create ").size());
  // The sync comes before the rename and the folder sync after it. This order leaves either the
  // old content or the whole new content after a power cut.
  EXPECT_EQ(steps, (std::vector<std::string>{"create " + temporary, "append " + temporary, "sync " + temporary,
                                             "close " + temporary, "rename " + temporary + " " + Path("t.qh"),
                                             "sync-folder " + Path("t.qh")}));

  CuttingFileSystem copy_journal;
  ASSERT_TRUE(CopyToNewFile(copy_journal, Path("t.qh"), Path("copy")).ok());
  EXPECT_EQ(copy_journal.Steps().back(), "sync-folder " + Path("copy"));
}

}  // namespace
}  // namespace qht
