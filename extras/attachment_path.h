#pragma once
// Where an attached file lies: a folder and a file name, stored apart and
// joined with the platform's separator. A folder is kept without its closing
// separator, except the root, which is nothing without it.
#include <string>
#include <string_view>

namespace qht {

struct FolderAndName {
  std::string folder;
  std::string name;
  bool operator==(const FolderAndName&) const = default;
};

// A chosen file's full path split into its folder and its name.
FolderAndName SplitFilePath(std::string_view path);

// The folder an attachment row names: its own, or the program's folder when
// the row's is empty. `program_folder` may end with its separator.
std::string AttachmentFolder(std::string_view file_dir, std::string_view program_folder);

// `folder`, the separator (unless the folder already ends with one) and `name`.
std::string JoinPath(std::string_view folder, std::string_view name);

// The name's extension with its dot; empty when the name has none.
std::string ExtensionOf(std::string_view name);

}  // namespace qht
