#pragma once
// The desktop services of a Linux desktop, through Qt and the XDG conventions.
#include <QUrl>
#include <chrono>
#include <optional>
#include <string>

#include "app/shell/shell.h"

namespace qht {

// The address an item is opened as, or nothing when it must not be opened.
// A text with a scheme the program hands out (mailto:, skype:, http: …) is an
// address, "www." alone means a web page, and anything else is a file path,
// so that no item can ever be run as a command.
std::optional<QUrl> UrlForItem(const QString& item);

// $XDG_CONFIG_HOME/autostart, or ~/.config/autostart.
QString AutostartFolder();
// The desktop entry that starts `program` at logon.
QString AutostartEntryText(const QString& name, const QString& program);

// The desktop's opener: a program given the item as its one argument, which
// hands it to its program and exits, with status 0 when that worked. One
// still running after `answer_wait` has taken the item.
struct Opener {
  QString program = QStringLiteral("xdg-open");
  std::chrono::milliseconds answer_wait{3000};
};

class QtShell : public Shell {
 public:
  explicit QtShell(std::string wave_device = "default", Opener opener = {})
      : wave_device_(std::move(wave_device)), opener_(std::move(opener)) {}

  bool OpenItem(const QString& item, ShowMode mode) override;
  QIcon FileIcon(const QString& path) override;
  QString DocumentsFolder() override;
  bool WriteAutostart(const QString& name, const QString& command) override;
  bool AutostartExists(const QString& name) override;
  void DeleteAutostart(const QString& name) override;
  void PlayWave(const QString& path) override;
  void SetWindowOpacity(QWidget* window, int level) override;
  QDate Today() override;
  QDateTime Now() override;

 private:
  std::string wave_device_;
  Opener opener_;
};

}  // namespace qht
