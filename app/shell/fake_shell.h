#pragma once
// A scripted desktop for window tests: records what was opened and played,
// answers from queued results, keeps autostart entries in memory and tells
// the time it is told.
#include <QWidget>
#include <deque>
#include <map>
#include <vector>

#include "app/shell/shell.h"

namespace qht {

class FakeShell : public Shell {
 public:
  struct Opened {
    QString item;
    ShowMode mode;
  };

  std::vector<Opened> opened;
  std::deque<bool> open_results;  // unscripted openings succeed
  std::map<QString, QIcon> icons;
  QString documents_folder = QStringLiteral("/home/user/Dokumentumok");
  std::map<QString, QString> autostart;  // name → command
  std::vector<QString> played;
  std::map<QWidget*, int> opacity;
  QDateTime now = QDateTime(QDate(2024, 3, 3), QTime(9, 0));

  bool OpenItem(const QString& item, ShowMode mode) override {
    opened.push_back({item, mode});
    if (open_results.empty()) return true;
    const bool result = open_results.front();
    open_results.pop_front();
    return result;
  }
  QIcon FileIcon(const QString& path) override {
    const auto it = icons.find(path);
    return it == icons.end() ? QIcon() : it->second;
  }
  QString DocumentsFolder() override { return documents_folder; }
  bool WriteAutostart(const QString& name, const QString& command) override {
    autostart[name] = command;
    return true;
  }
  bool AutostartExists(const QString& name) override { return autostart.count(name) != 0; }
  void DeleteAutostart(const QString& name) override { autostart.erase(name); }
  void PlayWave(const QString& path) override { played.push_back(path); }
  void SetWindowOpacity(QWidget* window, int level) override {
    opacity[window] = level;
    window->setWindowOpacity(level / 255.0);
  }
  QDate Today() override { return now.date(); }
  QDateTime Now() override { return now; }
};

}  // namespace qht
