#pragma once
// What the tests of the command-line tools share: a tool's outcome, a word
// quoted for the shell that runs it, and a file read whole.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace qht {

struct Outcome {
  int status = -1;
  std::string out, err;
};

inline std::string ShellQuoted(const std::string& word) {
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

}  // namespace qht
