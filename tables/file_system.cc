/*
 * Builds whole-file saves and copies on the FileSystem seam. AtomicFileWriter follows links to the
 * final target, makes an exclusive temporary file beside it under a random name and takes writes
 * into it. Commit then syncs and closes that file and renames it over the target, syncing the
 * folder when asked to wait for the disk; the destructor removes the temporary file unless Commit
 * got past the rename. WriteFileAtomically runs Open, Append and Commit in turn, stopping at the
 * first failure.
 */
#include "tables/file_system.h"

#include <algorithm>
#include <random>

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

// Two saves of one file at once, in this process or another, each get their own.
std::string TemporaryNameBeside(const std::string& target) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937 random{std::random_device{}()};
  std::string name = target + ".~tmp";
  // sizeof counts the closing null, so the modulo picks only among the 36 letters; "t.qh" becomes
  // "t.qh.~tmp" plus six of them.
  for (int i = 0; i < 6; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
  return name;
}

constexpr int kTemporaryNameAttempts = 100;

}  // namespace

FsStatus FsStatus::Failure(std::string_view what, const std::string& path, std::string_view reason) {
  FsStatus status;
  // With "Cannot create file", "/d/t.qh" and "File exists" the error reads "Cannot create file
  // /d/t.qh: File exists". The reason is also kept alone so that Naming can rebuild the message
  // around another path.
  status.error.append(what).append(" ").append(path).append(": ").append(reason);
  status.reason = reason;
  return status;
}

FsStatus FileSystem::OpenSequential(const std::string& path, std::uint64_t* size,
                                    std::unique_ptr<SequentialFile>* file) {
  std::string contents;
  FsStatus status = ReadFile(path, &contents);
  if (!status.ok()) return status;
  *size = contents.size();
  *file = std::make_unique<MemorySequentialFile>(std::move(contents));
  return status;
}

std::optional<FileStamp> FileSystem::Stamp(const std::string&) { return std::nullopt; }

AtomicFileWriter::AtomicFileWriter(FileSystem& fs, std::string path) : fs_(fs), path_(std::move(path)) {}

AtomicFileWriter::~AtomicFileWriter() {
  if (committed_ || temporary_.empty()) return;
  if (file_) file_->Close();
  fs_.RemoveFile(temporary_);
}

FsStatus AtomicFileWriter::Naming(std::string_view what, const FsStatus& cause) const {
  return FsStatus::Failure(what, path_, cause.Reason());
}

FsStatus AtomicFileWriter::Open() {
  // Links are followed first, so the temporary file sits beside the file finally named and the
  // rename replaces that file, leaving every link in place.
  target_ = fs_.ResolveLinks(path_);
  // The temporary file could be made even where the target may not be written, so the target is
  // checked first and refused as a plain overwrite would be.
  if (FsStatus writable = fs_.CheckWritable(target_); !writable.ok()) return Naming("Cannot create file", writable);
  for (int attempt = 1;; ++attempt) {
    const std::string name = TemporaryNameBeside(target_);
    FsStatus status = fs_.NewExclusiveFile(name, target_, &file_);
    if (status.ok()) {
      temporary_ = name;
      return status;
    }
    // Only a taken name is retried, each time with a fresh random name. Any other failure ends the
    // loop at once, and so does the hundredth taken name; either way the cause is reported under
    // path_.
    if (!status.exists || attempt == kTemporaryNameAttempts) return Naming("Cannot create file", status);
  }
}

FsStatus AtomicFileWriter::Append(std::string_view data) {
  FsStatus status = file_->Append(data);
  return status.ok() ? status : Naming("Cannot write file", status);
}

FsStatus AtomicFileWriter::WriteAt(std::uint64_t offset, std::string_view data) {
  FsStatus status = file_->WriteAt(offset, data);
  return status.ok() ? status : Naming("Cannot write file", status);
}

FsStatus AtomicFileWriter::Commit(bool wait_for_disk) {
  FsStatus status = wait_for_disk ? file_->Sync() : FsStatus::Ok();
  // Close runs even when Sync failed, so the descriptor is released, and the reset keeps the
  // destructor from closing it again; a sync error wins over a close error.
  const FsStatus closed = file_->Close();
  file_.reset();
  if (status.ok()) status = closed;
  if (!status.ok()) return Naming("Cannot write file", status);
  status = wait_for_disk ? fs_.RenameFile(temporary_, target_) : fs_.ReplaceFileLazily(temporary_, target_);
  if (!status.ok()) return Naming("Cannot replace file", status);
  // This is set right after the rename, so a later folder sync failure does not send the
  // destructor after a name the rename has already taken away.
  committed_ = true;
  if (!wait_for_disk) return status;
  status = fs_.SyncFolder(target_);
  return status.ok() ? status : Naming("Cannot write file", status);
}

FsStatus WriteFileAtomically(FileSystem& fs, const std::string& path, std::string_view contents,
                            bool wait_for_disk) {
  AtomicFileWriter writer(fs, path);
  FsStatus status = writer.Open();
  if (status.ok()) status = writer.Append(contents);
  if (status.ok()) status = writer.Commit(wait_for_disk);
  return status;
}

FsStatus CopyToNewFile(FileSystem& fs, const std::string& path, const std::string& copy) {
  std::string contents;
  FsStatus status = fs.ReadFile(path, &contents);
  if (!status.ok()) return status;
  std::unique_ptr<WritableFile> file;
  status = fs.NewExclusiveFile(copy, path, &file);
  // Returning here, before any removal, means a copy name that is already taken is never removed.
  if (!status.ok()) return status;
  status = file->Append(contents);
  if (status.ok()) status = file->Sync();
  const FsStatus closed = file->Close();
  if (status.ok()) status = closed;
  if (status.ok()) status = fs.SyncFolder(copy);
  // Only the file this call created is removed, after a failed write, sync, close or folder sync.
  if (!status.ok()) fs.RemoveFile(copy);
  return status;
}

}  // namespace qht
