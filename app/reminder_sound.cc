#include "notes/reminder_sound.h"

#include <QApplication>
#include <QFileInfo>
#include <QScopeGuard>

#include "app/cp1250_input.h"
#include "app/shell/shell.h"

namespace qht {

void PlayReminderSound(Shell& shell, const std::string& sound_file) {
  const QString path = FromCp1250(sound_file);
  if (path.isEmpty() || !QFileInfo(path).isFile()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
  shell.PlayWave(path);
}

}  // namespace qht
