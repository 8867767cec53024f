// Browsing the contacts in the main window: ordering by a column title, the
// quick search, the alphabet tabs, the navigator, the keyboard moves between
// fields and the refresh that follows every change of the current contact.
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>

#include "app/cp1250_input.h"
#include "app/dataset_model.h"
#include "app/dialogs.h"
#include "app/main_form.h"
#include "register/handler_errors.h"
#include "tables/cp1250.h"

namespace qht {
namespace {

// Shared by the quick search box and the alphabet tabs, so both look the text up in the current
// ordering field with the same options.
constexpr unsigned kQuickSearchOptions = loCaseInsensitive | loPartialKey;

// Controls whose own choice the arrow keys make: they keep Up and Down.
bool ChoosesWithArrows(const QWidget* widget) {
  // A combo box or spin box changes its own value with Up and Down, so HandleMoveKey must not turn
  // those keys into a focus move there.
  return qobject_cast<const QComboBox*>(widget) != nullptr || qobject_cast<const QAbstractSpinBox*>(widget) != nullptr;
}

// Any item view counts, not only Racs; in a grid Enter and the arrows stay with the view.
bool IsGrid(const QWidget* widget) { return qobject_cast<const QAbstractItemView*>(widget) != nullptr; }

// Black text does not read on the teal rows of the grid; white does.
class TealRowTextDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  // The base class fills the option first, so the white text overrides the palette only on rows
  // the view marks Alternate; the other rows keep their normal text colour.
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    if (option->features & QStyleOptionViewItem::Alternate) option->palette.setColor(QPalette::Text, Qt::white);
  }
};

}  // namespace

// Each call adds new connections, so calling it twice would run every handler twice per signal.
void TMainForm::ConnectRegister() {
  ConnectBrowsing();
  ConnectEditing();
  ConnectLinks();
}

void TMainForm::ConnectBrowsing() {
  // The delegate gets Racs as its Qt parent, so the view owns it.
  Racs->setItemDelegate(new TealRowTextDelegate(Racs));
  QHeaderView* header = Racs->horizontalHeader();
  header->setSectionsClickable(true);
  // Like every handler here, the click handler runs inside RunShowingErrors.
  connect(header, &QHeaderView::sectionClicked, this,
          [this](int column) { RunShowingErrors([&] { RacsTitleClick(column); }); });
  connect(Kereso, &QLineEdit::textChanged, this,
          [this](const QString& text) { RunShowingErrors([&] { KeresoChange(text); }); });
  connect(TC1, &AlphabetTabs::currentChanged, this, [this](int index) { RunShowingErrors([&] { TC1Change(index); }); });

  // Each navigator button is paired with the dataset move it makes.
  const std::pair<QToolButton*, void (TQhDataset::*)()> moves[] = {{DBN1_Elso, &TQhDataset::First},
                                                                   {DBN1_Elozo, &TQhDataset::Prior},
                                                                   {DBN1_Kovetkezo, &TQhDataset::Next},
                                                                   {DBN1_Utolso, &TQhDataset::Last}};
  for (const auto& [button, move] : moves)
    connect(button, &QToolButton::clicked, this, [this, move = move] {
      RunShowingErrors([&] {
        // A move on a closed table is skipped rather than tried.
        if (tables_.T1.Active()) (tables_.T1.*move)();
      });
    });

  // The table and the id returned by AddObserver are kept together in contacts_observer_.
  contacts_observer_.table = &tables_.T1;
  // Every data event refreshes the link cursors, but only a record move or a whole-dataset change
  // brings the photo note, attachments and reminders up to date through DS1DataChange.
  contacts_observer_.id = tables_.T1.AddObserver([this](DataEvent event, TField*) {
    ShowLinkCursors();
    if (event == DataEvent::kRecordChange || event == DataEvent::kDataSetChange)
      RunShowingErrors([this] { DS1DataChange(); });
  });
}

// dsEdit and dsInsert both count; every other state, browsing included, does not.
bool TMainForm::Editing() const {
  const TDataSetState state = tables_.T1.State();
  return state == TDataSetState::dsEdit || state == TDataSetState::dsInsert;
}

// Gives 0 for a closed or empty table, so callers must treat Azon 0 as "no contact".
int TMainForm::CurrentAzon() {
  return tables_.T1.Active() && !tables_.T1.IsEmpty() ? tables_.T1.FieldByName("Azon").AsInteger() : 0;
}

