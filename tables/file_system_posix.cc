#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "tables/file_system.h"
#include "tables/large_pages.h"

namespace qht {
namespace {

FsStatus Errno(std::string_view what, const std::string& path) {
  FsStatus status = FsStatus::Failure(what, path, std::strerror(errno));
  status.exists = errno == EEXIST;
  return status;
}

std::string DirectoryOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// "dir/" of "dir/name"; empty for a bare name.
std::string DirectoryPrefix(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The system's own limit on links followed while resolving one path.
constexpr int kMostLinksFollowed = 40;

// The new file is private until it holds the whole content; then it takes the
// owner, group and permissions of the file it is to replace.
void TakeOwnerAndMode(int fd, const struct stat& like) {
  if (::fchown(fd, like.st_uid, like.st_gid) != 0) {
    // Only root may give a file away; a user may still give it one of their groups.
    [[maybe_unused]] const int group_only = ::fchown(fd, static_cast<uid_t>(-1), like.st_gid);
  }
  ::fchmod(fd, like.st_mode & 07777);
}

class PosixWritableFile final : public WritableFile {
 public:
  PosixWritableFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  ~PosixWritableFile() override {
    if (fd_ >= 0) ::close(fd_);
  }
  FsStatus Append(std::string_view data) override { return WriteAll(data, -1); }
  FsStatus WriteAt(std::uint64_t offset, std::string_view data) override {
    return WriteAll(data, static_cast<off_t>(offset));
  }
  FsStatus Sync() override { return ::fsync(fd_) == 0 ? FsStatus::Ok() : Errno("Cannot flush file", path_); }
  FsStatus Close() override {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0 ? FsStatus::Ok() : Errno("Cannot close file", path_);
  }

 private:
  FsStatus WriteAll(std::string_view data, off_t offset) {
    while (!data.empty()) {
      const ssize_t n = offset < 0 ? ::write(fd_, data.data(), data.size())
                                   : ::pwrite(fd_, data.data(), data.size(), offset);
      if (n < 0) {
        if (errno == EINTR) continue;
        return Errno("Cannot write file", path_);
      }
      data.remove_prefix(static_cast<std::size_t>(n));
      if (offset >= 0) offset += n;
    }
    return FsStatus::Ok();
  }

  int fd_;
  std::string path_;
};

class PosixSequentialFile final : public SequentialFile {
 public:
  PosixSequentialFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  ~PosixSequentialFile() override { ::close(fd_); }
  FsStatus Read(char* dst, std::size_t n, std::size_t* got) override {
    for (;;) {
      const ssize_t r = ::read(fd_, dst, n);
      if (r < 0 && errno == EINTR) continue;
      if (r < 0) return Errno("Cannot read file", path_);
      *got = static_cast<std::size_t>(r);
      return FsStatus::Ok();
    }
  }

 private:
  int fd_;
  std::string path_;
};

class PosixFileSystem final : public FileSystem {
 public:
  FsStatus OpenSequential(const std::string& path, std::uint64_t* size,
                          std::unique_ptr<SequentialFile>* file) override {
    // Without O_NONBLOCK, opening a named pipe would wait for a writer; it is refused below instead.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return Errno("Cannot read file", path);
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(fd);
      return {"Cannot read file " + path + ": not a regular file"};
    }
    *size = static_cast<std::uint64_t>(st.st_size);
    *file = std::make_unique<PosixSequentialFile>(fd, path);
    return FsStatus::Ok();
  }

  bool FileExists(const std::string& path) override {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  }

  FsStatus ReadFile(const std::string& path, std::string* contents) override {
    std::uint64_t size = 0;
    std::unique_ptr<SequentialFile> file;
    FsStatus status = OpenSequential(path, &size, &file);
    contents->clear();
    if (status.ok()) {
      contents->reserve(static_cast<std::size_t>(size));
      AdviseLargePages(contents->data(), contents->capacity());
      contents->resize(static_cast<std::size_t>(size));
    }
    std::size_t done = 0;
    while (status.ok() && done < contents->size()) {
      std::size_t got = 0;
      status = file->Read(contents->data() + done, contents->size() - done, &got);
      if (got == 0) break;
      done += got;
    }
    contents->resize(done);
    return status;
  }

  std::string ResolveLinks(const std::string& path) override {
    std::string target = path;
    for (int hop = 0; hop < kMostLinksFollowed; ++hop) {
      char link[PATH_MAX];
      const ssize_t n = ::readlink(target.c_str(), link, sizeof link);
      if (n < 0 || static_cast<std::size_t>(n) == sizeof link) break;
      const std::string next(link, static_cast<std::size_t>(n));
      target = next.front() == '/' ? next : DirectoryPrefix(target) + next;
    }
    return target;
  }

  FsStatus CheckWritable(const std::string& path) override {
    // The effective ids decide, as they do when the file is opened.
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 || errno == ENOENT) return FsStatus::Ok();
    return Errno("Cannot create file", path);
  }

  bool SameFile(const std::string& a, const std::string& b) override {
    struct stat sa, sb;
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
  }

  std::optional<FileStamp> Stamp(const std::string& path) override {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    const auto nanoseconds = [](const timespec& t) { return std::int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec; };
    return FileStamp{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                     static_cast<std::uint64_t>(st.st_size), nanoseconds(st.st_mtim), nanoseconds(st.st_ctim)};
  }

  FsStatus NewExclusiveFile(const std::string& path, const std::string& like,
                            std::unique_ptr<WritableFile>* file) override {
    struct stat like_stat;
    const bool has_like = !like.empty() && ::stat(like.c_str(), &like_stat) == 0;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, has_like ? 0600 : 0666);
    if (fd < 0) return Errno("Cannot create file", path);
    if (has_like) TakeOwnerAndMode(fd, like_stat);
    *file = std::make_unique<PosixWritableFile>(fd, path);
    return FsStatus::Ok();
  }

  FsStatus RenameFile(const std::string& from, const std::string& to) override {
    if (::rename(from.c_str(), to.c_str()) != 0) return Errno("Cannot replace file", to);
    return FsStatus::Ok();
  }

  // The two names exchanged, which replaces the file as atomically as a
  // rename over it but does not make ext4 write it out, and the old file,
  // now under the other name, removed. Anything but a regular file in the
  // way, and a system without the exchange, get the rename and its messages.
  FsStatus ReplaceFileLazily(const std::string& from, const std::string& to) override {
    struct stat st;
    if (::lstat(to.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE) != 0)
      return RenameFile(from, to);
    // The new file is in place; an old one that cannot be removed is left, as a second link to it would be.
    ::unlink(from.c_str());
    return FsStatus::Ok();
  }

  FsStatus SyncFolder(const std::string& path) override {
    const std::string folder = DirectoryOf(path);
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return Errno("Cannot flush folder", folder);
    // Some file systems cannot sync a folder at all; their names are as safe as they get.
    const bool synced = ::fsync(dir) == 0 || errno == EINVAL || errno == EROFS;
    FsStatus status = synced ? FsStatus::Ok() : Errno("Cannot flush folder", folder);
    ::close(dir);
    return status;
  }

  FsStatus RemoveFile(const std::string& path) override {
    return ::unlink(path.c_str()) == 0 || errno == ENOENT ? FsStatus::Ok() : Errno("Cannot remove file", path);
  }
};

}  // namespace

FileSystem* FileSystem::Default() {
  static PosixFileSystem fs;
  return &fs;
}

}  // namespace qht
