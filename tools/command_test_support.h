#pragma once
// What the tests of the command-line tools share: a tool's outcome, a word
// quoted for the shell that runs it, and the test folder with its file helpers.
#include <string>

#include "tables/test_folder.h"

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

}  // namespace qht
