#include "app/program_state.h"

namespace qht {

ProgramState::ProgramState(Shell& shell_service, Dialogs& dialogs_service, std::string folder)
    : shell(shell_service), dialogs(dialogs_service), program_folder(std::move(folder)) {}

std::string ProgramState::SettingsFilePath() const { return program_folder + std::string(kSettingsFileName); }

void ProgramState::ReadSettingsFile(const Settings& defaults, char decimal_separator) {
  settings = defaults;
  settings_file = IniFile();
  std::string bytes;
  if (FileSystem::Default()->ReadFile(SettingsFilePath(), &bytes).ok()) settings_file = IniFile::Parse(bytes);
  LoadSettings(settings_file, settings, decimal_separator);
}

FsStatus ProgramState::WriteSettingsFile(bool database_exists, char decimal_separator) {
  settings_file = SaveSettings(settings, settings_file, database_exists, decimal_separator);
  return WriteFileAtomically(*FileSystem::Default(), SettingsFilePath(), settings_file.Serialize());
}

}  // namespace qht
