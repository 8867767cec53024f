#pragma once
// The file system behind a seam, so that tests can make any step of a save fail.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace qht {

// The outcome of a file operation: empty when it worked, else the reason.
struct FsStatus {
  std::string error;
  bool ok() const { return error.empty(); }
  static FsStatus Ok() { return {}; }
};

class WritableFile {
 public:
  virtual ~WritableFile() = default;
  virtual FsStatus Append(std::string_view data) = 0;
  virtual FsStatus WriteAt(std::uint64_t offset, std::string_view data) = 0;
  virtual FsStatus Sync() = 0;
  virtual FsStatus Close() = 0;
};

// A file read front to back in pieces.
class SequentialFile {
 public:
  virtual ~SequentialFile() = default;
  // Reads up to `n` bytes; `*got` is 0 at the end of the file.
  virtual FsStatus Read(char* dst, std::size_t n, std::size_t* got) = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual bool FileExists(const std::string& path) = 0;
  virtual FsStatus ReadFile(const std::string& path, std::string* contents) = 0;
  // Opens a file to be read in pieces; `*size` is its size at opening. By
  // default the whole file is read at once and handed out from memory.
  virtual FsStatus OpenSequential(const std::string& path, std::uint64_t* size,
                                  std::unique_ptr<SequentialFile>* file);
  // Creates (or truncates) the file; `mode_like` names a file whose permissions the new one takes, when it exists.
  virtual FsStatus NewWritableFile(const std::string& path, const std::string& mode_like,
                                   std::unique_ptr<WritableFile>* file) = 0;
  // Replaces `to` by `from` in one step and makes the change durable.
  virtual FsStatus RenameFile(const std::string& from, const std::string& to) = 0;
  virtual FsStatus RemoveFile(const std::string& path) = 0;

  static FileSystem* Default();
};

// Writes a file through a temporary file beside it: either the whole new
// content is in place after Commit, or the old file is untouched.
class AtomicFileWriter {
 public:
  AtomicFileWriter(FileSystem& fs, std::string path);
  ~AtomicFileWriter();  // removes the temporary file unless committed
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  FsStatus Open();
  FsStatus Append(std::string_view data);
  FsStatus WriteAt(std::uint64_t offset, std::string_view data);
  FsStatus Commit();  // flushes to disk, then renames over the target

 private:
  FileSystem& fs_;
  std::string path_;
  std::string temporary_;
  std::unique_ptr<WritableFile> file_;
  bool committed_ = false;
};

FsStatus WriteFileAtomically(FileSystem& fs, const std::string& path, std::string_view contents);

// The temporary name a save writes to before it renames over `path`.
std::string TemporaryPathFor(const std::string& path);

}  // namespace qht
