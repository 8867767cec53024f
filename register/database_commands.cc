/*
 * Carries out the database menu commands: making a new set, opening another set, and importing
 * contacts from another database file. Each command asks for a file through ChooseDatabase and
 * does its table work inside SwitchSet. SwitchSet announces the closing, holds back the controls
 * of T1 and P1, and restores them in a guard that runs however the steps end. After a switch, the
 * side tables are opened anew and the register shows the database's name, its record count and its
 * first contact. Importing appends the source's contacts and numbers them above every number in
 * use, so side rows keep pointing at their own contacts.
 */
#include "register/database_commands.h"

#include <QScopeGuard>
#include <cstdint>
#include <filesystem>
#include <limits>

#include "app/cp1250_input.h"
#include "app/dialogs.h"
#include "app/handler_errors.h"
#include "app/set_consistency.h"
#include "app/table_progress.h"
#include "register/contact_register.h"

namespace qht {
namespace {

// Shown whenever a chosen file cannot be opened as a contacts database.
const QString kWrongFormat = QStringLiteral("Nem megfelelő file formátum!");

// The count is checked before First, so the current record moves only when there is exactly one. A
// name of only spaces ends up empty, because find_last_not_of returns npos and npos + 1 wraps to
// 0.
bool IsEmptyOrSample(TQhTable& contacts) {
  if (contacts.RecordCount() == 0) return true;
  if (contacts.RecordCount() != 1) return false;
  contacts.First();
  std::string name = contacts.FieldByName("Nev").AsString();
  name.erase(0, name.find_first_not_of(' '));
  name.erase(name.find_last_not_of(' ') + 1);
  return name == "Minta Elek";
}

}  // namespace

DatabaseCommands::DatabaseCommands(ProgramState& state, ContactRegister& contacts, QWidget* window)
    : QObject(window), state_(state), tables_(state.tables), contacts_(contacts), window_(window) {}

// `existing` picks an open dialog or a save dialog, both starting in the data folder; a cancelled
// dialog gives nothing.
std::optional<std::string> DatabaseCommands::ChooseDatabase(const QString& title, const QString& filter,
                                                            bool existing) {
  const FileDialogRequest request{title, QString::fromStdString(state_.places.data_folder), QString(), filter,
                                  QString()};
  const std::optional<QString> chosen =
      existing ? state_.dialogs.OpenFileName(request) : state_.dialogs.SaveFileName(request);
  if (!chosen) return std::nullopt;
  return chosen->toStdString();
}

void DatabaseCommands::ShowOpenDatabase() {
  // Moving to the first contact triggers the record-change refresh for it.
  tables_.T1.First();
  contacts_.ShowDatabaseName();
  contacts_.ShowRecordCount();
}

template <typename Steps>
void DatabaseCommands::SwitchSet(Steps&& steps) {
  emit SetClosing();
  TQhTable& t1 = tables_.T1;
  TQhTable& p1 = tables_.P1;
  t1.DisableControls();
  p1.DisableControls();
  // The guard runs on every way out of `steps`, including an early return or an exception, so the
  // controls come back and SetOpened follows SetClosing.
  const auto opened = qScopeGuard([&] {
    p1.EnableControls();
    emit SetOpened();
    t1.EnableControls();
  });
  steps();
}

void DatabaseCommands::WarnIfNotRemembered() {
  // A path Windows-1250 can encode is one CollectSettings can store; any other path is warned
  // about, because the next start opens a different database.
  if (ToCp1250(QString::fromStdString(state_.database_path))) return;
  state_.dialogs.Uzenet(
      QStringLiteral("Figyelmeztetés"),
      QStringLiteral("A(z) %1 adatbázis útvonalában olyan betű van, amelyet a beállítások file-ja nem tud "
                     "tárolni.\rA program a következő indításkor nem ezt az adatbázist nyitja meg.")
          .arg(QString::fromStdString(state_.database_path)),
      'F');
}

void DatabaseCommands::UjClick() {
  const auto chosen = ChooseDatabase(QStringLiteral("Hívótár [Új]"), QStringLiteral("QHT file (*.qh)"), false);
  if (!chosen) return;
  const std::string path = WithDatabaseExtension(*chosen);
  // The question is about the name with the extension, since that is the file that would be
  // written.
  if (std::filesystem::exists(path) &&
      !state_.dialogs.Uzenet(
          QStringLiteral("Megerősítés"),
          QString::fromStdString(path) + QStringLiteral(" file már létezik!\rFelülírja? (A file tartalma elveszik)"),
          'K'))
    return;
  SwitchSet([&] {
    const std::string previous = state_.database_path;
    // On failure, database_path keeps the previous set, so the side tables and the display that
    // follow belong to the reopened previous database.
    if (const auto failure = tables_.MakeNewSet(path)) {
      ShowFileError(state_.dialogs, failure->path, failure->message);
      // A set that could not be made in full gives way to the one that was open.
      ReportingFileErrors(state_.dialogs, previous,
                          [&] { tables_.OpenContacts(previous, contacts_.OrderingFieldName().toStdString()); });
    } else {
      state_.database_path = path;
    }
    contacts_.OpenSideTables();
    ShowOpenDatabase();
  });
  WarnIfNotRemembered();
}

void DatabaseCommands::MegnyitasClick() {
  const auto chosen = ChooseDatabase(QStringLiteral("Hívótár [Nyitás]"), QStringLiteral("QHT fileok (*.qh)"), true);
  if (!chosen) return;
  SwitchSet([&] {
    TQhTable& t1 = tables_.T1;
    const std::string current = state_.database_path;
    const std::string order = contacts_.OrderingFieldName().toStdString();
    // The current contacts are saved to their own file before the switch; a failed save is shown
    // but does not stop the switch.
    ReportingFileErrors(state_.dialogs, current, [&] { t1.SaveToFile(current); });
    try {
      tables_.OpenContacts(*chosen, order);
    } catch (const EDatabaseError&) {
      state_.dialogs.Uzenet(QStringLiteral("HIBA"), kWrongFormat, 'H');
      ReportingFileErrors(state_.dialogs, current, [&] { tables_.OpenContacts(current, order); });
      ShowOpenDatabase();
      return;
    }
    // The path changes only once the chosen file has opened.
    state_.database_path = *chosen;
    contacts_.OpenSideTables();
    ShowOpenDatabase();
  });
  WarnIfNotRemembered();
}

void DatabaseCommands::ImportClick() {
  if (!state_.dialogs.Uzenet(QStringLiteral("Megerősítés"), QStringLiteral("Importálja a meglévő névjegyeit?"), 'K'))
    return;
  const bool empty_first = state_.dialogs.Uzenet(
      QStringLiteral("Megerősítés"), QStringLiteral("Kiürítsem az aktuális adatbázist az importálás előtt?"), 'K');
  // Without emptying, numbering starts no lower than the record count; ImportContacts also raises
  // it above the highest number in use.
  ImportContacts(empty_first ? 0 : tables_.T1.RecordCount(), empty_first);
}

void DatabaseCommands::OfferImportForEmptyDatabase() {
  // The import is offered only for an empty database or one holding just the sample contact.
  if (!IsEmptyOrSample(tables_.T1)) return;
  state_.dialogs.Uzenet(QStringLiteral("Információ"),
                        QStringLiteral("Üres adatbázis. Most importálhatja a meglévő névjegyeit!"), 'I');
  if (state_.dialogs.Uzenet(QStringLiteral("Megerősítés"), QStringLiteral("Importálja a meglévő névjegyeit?"), 'K'))
    ImportContacts(0);
}

bool DatabaseCommands::OpenImportSource(const std::string& path) {
  try {
    // T2 is closed first, so it opens in the import role whatever it held before.
    tables_.T2.Close();
    DatabaseTables::OpenInRole(tables_.T2, path, TableRole::ImportSource);
    return true;
  } catch (const EDatabaseError&) {
    state_.dialogs.Uzenet(QStringLiteral("HIBA"), kWrongFormat, 'H');
    return false;
  }
}

void DatabaseCommands::EmptyBeforeImport() {
  tables_.T1.EmptyTable();
  for (TQhTable* side : {&tables_.P1, &tables_.K1, &tables_.C1}) {
    // A side file with no rows is not written again: each write waits for the disk.
    if (!side->Active() || side->HoldsEmptyFile()) continue;
    side->EmptyTable();
    const std::string path = side->FilePath();
    // Rows its file keeps are read back, so that the new numbers pass them by.
    if (!ReportingFileErrors(state_.dialogs, path, [&] { side->SaveToFile(path); }))
      ReportingFileErrors(state_.dialogs, path, [&] {
        side->Close();
        side->Open();
      });
  }
}

void DatabaseCommands::ImportContacts(int first_number, bool empty_first) {
  const auto chosen = ChooseDatabase(QStringLiteral("Hívótár [Nyitás]"), QStringLiteral("QHT fileok (*.qh)"), true);
  if (!chosen) return;
  TableProgress progress(QStringLiteral("Névjegyek importálása..."), window_);
  // Watching starts before T2 opens, so the reading of the old contacts is shown.
  progress.Watch(tables_.T2, QStringLiteral("A régi névjegyek beolvasása..."));
  if (!OpenImportSource(*chosen)) return;
  SwitchSet([&] {
    TQhTable& t1 = tables_.T1;
    // Checked before anything is emptied: the numbers must reach for every imported contact.
    const int after = std::max(first_number, empty_first ? 0 : HighestAzonNamed(tables_));
    // Example: if `after` is 2,147,483,000, then 700 rows exceed the 647 numbers still free below
    // the 32-bit maximum, and the import is refused.
    if (tables_.T2.RecordCount() > std::numeric_limits<std::int32_t>::max() - after) {
      tables_.T2.Close();
      state_.dialogs.Uzenet(QStringLiteral("Hiba"),
                            QStringLiteral("Nem importálhatók a névjegyek: a legnagyobb azonosító (%1) után nincs "
                                           "elég szám.")
                                .arg(after),
                            'H');
      return;
    }
    if (empty_first) EmptyBeforeImport();
    // Rows a side file kept when it could not be emptied are passed by as well.
    const int highest = std::max(after, HighestAzonNamed(tables_));
    // The source rows are appended after the present ones; `copied` tells how many there are.
    const int copied = t1.CopyFromTable(tables_.T2, TQhCopyMode::cmAppend);
    tables_.T2.Close();
    NumberImportedContacts(copied, highest, progress);
    progress.Watch(t1, QStringLiteral("A névjegyek mentése..."));
    ReportingFileErrors(state_.dialogs, state_.database_path, [&] {
      t1.SaveToFile(state_.database_path);
      // The table is ordered again only after numbering, which needs the copied rows still at the
      // end.
      t1.SetIndexFieldNames(contacts_.OrderingFieldName().toStdString());
      t1.Refresh();
    });
    t1.First();
    contacts_.ShowRecordCount();
  });
}

// The copied contacts stand at the end of the view in the order they came,
// until the table is ordered again. The contacts present keep their numbers:
// their photo, attachment and reminder rows point to them by it.
void DatabaseCommands::NumberImportedContacts(int copied, int after, TableProgress& progress) {
  TQhTable& t1 = tables_.T1;
  TField& azon = t1.FieldByName("Azon");
  int next = after;
  for (int i = 1; i <= copied; ++i) {
    progress.Step(QStringLiteral("A névjegyek számozása..."), i, copied);
    // The copied rows occupy the last `copied` record numbers. Example: with 10 present and 3
    // copied, records 11, 12 and 13 get after + 1 to after + 3.
    t1.SetRecNo(t1.RecordCount() - copied + i);
    t1.Edit();
    azon.SetAsInteger(++next);
    t1.Post();
  }
}

}  // namespace qht
