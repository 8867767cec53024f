#pragma once
// What every window of the program shares: the open database set, the
// settings and their file, the program's folders, the current database, the
// contact marked for label printing, the e-mail collector, and the two
// services through which windows reach the desktop and ask the user.
#include <string>

#include "app/database_tables.h"
#include "app/email_collection.h"
#include "app/ini_file.h"
#include "app/program_places.h"
#include "app/settings.h"
#include "tables/file_system.h"

namespace qht {

class Dialogs;
class Shell;

struct ProgramState {
  ProgramState(Shell& shell, Dialogs& dialogs, ProgramPlaces places);
  // Everything beside the program in `program_folder`, which ends with its separator.
  ProgramState(Shell& shell, Dialogs& dialogs, const std::string& program_folder);

  Shell& shell;
  Dialogs& dialogs;
  // The default database, the name days and the work tables live in its data
  // folder, the settings file in its settings folder.
  const ProgramPlaces places;

  DatabaseTables tables;
  Settings settings;
  // The file as it was read: keys this program does not know are written back unchanged.
  IniFile settings_file;
  // The contacts file of the open database set, as the file system names it (UTF-8).
  std::string database_path;
  int print_mark = 0;  // Azon of the contact marked for label printing, 0 for none
  EmailCollection email_collection;

  std::string SettingsFilePath() const;
  // `defaults` overlaid with what the settings file holds; a missing or
  // unreadable file leaves the defaults.
  void ReadSettingsFile(const Settings& defaults, char decimal_separator);
  // Writes `settings` over the file's previous keys; the database path only
  // when `database_exists`.
  FsStatus WriteSettingsFile(bool database_exists, char decimal_separator);
};

}  // namespace qht
