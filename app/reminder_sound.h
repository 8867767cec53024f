#pragma once
// The alarm of a due reminder, also played by the settings dialog's test button.
#include <string>

namespace qht {

class Shell;

// Plays `sound_file` (Windows-1250, as the settings hold it) to its end under
// the busy cursor. A bare name or a relative path is taken from the program
// folder, wherever the program was started from. A file that does not exist
// plays nothing and tells nothing.
void PlayReminderSound(Shell& shell, const std::string& program_folder, const std::string& sound_file);

}  // namespace qht
