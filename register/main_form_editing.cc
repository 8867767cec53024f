// Adding, changing and deleting contacts in the main window, the function keys
// and the controls of each window mode. Every finished change is written to
// the database file at once.
#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QToolButton>

#include "app/cp1250_input.h"
#include "app/dialogs.h"
#include "app/main_form.h"
#include "register/handler_errors.h"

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

// Orders the table by `order` for the steps, then puts the user's order back.
template <typename Steps>
void InOrder(TQhDataset& table, const std::string& order, Steps&& steps) {
  const std::string users_order = table.IndexFieldNames();
  table.SetIndexFieldNames(order);
  steps();
  table.SetIndexFieldNames(users_order);
}

}  // namespace

void TMainForm::ConnectEditing() {
  const std::pair<QPushButton*, void (TMainForm::*)()> buttons[] = {{FelvetelGomb, &TMainForm::FelvetelGombClick},
                                                                    {ModositasGomb, &TMainForm::ModositasGombClick},
                                                                    {TorlesGomb, &TMainForm::TorlesGombClick},
                                                                    {RendbenGomb, &TMainForm::RendbenGombClick},
                                                                    {MegsemGomb, &TMainForm::MegsemGombClick}};
  for (const auto& [button, handler] : buttons)
    connect(button, &QPushButton::clicked, this, ShowingErrors(this, handler));
  connect(AktualisNevjegyMenu, &QAction::triggered, this, ShowingErrors(this, &TMainForm::AktualisNevjegyClick));
}

void TMainForm::SetEditingMode(bool editing) {
  for (QWidget* browsing_control :
       std::initializer_list<QWidget*>{TC1, Racs, Kereso, DBN1, FelvetelGomb, ModositasGomb, TorlesGomb})
    browsing_control->setEnabled(!editing);
  KepGomb->setEnabled(!editing && tables_.PhotosInUse());
  RendbenGomb->setEnabled(editing);
  MegsemGomb->setEnabled(editing);
}

void TMainForm::ReturnToBrowsing() {
  LablecPanel(0)->setText(QString::fromUtf8(kBrowsingText));
  SetEditingMode(false);
}

void TMainForm::FelvetelGombClick() {
  TQhTable& t1 = tables_.T1;
  if (!t1.Active() || Editing()) return;
  // The refresh's first contact is passed on the way, so the new record is
  // made before anything is told of the move.
  Quietly(t1, [&] {
    int highest = 0;
    InOrder(t1, "AZON", [&] {
      t1.Last();
      highest = CurrentAzon();
    });
    t1.Refresh();
    t1.Append();
    t1.FieldByName("Azon").SetAsInteger(highest + 1);
  });
  SetEditingMode(true);
  LablecPanel(0)->setText(QString::fromUtf8(kInsertingText));
  Nev_edit->setFocus();
}

void TMainForm::ModositasGombClick() {
  TQhTable& t1 = tables_.T1;
  if (!t1.Active() || t1.IsEmpty() || Editing()) return;
  t1.Edit();
  SetEditingMode(true);
  LablecPanel(0)->setText(QString::fromUtf8(kEditingText));
  Nev_edit->setFocus();
}

void TMainForm::RendbenGombClick() {
  TQhTable& t1 = tables_.T1;
  if (!Editing()) return;
  Quietly(t1, [&] {
    t1.Post();  // a refused post keeps the window in its editing mode
    ReturnToBrowsing();
    const int azon = CurrentAzon();
    t1.SaveToFile(current_database_path_);
    t1.Refresh();
    InOrder(t1, "AZON", [&] { t1.Locate("AZON", std::to_string(azon), 0); });
  });
  ShowRecordCount();
  Kereso->setFocus();
}

void TMainForm::MegsemGombClick() {
  TQhTable& t1 = tables_.T1;
  if (!Editing()) return;
  const std::string typed_name = ToCp1250(Nev_edit->text()).value_or(std::string());
  Quietly(t1, [&] {
    t1.Cancel();
    ReturnToBrowsing();
    t1.Refresh();
    InOrder(t1, "NEV", [&] { t1.Locate("NEV", typed_name, 0); });
  });
  Kereso->setFocus();
}

void TMainForm::TorlesGombClick() {
  TQhTable& t1 = tables_.T1;
  if (!t1.Active() || t1.IsEmpty() || Editing()) return;
  LablecPanel(0)->setText(QString::fromUtf8(kDeletingText));
  const auto back_to_browsing = qScopeGuard([this] { LablecPanel(0)->setText(QString::fromUtf8(kBrowsingText)); });
  const bool confirmed =
      CurrentDialogs().ConfirmDelete(QStringLiteral("Valóban törölni kívánja az aktuális bejegyzést?"));
  Quietly(t1, [&] {
    if (confirmed) {
      const int azon = CurrentAzon();
      if (tables_.PhotosInUse()) DeleteSideRows(tables_.K1, "Azonosito", azon);
      if (tables_.AttachmentsInUse()) DeleteSideRows(tables_.C1, "Azon", azon);
      // Reminders of NAZON 0 belong to no contact, even when a contact's Azon is missing.
      if (tables_.RemindersInUse() && azon != 0) DeleteSideRows(tables_.P1, "NAZON", azon);
      t1.Delete();
    }
    t1.SaveToFile(current_database_path_);
    t1.Refresh();
  });
  ShowRecordCount();
  Kereso->setFocus();
}

void TMainForm::DeleteSideRows(TQhTable& table, const char* field, int azon) {
  const std::string key = std::to_string(azon);
  bool deleted = false;
  while (table.Locate(field, key, 0)) {
    table.Delete();
    deleted = true;
  }
  if (!deleted) return;
  table.SaveToFile(table.FilePath());
  table.Refresh();
}

void TMainForm::MarkForPrinting() {
  Uzenet(QStringLiteral("Információ"), QStringLiteral("Az aktuális névjegy nyomtatásra jelölve!"), 'I');
  AktualisNevjegyClick();
}

void TMainForm::AktualisNevjegyClick() {
  PrintMark = CurrentAzon();
  EtikettClick();
}

bool TMainForm::HandleFunctionKey(QKeyEvent* event) {
  if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  if (Editing()) {
    if (event->key() != Qt::Key_F12) return false;
    RendbenGombClick();
    return true;
  }
  switch (event->key()) {
    case Qt::Key_F8:
      FelvetelGombClick();
      return true;
    case Qt::Key_F2:
      ModositasGombClick();
      return true;
    case Qt::Key_F3:
      Kereso->setFocus();
      return true;
    case Qt::Key_F4:
      if (tables_.PhotosInUse()) KepGomb->click();
      return true;
    case Qt::Key_Delete:
      TorlesGombClick();
      return true;
    case Qt::Key_F11:
      MarkForPrinting();
      return true;
    default:
      return false;
  }
}

}  // namespace qht
