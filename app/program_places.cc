/*
 * Decides and prepares the program's folders. FactsOf reads write access, installed data and the
 * environment. ChoosePlaces turns those facts into folders, either everything beside the program
 * or the user's XDG data and config folders. PrepareUserFolders then creates the user's folders
 * and copies each delivered file that is missing, never overwriting one that exists.
 */
#include "app/program_places.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "app/database_set.h"
#include "app/settings.h"
#include "tables/file_system.h"

namespace qht {
namespace {

namespace fs = std::filesystem;

std::string WithSeparator(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

// A base folder from the environment, which the XDG rules take only as an absolute path.
std::string BaseFolder(const std::string& variable, const std::string& home, std::string_view under_home) {
  // A relative value is ignored. XDG_DATA_HOME "data" falls back to HOME plus ".local/share/".
  if (!variable.empty() && variable.front() == '/') return WithSeparator(variable);
  return WithSeparator(home) + std::string(under_home);
}

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// Creates the missing folders of `folder` one by one, each readable by the user alone.
PlaceProblem MakeFolder(const std::string& folder) {
  std::string made;
  // Each step adds one path component and creates the folder so far. The root and the empty part
  // after a trailing separator are skipped.
  for (const auto& part : fs::path(folder)) {
    made = (fs::path(made) / part).string();
    if (part.empty() || part == "/") continue;
    // EEXIST is tolerated, but what exists may be a file. The check at 583 catches that.
    if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) return {folder, std::strerror(errno)};
  }
  std::error_code error;
  if (!fs::is_directory(folder, error)) return {folder, "not a folder"};
  return {};
}

}  // namespace

ProgramPlaces ProgramPlaces::Beside(const std::string& program_folder) {
  return {program_folder, program_folder, std::string()};
}

// Normalising keeps a trailing separator. "/usr/bin/" has no filename, so its parent "/usr/bin" is
// used and gives "/usr/share/qht/". "/opt/qht/bin" gives "/opt/qht/share/qht/".
std::string InstalledDataFolder(std::string_view program_folder) {
  const fs::path bin = fs::path(program_folder).lexically_normal();
  const fs::path without_separator = bin.has_filename() ? bin : bin.parent_path();
  return (without_separator.parent_path() / "share" / "qht").string() + "/";
}

ProgramPlaces ChoosePlaces(const PlaceFacts& facts) {
  // Only a writable folder without installed data keeps everything beside the program.
  if (facts.program_folder_writable && !facts.installed_data_exists) return ProgramPlaces::Beside(facts.program_folder);
  return {BaseFolder(facts.xdg_data_home, facts.home, ".local/share/") + "qht/",
          BaseFolder(facts.xdg_config_home, facts.home, ".config/") + "qht/",
          facts.installed_data_exists ? InstalledDataFolder(facts.program_folder) : facts.program_folder};
}

PlaceFacts FactsOf(const std::string& program_folder) {
  PlaceFacts facts;
  facts.program_folder = program_folder;
  facts.program_folder_writable = ::access(program_folder.c_str(), W_OK) == 0;
  std::error_code error;
  facts.installed_data_exists =
      fs::is_regular_file(DefaultDatabasePath(InstalledDataFolder(program_folder)), error);
  facts.home = Environment("HOME");
  facts.xdg_data_home = Environment("XDG_DATA_HOME");
  facts.xdg_config_home = Environment("XDG_CONFIG_HOME");
  return facts;
}

const std::vector<std::string>& DeliveredFileNames() {
  // Built once on first use. The names are relative, since they come from paths with an empty
  // folder.
  static const std::vector<std::string> names = [] {
    const std::string database = DefaultDatabasePath("");
    const std::string base = BasePath(database);
    return std::vector<std::string>{database,
                                    PhotoTablePath(base),
                                    AttachmentTablePath(base),
                                    ReminderTablePath(base),
                                    NameDayTablePath(""),
                                    LabelSelectionTablePath(""),
                                    LabelPrintTablePath(""),
                                    Settings().alarm_sound};
  }();
  return names;
}

std::vector<PlaceProblem> PrepareUserFolders(const ProgramPlaces& places, FileSystem& files) {
  if (places.BesideProgram()) return {};
  std::vector<PlaceProblem> problems;
  // A settings folder failure is recorded but copying goes on. A data folder failure stops here,
  // since no copy could be written.
  if (PlaceProblem problem = MakeFolder(places.settings_folder); !problem.error.empty()) problems.push_back(problem);
  if (PlaceProblem problem = MakeFolder(places.data_folder); !problem.error.empty()) {
    problems.push_back(problem);
    return problems;
  }
  for (const std::string& name : DeliveredFileNames()) {
    const std::string copy = places.data_folder + name;
    // An existing file is kept, so the user's own data is never replaced.
    if (files.FileExists(copy)) continue;
    std::string contents;
    FsStatus status = files.ReadFile(places.delivered_folder + name, &contents);
    // Written whole or not at all: a copy cut short would pass for the user's own file at the next start.
    if (status.ok()) status = WriteFileAtomically(files, copy, contents);
    // A failed read or a failed write is recorded under the copy's path.
    if (!status.ok()) problems.push_back({copy, status.error});
  }
  return problems;
}

}  // namespace qht
