// Opening a table file read in pieces: failures of the read at any place end
// the open with the reason, and no byte is used before it has arrived.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "tables/qh_table.h"
#include "tables/table_image.h"
#include "tables/test_folder.h"

namespace qht {
namespace {

namespace fs = std::filesystem;

// Hands out a file's bytes a few at a time; at `fail_at` the read fails, or,
// with `shrinks`, the file ends there.
class StingyFile final : public SequentialFile {
 public:
  StingyFile(std::string contents, std::size_t fail_at, bool shrinks, int& reads_after_failure)
      : contents_(std::move(contents)),
        fail_at_(fail_at),
        shrinks_(shrinks),
        reads_after_failure_(reads_after_failure) {}
  // Gives at most 7 bytes per call and never reads past fail_at_ or the end. With n=4096, pos 0
  // and fail_at 10, the first call gives 7 bytes, the second 3, and the third finds pos ==
  // fail_at.
  FsStatus Read(char* dst, std::size_t n, std::size_t* got) override {
    *got = 0;
    // Counts every read asked for after the failure; the tests require this count to be zero.
    if (failed_) ++reads_after_failure_;
    // The failure happens only at that exact position. With shrinks_, the reads stop there
    // instead, returning Ok with zero bytes even though the file size said more.
    if (pos_ == fail_at_ && !shrinks_) {
      failed_ = true;
      return FsStatus::Failure("Cannot read file", "t.qh", "Input/output error");
    }
    const std::size_t end = std::min({pos_ + std::min<std::size_t>(n, 7), fail_at_, contents_.size()});
    std::memcpy(dst, contents_.data() + pos_, end - pos_);
    *got = end - pos_;
    pos_ = end;
    return FsStatus::Ok();
  }

 private:
  std::string contents_;
  std::size_t pos_ = 0;
  std::size_t fail_at_;
  bool shrinks_;
  int& reads_after_failure_;
  bool failed_ = false;
};

class StingyFileSystem : public FileSystemWrapper {
 public:
  StingyFileSystem(std::size_t fail_at, bool shrinks)
      : FileSystemWrapper(*FileSystem::Default()), fail_at_(fail_at), shrinks_(shrinks) {}
  int reads_after_failure = 0;
  FsStatus OpenSequential(const std::string& path, std::uint64_t* size,
                          std::unique_ptr<SequentialFile>* file) override {
    std::string contents;
    FsStatus status = ReadFile(path, &contents);
    // Reads the whole file first and reports its real size, so only the reader handed out is
    // stingy.
    if (!status.ok()) return status;
    *size = contents.size();
    *file = std::make_unique<StingyFile>(std::move(contents), fail_at_, shrinks_, reads_after_failure);
    return status;
  }

 private:
  std::size_t fail_at_;
  bool shrinks_;
};

class PiecewiseReadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TQhTable maker;
    maker.FieldDefs = {
        {"Azon", TFieldType::ftInteger, 0}, {"Nev", TFieldType::ftString, 50}, {"Adat", TFieldType::ftBlob, 0}};
    maker.Open();
    for (int i = 1; i <= 40; ++i)
      maker.AppendRecord({std::to_string(i), std::string("Kov\xE1"
                                                         "cs ")
                                                 .append(std::to_string(i))});
    maker.Append();
    // The blob makes the file longer than the reader looks ahead, so reading it needs many pieces.
    maker.FieldByName("Adat").SetAsBytes(std::string(200000, 'x'));  // longer than the reader looks ahead
    maker.Post();
    maker.SaveToFile(Path());
    // The file size bounds the offsets at which the reads are made to fail.
    size_ = fs::file_size(Path());
  }
  std::string Path() const { return (dir_ / "t.qh").string(); }

  TestFolder folder_{"qht_piecewise_test"};
  // A reference to folder_, which is declared first and so already exists when this binds.
  const fs::path& dir_ = folder_.path();
  std::size_t size_ = 0;
};

TEST_F(PiecewiseReadTest, AFileReadInSmallPiecesOpensLikeOneReadWhole) {
  // -1 cast to size_t is the largest value, so the failure position is never reached.
  StingyFileSystem stingy(static_cast<std::size_t>(-1), false);
  TQhTable piecewise, whole;
  piecewise.Files = &stingy;
  piecewise.SetTableName(Path());
  whole.SetTableName(Path());
  piecewise.Open();
  whole.Open();
  // 40 appended records plus the one holding the blob.
  ASSERT_EQ(piecewise.RecordCount(), 41);
  for (int row = 0; row < 41; ++row)
    for (std::size_t field = 0; field < 3; ++field)
      EXPECT_EQ(piecewise.ValueAt(row, field), whole.ValueAt(row, field)) << row << " " << field;
}

