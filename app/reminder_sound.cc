#include "app/reminder_sound.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

#include "app/cp1250_input.h"
#include "app/shell/shell.h"

namespace qht {

void PlayReminderSound(Shell& shell, const std::string& program_folder, const std::string& sound_file) {
  QString path = FromCp1250(sound_file);
  if (path.isEmpty()) return;
  if (QFileInfo(path).isRelative()) path = QDir(QString::fromStdString(program_folder)).filePath(path);
  if (!QFileInfo(path).isFile()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
  shell.PlayWave(path);
}

}  // namespace qht
