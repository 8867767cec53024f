#pragma once
// What the user reads when the table engine fails on a file: a Hungarian
// sentence that names the file and says what happened, and apart from it the
// engine's own text, which stays as the engine words it.
#include <string>
#include <string_view>

namespace qht {

struct FileErrorText {
  // "A(z) <path> file …": missing, damaged, cannot be read or cannot be
  // written (with the cause where the system gave one the user can act on:
  // no permission, no room, a read-only medium, a missing folder).
  std::string sentence;
  // The engine's words, for whoever wants to know more.
  std::string details;
};

// `path` and the texts are UTF-8, as paths are; an engine message that is
// not UTF-8 (one naming a Windows-1250 field) is converted from Windows-1250.
FileErrorText DescribeFileError(std::string_view path, std::string_view engine_message);

}  // namespace qht
