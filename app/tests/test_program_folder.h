#pragma once
// A program folder of its own for one window test: the delivered data files,
// and a settings file only when the test writes one.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/data/delivered_data.h"

namespace qht {

class TestProgramFolder {
 public:
  TestProgramFolder() {
    static int counter = 0;
    dir_ = std::filesystem::temp_directory_path() /
           ("qht_program_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    WriteDeliveredData(Path(), {});
  }
  ~TestProgramFolder() { std::filesystem::remove_all(dir_); }
  TestProgramFolder(const TestProgramFolder&) = delete;
  TestProgramFolder& operator=(const TestProgramFolder&) = delete;

  // The folder with its trailing separator, as the program names it.
  std::string Path() const { return dir_.string() + "/"; }
  std::string File(const std::string& name) const { return (dir_ / name).string(); }

 private:
  std::filesystem::path dir_;
};

}  // namespace qht
