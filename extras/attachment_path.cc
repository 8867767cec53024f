/*
 * Splits, joins and trims file paths using only '/' as the separator. Closing separators are
 * removed from folders, but the root keeps its one.
 */
#include "extras/attachment_path.h"

namespace qht {
namespace {

constexpr char kSeparator = '/';

std::string WithoutClosingSeparator(std::string_view folder) {
  while (folder.size() > 1 && folder.back() == kSeparator) folder.remove_suffix(1);
  return std::string(folder);
}

}  // namespace

FolderAndName SplitFilePath(std::string_view path) {
  const std::size_t last = path.rfind(kSeparator);
  if (last == std::string_view::npos) return {"", std::string(path)};
  // A separator at position 0 means the file lies in the root, whose folder is "/". For
  // "//srv//a.txt" the folder "//srv/" is trimmed to "//srv".
  const std::string_view folder = last == 0 ? path.substr(0, 1) : path.substr(0, last);
  return {WithoutClosingSeparator(folder), std::string(path.substr(last + 1))};
}

std::string AttachmentFolder(std::string_view file_dir, std::string_view program_folder) {
  return WithoutClosingSeparator(file_dir.empty() ? program_folder : file_dir);
}

std::string JoinPath(std::string_view folder, std::string_view name) {
  std::string path(folder);
  // An empty folder also gets the separator, so JoinPath("", "a") gives "/a".
  if (path.empty() || path.back() != kSeparator) path += kSeparator;
  return path.append(name);
}

std::string ExtensionOf(std::string_view name) {
  // Only the last dot counts: "archivum.tar.gz" gives ".gz". A name that starts with its only dot
  // is all extension.
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot));
}

}  // namespace qht
