#pragma once
// For tests: a file system that writes down every step that changes the disk
// and, when asked, ends the process at one of them without any clean-up, as
// a power cut or a kill would.
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "tables/file_system.h"

namespace qht {

class CuttingFileSystem : public FileSystemWrapper {
 public:
  // The exit status of a process ended at its cut.
  static constexpr int kCutExitCode = 86;

  // `cut_at` counts the changing steps from 1; 0 never cuts.
  explicit CuttingFileSystem(int cut_at = 0, FileSystem& target = *FileSystem::Default())
      : FileSystemWrapper(target), cut_at_(cut_at) {}

  // Each changing step so far: what it did and on which file.
  const std::vector<std::string>& Steps() const { return steps_; }

  FsStatus NewExclusiveFile(const std::string& path, const std::string& like,
                            std::unique_ptr<WritableFile>* file) override {
    Step("create " + path);
    std::unique_ptr<WritableFile> inner;
    FsStatus status = FileSystemWrapper::NewExclusiveFile(path, like, &inner);
    if (status.ok()) *file = std::make_unique<File>(*this, path, std::move(inner));
    return status;
  }
  FsStatus RenameFile(const std::string& from, const std::string& to) override {
    Step("rename " + from + " " + to);
    return FileSystemWrapper::RenameFile(from, to);
  }
  FsStatus RemoveFile(const std::string& path) override {
    Step("remove " + path);
    return FileSystemWrapper::RemoveFile(path);
  }
  FsStatus SyncFolder(const std::string& path) override {
    Step("sync-folder " + path);
    return FileSystemWrapper::SyncFolder(path);
  }

 private:
  class File final : public WritableFile {
   public:
    File(CuttingFileSystem& fs, std::string path, std::unique_ptr<WritableFile> inner)
        : fs_(fs), path_(std::move(path)), inner_(std::move(inner)) {}
    FsStatus Append(std::string_view data) override {
      fs_.Step("append " + path_);
      return inner_->Append(data);
    }
    FsStatus WriteAt(std::uint64_t offset, std::string_view data) override {
      fs_.Step("write " + path_);
      return inner_->WriteAt(offset, data);
    }
    FsStatus Sync() override {
      fs_.Step("sync " + path_);
      return inner_->Sync();
    }
    FsStatus Close() override {
      fs_.Step("close " + path_);
      return inner_->Close();
    }

   private:
    CuttingFileSystem& fs_;
    std::string path_;
    std::unique_ptr<WritableFile> inner_;
  };

  void Step(std::string what) {
    steps_.push_back(std::move(what));
    if (static_cast<int>(steps_.size()) == cut_at_) ::_exit(kCutExitCode);
  }

  int cut_at_;
  std::vector<std::string> steps_;
};

}  // namespace qht
