#pragma once
// "Szinkronizálás" in the File menu: the account dialog, the sync with its
// progress and summary, and the quiet syncs at start and every N minutes.
#include <QDialog>
#include <QObject>
#include <QTimer>
#include <optional>
#include <string>

#include "app/program_state.h"
#include "carddav/server_sync.h"
#include "carddav/sync_schedule.h"

class QCheckBox;
class QLineEdit;
class QSpinBox;

namespace qht {

class Dialogs;

// The account: server address, user name, password, and when to sync by itself.
class TSzinkronForm : public QDialog {
  Q_OBJECT
 public:
  // `dialogs` says what is missing when the dialog is accepted without it.
  explicit TSzinkronForm(Dialogs& dialogs, QWidget* parent = nullptr);

  void SetValues(const QString& url, const QString& user, const QString& password, const SyncSchedule& schedule);
  QString Url() const;
  QString User() const;
  QString Password() const;
  SyncSchedule Schedule() const;

  QLineEdit* CimEdit;
  QLineEdit* FelhasznaloEdit;
  QLineEdit* JelszoEdit;
  QCheckBox* InditaskorCheck;
  QSpinBox* PercSpin;

  // Closes the dialog only when the address, the user and the password are given.
  void accept() override;

 private:
  Dialogs& dialogs_;
};

class CardDavSync : public QObject {
  Q_OBJECT
 public:
  // The progress belongs to `window`; the account dialog and the questions go through the state's dialogs.
  CardDavSync(ProgramState& state, QWidget* window);

  // "Szinkronizálás": the account dialog, then the sync, while the contacts are browsed.
  void SzinkronizalasClick();
  // Once the program has opened its database: a quiet sync when the settings ask for one at start, and the timer.
  void ProgramStarted();

 signals:
  // The sync changed the register's contacts.
  void ContactsChanged();

 private:
  bool Browsing() const;
  // The account of the open database's sync state, with the password the keyring or this run knows.
  ServerAccount RememberedAccount() const;
  // Runs one sync; a quiet one says nothing unless something needs the user.
  void Synchronize(ServerAccount account, bool quiet);
  void QuietSync();
  void StartSchedule();

  ProgramState& state_;
  QWidget* window_;
  QTimer timer_;
  std::optional<QString> session_password_;  // where no keyring runs, the password lives only this long
  bool running_ = false;
};

}  // namespace qht
