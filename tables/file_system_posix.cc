#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tables/file_system.h"

namespace qht {
namespace {

FsStatus Errno(std::string_view what, const std::string& path) {
  return {std::string(what) + " " + path + ": " + std::strerror(errno)};
}

std::string DirectoryOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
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
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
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
    contents->resize(status.ok() ? static_cast<std::size_t>(size) : 0);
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

  FsStatus NewWritableFile(const std::string& path, const std::string& mode_like,
                           std::unique_ptr<WritableFile>* file) override {
    mode_t mode = 0644;
    struct stat st;
    if (!mode_like.empty() && ::stat(mode_like.c_str(), &st) == 0) mode = st.st_mode & 07777;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) return Errno("Cannot create file", path);
    ::fchmod(fd, mode);
    *file = std::make_unique<PosixWritableFile>(fd, path);
    return FsStatus::Ok();
  }

  FsStatus RenameFile(const std::string& from, const std::string& to) override {
    if (::rename(from.c_str(), to.c_str()) != 0) return Errno("Cannot replace file", to);
    const int dir = ::open(DirectoryOf(to).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
    return FsStatus::Ok();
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
