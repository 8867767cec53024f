// Adding, changing and deleting contacts, the function keys and the controls
// of each mode. Every finished change is written to
// the database file at once.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QToolButton>
#include <cstdint>
#include <limits>

#include "app/alphabet_tabs.h"
#include "app/cp1250_input.h"
#include "app/dialogs.h"
#include "app/handler_errors.h"
#include "app/set_consistency.h"
#include "register/contact_register.h"

namespace qht {
namespace {

constexpr char kInsertingText[] = "Új adat felvétele...";
constexpr char kEditingText[] = "Módosítás...";
constexpr char kDeletingText[] = "Törlés...";

// Runs `steps` with the table's controls told only where they end: the grid,
// the boxes and the record-change refresh never see the contacts passed on the
// way (which would bring those contacts' reminders on screen).
template <typename Steps>
void Quietly(TQhDataset& table, Steps&& steps) {
  table.DisableControls();
  const auto enable = qScopeGuard([&table] { table.EnableControls(); });
  steps();
}

// The saved record itself, where the refresh kept the records it had (the
// common case: the file holds just what was saved): a number searched through
// every contact cost more than the save. Else the contact of that number.
void GoToContact(TQhTable& t1, TBookmark record, int azon) {
  TField& number = t1.FieldByName("Azon");
  if (t1.BookmarkValid(record)) {
    t1.GotoBookmark(record);
    if (number.AsInteger() == azon) return;
  }
  t1.Locate("AZON", std::to_string(azon), 0);
}

}  // namespace

template <typename Body>
bool ContactRegister::WithContactsFile(Body&& body) {
  return ReportingFileErrors(state_.dialogs, state_.database_path, std::forward<Body>(body));
}

QStringList ContactRegister::ModeTexts() {
  return {QString::fromUtf8(kBrowsingText), QString::fromUtf8(kInsertingText), QString::fromUtf8(kEditingText),
          QString::fromUtf8(kDeletingText)};
}

void ContactRegister::ConnectEditing() {
  const std::pair<QPushButton*, void (ContactRegister::*)()> buttons[] = {{FelvetelGomb, &ContactRegister::FelvetelGombClick},
                                                                    {ModositasGomb, &ContactRegister::ModositasGombClick},
                                                                    {TorlesGomb, &ContactRegister::TorlesGombClick},
                                                                    {RendbenGomb, &ContactRegister::RendbenGombClick},
                                                                    {MegsemGomb, &ContactRegister::MegsemGombClick}};
  for (const auto& [button, handler] : buttons)
    connect(button, &QPushButton::clicked, this, ShowingErrors(state_.dialogs, this, handler));
}

void ContactRegister::FollowMode() {
  const ContactMode mode = tables_.Mode();
  const char* text = mode == ContactMode::kAdding     ? kInsertingText
                     : mode == ContactMode::kChanging ? kEditingText
                                                      : kBrowsingText;
  status_.mode->setText(QString::fromUtf8(text));
  for (QWidget* browsing_control : std::initializer_list<QWidget*>{TC1, Racs, Kereso})
    browsing_control->setEnabled(mode == ContactMode::kBrowsing);
  emit ModeChanged(mode);
}

void ContactRegister::FelvetelGombClick() {
  TQhTable& t1 = tables_.T1;
  if (!t1.Active() || Editing()) return;
  // The refresh's first contact is passed on the way, so the new record is
  // made before anything is told of the move.
  bool inserting = false;
  bool numbers_left = true;
  Quietly(t1, [&] {
    inserting = WithContactsFile([&] {
      t1.Refresh();
      const int highest = highest_numbers_.Of(tables_);
      numbers_left = highest < std::numeric_limits<std::int32_t>::max();
      if (!numbers_left) return;
      t1.Append();
      t1.FieldByName("Azon").SetAsInteger(highest + 1);
    });
  });
  if (!numbers_left)
    state_.dialogs.Uzenet(QStringLiteral("Hiba"),
                          QStringLiteral("Nem vehető fel új névjegy: a legnagyobb azonosító (%1) után nincs több szám.")
                              .arg(std::numeric_limits<std::int32_t>::max()),
                          'H');
  if (!inserting || !numbers_left) return;
  Nev_edit->setFocus();
}

void ContactRegister::ModositasGombClick() {
  TQhTable& t1 = tables_.T1;
  if (!t1.Active() || t1.IsEmpty() || Editing()) return;
  t1.Edit();
  Nev_edit->setFocus();
}

void ContactRegister::RendbenGombClick() {
  TQhTable& t1 = tables_.T1;
  if (!Editing()) return;
  CompleteFocusedBox();
  const int azon = t1.FieldByName("Azon").AsInteger();
  // The contact counts as saved only once the file holds it: a refused write
  // leaves the window editing the typed values, to try again or to cancel.
  bool saved = false;
  const std::optional<TQhDataset::RecordsStamp> before = t1.Stamp();
  Quietly(t1, [&] { saved = WithContactsFile([&] { t1.PostAndSave(state_.database_path); }); });
  if (!saved) return;
  highest_numbers_.NotePosted(t1, before, t1.Stamp(), azon);
  // Found in the user's order, which the refresh has given the saved contact too.
  const TBookmark saved_record = t1.GetBookmark();
  Quietly(t1, [&] {
    WithContactsFile([&] { t1.Refresh(); });
    GoToContact(t1, saved_record, azon);
  });
  ShowRecordCount();
  Kereso->setFocus();
}

void ContactRegister::MegsemGombClick() {
  TQhTable& t1 = tables_.T1;
  if (!Editing()) return;
  const std::string typed_name = ToCp1250(Nev_edit->text()).value_or(std::string());
  Quietly(t1, [&] {
    t1.Cancel();
    WithContactsFile([&] { t1.Refresh(); });
    t1.Locate("NEV", typed_name, 0);
  });
  Kereso->setFocus();
}

bool ContactRegister::FinishEditingBeforeExit() {
  if (!Editing()) return true;
  switch (state_.dialogs.AskYesNoCancel(QStringLiteral("Megerősítés"),
                                        QStringLiteral("A névjegy adatai még nincsenek mentve.\rMenti őket kilépés előtt?"))) {
    case Answer::Yes:
      RendbenGombClick();
      return !Editing();  // a refused save keeps the program open
    case Answer::No:
      MegsemGombClick();
      return true;
    case Answer::Cancel:
      return false;
  }
  return false;
}

void ContactRegister::TorlesGombClick() {
  TQhTable& t1 = tables_.T1;
  if (!t1.Active() || t1.IsEmpty() || Editing()) return;
  status_.mode->setText(QString::fromUtf8(kDeletingText));
  const auto back_to_browsing = qScopeGuard([this] { status_.mode->setText(QString::fromUtf8(kBrowsingText)); });
  const bool confirmed =
      state_.dialogs.ConfirmDelete(QStringLiteral("Valóban törölni kívánja az aktuális bejegyzést?"));
  Quietly(t1, [&] {
    if (!confirmed)
      WithContactsFile([&] { t1.SaveToFile(state_.database_path); });
    else if (const auto failure = tables_.DeleteCurrentContact(state_.database_path))
      ShowFileError(state_.dialogs, failure->path, failure->message);
    WithContactsFile([&] { t1.Refresh(); });
  });
  ShowRecordCount();
  Kereso->setFocus();
  if (confirmed) emit ContactDeleted();
}

void ContactRegister::MarkForPrinting() {
  state_.dialogs.Uzenet(QStringLiteral("Információ"), QStringLiteral("Az aktuális névjegy nyomtatásra jelölve!"), 'I');
  AktualisNevjegyClick();
}

void ContactRegister::AktualisNevjegyClick() {
  state_.print_mark = tables_.CurrentContactAzon();
  emit LabelPrintRequested();
}

void ContactRegister::FocusSearch() { Kereso->setFocus(); }

}  // namespace qht
