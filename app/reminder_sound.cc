/*
 * Finds a reminder's sound file under the data folder and plays it through the shell.
 */
#include "app/reminder_sound.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

#include "app/cp1250_input.h"
#include "app/shell/shell.h"

namespace qht {

QString ReminderSoundPath(const std::string& data_folder, const QString& sound_file) {
  // An absolute sound_file comes back unchanged; a relative one is joined to the folder.
  return QDir(QString::fromStdString(data_folder)).filePath(sound_file);
}

void PlayReminderSound(Shell& shell, const std::string& data_folder, const std::string& sound_file) {
  const QString name = FromCp1250(sound_file);
  if (name.isEmpty()) return;
  const QString path = ReminderSoundPath(data_folder, name);
  if (!QFileInfo(path).isFile()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The guard restores the cursor on leaving, even if PlayWave throws.
  const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
  shell.PlayWave(path);
}

}  // namespace qht
