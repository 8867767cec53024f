#include "tables/file_system.h"

#include <algorithm>

namespace qht {

namespace {

class MemorySequentialFile final : public SequentialFile {
 public:
  explicit MemorySequentialFile(std::string contents) : contents_(std::move(contents)) {}
  FsStatus Read(char* dst, std::size_t n, std::size_t* got) override {
    *got = std::min(n, contents_.size() - pos_);
    contents_.copy(dst, *got, pos_);
    pos_ += *got;
    return FsStatus::Ok();
  }

 private:
  std::string contents_;
  std::size_t pos_ = 0;
};

}  // namespace

FsStatus FileSystem::OpenSequential(const std::string& path, std::uint64_t* size,
                                    std::unique_ptr<SequentialFile>* file) {
  std::string contents;
  FsStatus status = ReadFile(path, &contents);
  if (!status.ok()) return status;
  *size = contents.size();
  *file = std::make_unique<MemorySequentialFile>(std::move(contents));
  return status;
}

std::string TemporaryPathFor(const std::string& path) { return path + ".~tmp"; }

AtomicFileWriter::AtomicFileWriter(FileSystem& fs, std::string path)
    : fs_(fs), path_(std::move(path)), temporary_(TemporaryPathFor(path_)) {}

AtomicFileWriter::~AtomicFileWriter() {
  if (committed_) return;
  if (file_) file_->Close();
  fs_.RemoveFile(temporary_);
}

FsStatus AtomicFileWriter::Open() { return fs_.NewWritableFile(temporary_, path_, &file_); }

FsStatus AtomicFileWriter::Append(std::string_view data) { return file_->Append(data); }

FsStatus AtomicFileWriter::WriteAt(std::uint64_t offset, std::string_view data) {
  return file_->WriteAt(offset, data);
}

FsStatus AtomicFileWriter::Commit() {
  FsStatus status = file_->Sync();
  const FsStatus closed = file_->Close();
  file_.reset();
  if (status.ok()) status = closed;
  if (status.ok()) status = fs_.RenameFile(temporary_, path_);
  committed_ = status.ok();
  return status;
}

FsStatus WriteFileAtomically(FileSystem& fs, const std::string& path, std::string_view contents) {
  AtomicFileWriter writer(fs, path);
  FsStatus status = writer.Open();
  if (status.ok()) status = writer.Append(contents);
  if (status.ok()) status = writer.Commit();
  return status;
}

}  // namespace qht
