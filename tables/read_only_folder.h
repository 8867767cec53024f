#pragma once
// For tests: a file system that takes no new file, as a read-only folder does.
#include <memory>
#include <string>

#include "tables/file_system.h"

namespace qht {

class ReadOnlyFolder : public FileSystemWrapper {
 public:
  ReadOnlyFolder() : FileSystemWrapper(*FileSystem::Default()) {}
  FsStatus NewExclusiveFile(const std::string& path, const std::string&, std::unique_ptr<WritableFile>*) override {
    return FsStatus::Failure("Cannot create file", path, "Permission denied");
  }
};

}  // namespace qht
