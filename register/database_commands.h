#pragma once
// The database commands of the "File" menu: a new, empty database set, opening
// another one, and bringing in the contacts of a previous-generation file.
#include <QObject>

#include "app/program_state.h"

namespace qht {

class ContactRegister;

class DatabaseCommands : public QObject {
  Q_OBJECT
 public:
  DatabaseCommands(ProgramState& state, ContactRegister& contacts, QWidget* window);

  // "Új...": a new database set beside the chosen name, with no contacts.
  void UjClick();
  // "Megnyitás...": another database set in place of the open one.
  void MegnyitasClick();
  // "Import (QHT 1.x)": asks whether to import and whether to empty the register first.
  void ImportClick();
  // At start: an empty register (or one holding only the sample contact) offers the import.
  void OfferImportForEmptyDatabase();
  // Copies the contacts of a chosen previous-generation file into the register.
  // The contacts present keep their numbers; the imported ones are numbered
  // after the highest present (and at least after `first_number`). With
  // `empty_first`, the register and its side tables are emptied once the
  // source has been opened, never before.
  void ImportContacts(int first_number, bool empty_first = false);

 signals:
  // The database set is about to change: what belongs to the open one (its
  // notes, the windows showing its contacts) closes.
  void SetClosing();
  // The new set is open; the record-change refresh follows at once.
  void SetOpened();

 private:
  // Runs `steps`, which replace or refill the database set, as one step: the
  // contacts and reminders tell nobody of the tables passed on the way, and
  // the record-change refresh runs once, on the new set.
  template <typename Steps>
  void SwitchSet(Steps&& steps);
  std::optional<std::string> ChooseDatabase(const QString& title, const QString& filter, bool existing);
  bool OpenImportSource(const std::string& path);
  void EmptyBeforeImport();
  void NumberImportedContacts(int copied, int after, class TableProgress& progress);
  void ShowOpenDatabase();
  // Says so when the settings file, which holds Windows-1250 text, cannot remember the open database.
  void WarnIfNotRemembered();

  ProgramState& state_;
  DatabaseTables& tables_;
  ContactRegister& contacts_;
  QWidget* window_;
};

}  // namespace qht
