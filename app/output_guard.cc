/*
 * Decides whether writing a file would overwrite a table. Each path is reduced to the absolute,
 * link-resolved file it finally names, then compared with every file of the database set. A hard
 * link, which keeps its own name, is caught by a same-file check. Any other existing file that
 * IsTableFile accepts counts as a table as well.
 */
#include "app/output_guard.h"

#include <algorithm>
#include <filesystem>

#include "app/database_set.h"
#include "tables/table_image.h"

namespace qht {
namespace {

// The file a writer of `path` replaces: the one its path finally names, as an absolute path.
std::string Target(FileSystem& fs, const std::string& path) {
  // Links are resolved before normalising. Both "sub/../Ugyfelek.qh" and a symlink to it therefore
  // reduce to the same string.
  return std::filesystem::absolute(fs.ResolveLinks(path)).lexically_normal().string();
}

}  // namespace

std::vector<std::string> DatabaseSetFiles(const std::string& database_path) {
  const std::string base = BasePath(database_path);
  return {database_path, PhotoTablePath(base), AttachmentTablePath(base), ReminderTablePath(base)};
}

bool LandsOnTable(FileSystem& fs, const std::string& out, const std::vector<std::string>& tables) {
  const std::string target = Target(fs, out);
  const bool one_of_tables = std::any_of(tables.begin(), tables.end(), [&](const std::string& table) {
    // A hard link has a different path from the table, so only SameFile matches it.
    return Target(fs, table) == target || fs.SameFile(table, target);
  });
  // This catches tables outside the open set, such as the name-day table.
  return one_of_tables || IsTableFile(fs, target);
}

std::string OutputOverTableText(const std::string& out) {
  return "A(z) " + out + " file egy adatbázis táblája: az export felülírná, és az adatok elvesznének.";
}

}  // namespace qht