// The header reports logical columns, which stay fixed when the user drags sections; only the mark
// needs the visual position. Example: if logical column 3 has been dragged to the front, the field
// is names[3] and the mark goes on visual index 0.
void TMainForm::RacsTitleClick(int logical_column) {
  const auto& names = RacsModel->Columns();
  // An index outside the model's columns is ignored.
  if (logical_column < 0 || logical_column >= static_cast<int>(names.size())) return;
  const std::string field = names[static_cast<std::size_t>(logical_column)];
  // The remark column is never used as an ordering; the name is upper-cased, so any letter case of
  // it is caught.
  if (Cp1250ToUpper(field) == "MEGJEGYZES") return;
  TQhTable& t1 = tables_.T1;
  t1.SetIndexFieldNames(field);  // first: a field the table cannot order by leaves the marks as they were
  MarkOrderingColumn(Racs->horizontalHeader()->visualIndex(logical_column));
  // After reordering, the cursor goes to the first contact of the new order and focus returns to
  // the quick search.
  if (t1.Active()) t1.First();
  Kereso->setFocus();
}

void TMainForm::KeresoChange(const QString& text) {
  // Blank or whitespace-only text does nothing, so clearing the box leaves the current contact
  // where it is.
  if (text.trimmed().isEmpty() || !tables_.T1.Active()) return;
  // Text that does not convert gives no key and no search; otherwise the lookup uses the field the
  // table is ordered by, so the search follows the column title last clicked.
  if (const auto key = ToCp1250(text)) tables_.T1.Locate(tables_.T1.IndexFieldNames(), *key, kQuickSearchOptions);
}

void TMainForm::TC1Change(int index) {
  // The tab's own text is the search key.
  const QString letter = TC1->tabText(index);
  const auto key = ToCp1250(letter);
  TQhTable& t1 = tables_.T1;
  // A closed table or a letter that does not convert ends in the same "not found" message as a
  // failed search; only a hit changes the title.
  if (t1.Active() && key && t1.Locate(t1.IndexFieldNames(), *key, kQuickSearchOptions))
    setWindowTitle(QStringLiteral("Quibos Hívótár  [%1]").arg(letter));
  else
    CurrentDialogs().PlainMessage(letter + QStringLiteral(" betűvel kezdődő nem található!"));
  Kereso->setFocus();
}

void TMainForm::DS1DataChange() {
  const TQhTable& t1 = tables_.T1;
  // While a contact is added or changed the refresh is skipped, so the photo note, attachments and
  // reminders stay as they were.
  if (!t1.Active() || Editing()) return;
  const bool has_contact = !t1.IsEmpty();
  const int azon = CurrentAzon();
  if (tables_.K1.Active()) {
    // With no contact the photo lookup is not tried and the note reads that no photo is attached.
    const bool has_photo = has_contact && tables_.K1.Locate("Azonosito", std::to_string(azon), 0);
    VanKep->setText(has_photo ? QStringLiteral("(Van kép csatolva)") : QStringLiteral("(Nincs kép csatolva)"));
  }
  // The attachment list is filled even for an empty table, then with Azon 0.
  if (tables_.C1.Active()) FillAttachmentList(azon);
  // Without a contact there is nobody's reminders to show; those of Azon 0 belong to no contact.
  if (tables_.P1.Active() && has_contact) {
    // ReminderChangeGuard is true only while the scan runs; its earlier value comes back when the
    // guard leaves scope, even on an exception.
    const QScopedValueRollback<bool> guard(ReminderChangeGuard, true);
    ScanContactReminders(azon);
  }
}

// The attachment list and the reminder windows fill these in.
void TMainForm::FillAttachmentList(int /*azon*/) {}
void TMainForm::ScanContactReminders(int /*azon*/) {}

bool TMainForm::HandleKey(QKeyEvent* event) {
  bool handled = false;
  // Function keys win: HandleMoveKey sees a key only when HandleFunctionKey returns false.
  RunShowingErrors([&] { handled = HandleFunctionKey(event) || HandleMoveKey(event); });
  return handled;
}

bool TMainForm::HandleMoveKey(QKeyEvent* event) {
  // Any modifier but the keypad flag leaves the key to Qt, so Shift+Enter or Ctrl+Up keep their
  // usual meaning, while keypad Enter acts like Return.
  if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  const QWidget* focused = QApplication::focusWidget();
  const bool in_grid = IsGrid(focused);
  const bool in_remark = focused == Megjegyzes;
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Outside the grid and the remark box, Enter moves on like Tab; inside them it is left to
      // the widget.
      if (in_grid || in_remark) return false;
      focusNextPrevChild(true);
      return true;
    case Qt::Key_Down:
    case Qt::Key_Up:
      // Up and Down move the focus back or forward, but false is still returned for them.
      if (!in_grid && !in_remark && !ChoosesWithArrows(focused)) focusNextPrevChild(event->key() == Qt::Key_Down);
      return false;
    case Qt::Key_Escape:
      // Escape cancels an addition or change in progress; while browsing it runs KilepesClick
      // instead.
      if (Editing()) {
        MegsemGombClick();
      } else {
        KilepesClick();
      }
      return true;
    default:
      return false;
  }
}

}  // namespace qht