TEST_F(PiecewiseReadTest, AReadThatFailsAnywhereEndsTheOpenWithItsReason) {
  // Each offset is tried with a failing read and with a file that ends early, and with PartialOpen
  // both off and on.
  const std::size_t header = 17, descriptions = 40, first_record = 70;
  for (const bool partial_open : {false, true}) {
    for (const bool shrinks : {false, true}) {
      for (const std::size_t offset :
           {std::size_t{0}, std::size_t{3}, header - 1, descriptions, first_record, size_ / 2, size_ - 1}) {
        StingyFileSystem stingy(offset, shrinks);
        TQhTable t("T1");
        t.Files = &stingy;
        t.PartialOpen = partial_open;
        t.SetTableName(Path());
        // A file that ends early is reported with the full path; a failing read gives the file
        // system's own message.
        const std::string reason = shrinks ? "Cannot read file " + Path() + ": it became shorter while it was read"
                                           : "Cannot read file t.qh: Input/output error";
        const std::string where =
            std::to_string(offset) + (shrinks ? " shrinks" : " fails") + (partial_open ? " partially" : "");
        try {
          t.Open();
          ADD_FAILURE() << where << ": opened";
        } catch (const EDatabaseError& e) {
          EXPECT_EQ(std::string(e.what()), "T1: Error opening table: " + reason) << where;
        }
        EXPECT_FALSE(t.Active()) << where;
        // A failed open must leave no store behind.
        EXPECT_FALSE(t.HasStore()) << where;
        EXPECT_EQ(stingy.reads_after_failure, 0) << where;
      }
    }
  }
}

TEST(ArrivalTest, TheLoaderUsesOnlyWhatHasArrivedAndStopsWhenNoMoreComes) {
  TQhTable maker;
  maker.FieldDefs = {{"Nev", TFieldType::ftString, 50}, {"Kod", TFieldType::ftString, 3}};
  maker.Open();
  for (int i = 0; i < 3000; ++i)
    maker.AppendRecord({std::string("N\xE9v ").append(std::to_string(i)), std::to_string(i % 10)});
  // The process id in the name keeps runs that happen at the same time from sharing a file.
  const std::string path = (fs::temp_directory_path() / ("qht_arrival_" + std::to_string(::getpid()))).string();
  maker.SaveToFile(path);
  std::ifstream in(path, std::ios::binary);
  const std::string file{std::istreambuf_iterator<char>(in), {}};
  fs::remove(path);
  // The whole file, loaded in one go, is the reference.
  const LoadOutcome expected = LoadImage(file, false);
  ASSERT_TRUE(expected.image);

  // Stops before the end, at the end, and one past it.
  for (const std::size_t stop : {std::size_t{10}, std::size_t{30}, file.size() / 2, file.size(), file.size() + 1}) {
    // Bytes that have not arrived read as a record of wrong lengths would.
    std::string buffer(file.size(), '\xFF');
    std::size_t arrived = 0;
    int asked_after_stop = 0;
    // Copies bytes up to min(end, stop, size) and returns how far they have arrived. With stop 30
    // and end 100, it copies bytes 0 to 30 and returns 30 on every later call.
    const ArrivalFn arrive = [&](std::size_t end) {
      // Past the stop, more than 1000 asks throw, so a loader that keeps asking ends the test
      // instead of hanging.
      if (arrived >= stop && ++asked_after_stop > 1000) throw std::runtime_error("asked for ever");
      const std::size_t until = std::min({end, stop, file.size()});
      std::memcpy(buffer.data() + arrived, file.data() + arrived, until - arrived);
      // The max keeps the arrived count from going back when a smaller end is asked for.
      arrived = std::max(arrived, until);
      return arrived;
    };
    const LoadOutcome outcome = LoadImage(buffer, false, {}, arrive);
    if (stop < file.size()) {
      EXPECT_FALSE(outcome.image) << stop;
      EXPECT_EQ(outcome.message, kImageNotArrived) << stop;
      // Once no more bytes come, the loader may ask at most once and must then give up.
      EXPECT_LE(asked_after_stop, 1) << stop;
    } else {
      ASSERT_TRUE(outcome.image) << outcome.message;
      EXPECT_EQ(outcome.image->records.size(), expected.image->records.size());
      EXPECT_EQ(outcome.image->records.back(), expected.image->records.back());
    }
  }
}

}  // namespace
}  // namespace qht
