#pragma once
// The file system behind a seam, so that tests can make any step of a save fail.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace qht {

// The outcome of a file operation: empty when it worked, else the reason.
struct FsStatus {
  std::string error;   // what failed, on which file, and why
  std::string reason;  // why alone, for a message that names another file
  bool exists = false;  // an exclusive creation found its name taken
  bool ok() const { return error.empty(); }
  std::string_view Reason() const { return reason.empty() ? std::string_view(error) : std::string_view(reason); }
  static FsStatus Ok() { return {}; }
  // "<what> <path>: <reason>"
  static FsStatus Failure(std::string_view what, const std::string& path, std::string_view reason);
};

// One state of a file: which file it is, how long, and when it last changed.
// A file written again, or replaced by another, shows another stamp.
struct FileStamp {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  std::int64_t modified_ns = 0;
  std::int64_t changed_ns = 0;
  bool operator==(const FileStamp&) const = default;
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
  // The file `path` finally names: symbolic links followed to their end, also
  // to a file that does not exist yet.
  virtual std::string ResolveLinks(const std::string& path) = 0;
  // Refuses an existing file that this process may not write, as opening it for writing would.
  virtual FsStatus CheckWritable(const std::string& path) = 0;
  // Whether two paths name one existing file.
  virtual bool SameFile(const std::string& a, const std::string& b) = 0;
  // The stamp of an existing file; none where the file system cannot tell one.
  virtual std::optional<FileStamp> Stamp(const std::string& path);
  // Creates `path`, which must not exist yet (else the status says `exists`).
  // When the file `like` exists, the new one takes its permissions, and its
  // owner and group where the system allows.
  virtual FsStatus NewExclusiveFile(const std::string& path, const std::string& like,
                                    std::unique_ptr<WritableFile>* file) = 0;
  // Replaces `to` by `from` in one step; the change is durable once the
  // folder of `to` has been synced.
  virtual FsStatus RenameFile(const std::string& from, const std::string& to) = 0;
  // The same replacement for a file that need not reach the disk soon. A
  // rename over a file makes some file systems write the new one out at once
  // (ext4 does, and the label window waited on it for its list of 9 MB);
  // this one asks for nothing of the kind where the system allows.
  virtual FsStatus ReplaceFileLazily(const std::string& from, const std::string& to) { return RenameFile(from, to); }
  virtual FsStatus RemoveFile(const std::string& path) = 0;
  // Brings the folder that holds `path` to disk: names made, replaced or
  // removed there survive a power cut once this returns.
  virtual FsStatus SyncFolder(const std::string& path) = 0;

  static FileSystem* Default();
};

// Hands every call to another file system; tests override the calls they disturb.
class FileSystemWrapper : public FileSystem {
 public:
  explicit FileSystemWrapper(FileSystem& target) : target_(target) {}
  bool FileExists(const std::string& path) override { return target_.FileExists(path); }
  FsStatus ReadFile(const std::string& path, std::string* contents) override {
    return target_.ReadFile(path, contents);
  }
  FsStatus OpenSequential(const std::string& path, std::uint64_t* size,
                          std::unique_ptr<SequentialFile>* file) override {
    return target_.OpenSequential(path, size, file);
  }
  std::string ResolveLinks(const std::string& path) override { return target_.ResolveLinks(path); }
  FsStatus CheckWritable(const std::string& path) override { return target_.CheckWritable(path); }
  bool SameFile(const std::string& a, const std::string& b) override { return target_.SameFile(a, b); }
  std::optional<FileStamp> Stamp(const std::string& path) override { return target_.Stamp(path); }
  FsStatus NewExclusiveFile(const std::string& path, const std::string& like,
                            std::unique_ptr<WritableFile>* file) override {
    return target_.NewExclusiveFile(path, like, file);
  }
  FsStatus RenameFile(const std::string& from, const std::string& to) override { return target_.RenameFile(from, to); }
  FsStatus RemoveFile(const std::string& path) override { return target_.RemoveFile(path); }
  FsStatus SyncFolder(const std::string& path) override { return target_.SyncFolder(path); }

 private:
  FileSystem& target_;
};

// Writes a file through a temporary file beside the file its path finally
// names (links resolved): either the whole new content is in place after
// Commit, or the old file is untouched. Every failure names the path given,
// never the temporary file. The rename gives the file a new identity, so a
// second hard link to it keeps the old content.
class AtomicFileWriter {
 public:
  AtomicFileWriter(FileSystem& fs, std::string path);
  ~AtomicFileWriter();  // removes the temporary file unless committed
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  FsStatus Open();
  FsStatus Append(std::string_view data);
  FsStatus WriteAt(std::uint64_t offset, std::string_view data);
  // Flushes to disk, renames over the target and syncs its folder: when it
  // returns, the new content survives a power cut. Without `wait_for_disk`
  // the file is still replaced whole, but may not be on the disk yet.
  FsStatus Commit(bool wait_for_disk = true);

 private:
  FsStatus Naming(std::string_view what, const FsStatus& cause) const;

  FileSystem& fs_;
  std::string path_;
  std::string target_;
  std::string temporary_;  // empty until made
  std::unique_ptr<WritableFile> file_;
  bool committed_ = false;
};

FsStatus WriteFileAtomically(FileSystem& fs, const std::string& path, std::string_view contents,
                            bool wait_for_disk = true);

// Copies `path` to a new file `copy`, which must not exist yet, on disk with
// its folder when it returns; a copy that cannot be finished is removed.
FsStatus CopyToNewFile(FileSystem& fs, const std::string& path, const std::string& copy);

}  // namespace qht
