#pragma once
// The alarm of a due reminder, also played by the settings dialog's test button.
#include <QString>
#include <string>

namespace qht {

class Shell;

// Where the alarm `sound_file` is: a bare name or a relative path is taken
// from `data_folder`, wherever the program was started from.
QString ReminderSoundPath(const std::string& data_folder, const QString& sound_file);

// Plays `sound_file` (Windows-1250, as the settings hold it; found as
// ReminderSoundPath says) to its end under the busy cursor. A file that does
// not exist plays nothing and tells nothing.
void PlayReminderSound(Shell& shell, const std::string& data_folder, const std::string& sound_file);

}  // namespace qht
