#pragma once
// What the program asks of the desktop: opening items with their programs,
// file icons, the documents folder, the start-with-the-desktop entry, the
// alarm sound, window opacity and the clock. One real implementation for
// the program, a scripted fake for tests.
#include <QDate>
#include <QDateTime>
#include <QIcon>
#include <QString>

class QWidget;

namespace qht {

enum class ShowMode { Normal, Maximized, Show };

class Shell {
 public:
  virtual ~Shell() = default;

  // `item` is a file path, a web address or a "mailto:" / "skype:" text. True
  // when the desktop took it, false when it has no program for it or cannot
  // open it; nothing waits for the started program. `mode` is how its window
  // should appear, where the desktop lets the caller say so.
  virtual bool OpenItem(const QString& item, ShowMode mode) = 0;
  virtual QIcon FileIcon(const QString& path) = 0;
  // Empty when the desktop has none.
  virtual QString DocumentsFolder() = 0;

  // The entry that starts `command` (a program path) when the user logs on.
  virtual bool WriteAutostart(const QString& name, const QString& command) = 0;
  virtual bool AutostartExists(const QString& name) = 0;
  virtual void DeleteAutostart(const QString& name) = 0;

  // Plays a wave file to its end; silent when it cannot be played.
  virtual void PlayWave(const QString& path) = 0;
  // 0 invisible … 255 opaque.
  virtual void SetWindowOpacity(QWidget* window, int level) = 0;

  virtual QDate Today() = 0;
  virtual QDateTime Now() = 0;
};

}  // namespace qht
