/*
 * Holds the state every window shares and carries its settings between memory and the settings
 * file. Reading starts from the defaults and an empty file before overlaying what was read;
 * writing merges the settings into the kept file and replaces the file on disk atomically.
 */
#include "app/program_state.h"

namespace qht {

ProgramState::ProgramState(Shell& shell_service, Dialogs& dialogs_service, ProgramPlaces program_places)
    : shell(shell_service), dialogs(dialogs_service), places(std::move(program_places)) {}

ProgramState::ProgramState(Shell& shell_service, Dialogs& dialogs_service, const std::string& program_folder)
    : ProgramState(shell_service, dialogs_service, ProgramPlaces::Beside(program_folder)) {}

std::string ProgramState::SettingsFilePath() const {
  return places.settings_folder + std::string(kSettingsFileName);
}

void ProgramState::ReadSettingsFile(const Settings& defaults, char decimal_separator) {
  settings = defaults;
  settings_file = IniFile();
  std::string bytes;
  // On a failed read the empty IniFile stays, so LoadSettings leaves the defaults in place.
  if (FileSystem::Default()->ReadFile(SettingsFilePath(), &bytes).ok()) settings_file = IniFile::Parse(bytes);
  LoadSettings(settings_file, settings, decimal_separator);
}

FsStatus ProgramState::WriteSettingsFile(bool database_exists, char decimal_separator) {
  settings_file = SaveSettings(settings, settings_file, database_exists, decimal_separator);
  return WriteFileAtomically(*FileSystem::Default(), SettingsFilePath(), settings_file.Serialize());
}

}  // namespace qht
