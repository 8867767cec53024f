// Browsing the contacts: ordering by a column title, the quick search, the
// alphabet tabs, the navigator and the refresh that follows every change of
// the current contact.
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>

#include "app/alphabet_tabs.h"
#include "app/cp1250_input.h"
#include "app/dataset_model.h"
#include "app/dialogs.h"
#include "app/handler_errors.h"
#include "register/contact_register.h"
#include "tables/cp1250.h"

namespace qht {
namespace {

// The quick search and the alphabet tabs share these options, so both locate the same way on
// whatever field currently orders the table.
constexpr unsigned kQuickSearchOptions = loCaseInsensitive | loPartialKey;

// Black text does not read on the teal rows of the grid; white does. On the
// faded rows of a grid out of use, grey text reads on both.
class TealRowTextDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  // The base class sets selection, font and the rest first; only the text colour of alternate rows
  // is changed on top of that.
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    const bool in_use = option->state & QStyle::State_Enabled;
    // Only alternate rows of an enabled grid turn white; the other rows, and every row of a
    // disabled grid, keep the colour the base class chose.
    if (in_use && (option->features & QStyleOptionViewItem::Alternate))
      option->palette.setColor(QPalette::Text, Qt::white);
  }
};

}  // namespace

// Every handler runs through RunShowingErrors, so an error it raises is reported through
// state_.dialogs.
void ContactRegister::ConnectBrowsing() {
  // The delegate is parented to the grid, which deletes it.
  Racs->setItemDelegate(new TealRowTextDelegate(Racs));
  QHeaderView* header = Racs->horizontalHeader();
  header->setSectionsClickable(true);
  connect(header, &QHeaderView::sectionClicked, this,
          [this](int column) { RunShowingErrors(state_.dialogs, [&] { RacsTitleClick(column); }); });
  connect(Kereso, &QLineEdit::textChanged, this,
          [this](const QString& text) { RunShowingErrors(state_.dialogs, [&] { KeresoChange(text); }); });
  connect(TC1, &AlphabetTabs::currentChanged, this,
          [this](int index) { RunShowingErrors(state_.dialogs, [&] { TC1Change(index); }); });

  // Each navigator button is paired with a TQhDataset member function, so one loop connects all
  // four.
  const std::pair<QToolButton*, void (TQhDataset::*)()> moves[] = {{DBN1_Elso, &TQhDataset::First},
                                                                   {DBN1_Elozo, &TQhDataset::Prior},
                                                                   {DBN1_Kovetkezo, &TQhDataset::Next},
                                                                   {DBN1_Utolso, &TQhDataset::Last}};
  for (const auto& [button, move] : moves)
    connect(button, &QToolButton::clicked, this, [this, move = move] {
      RunShowingErrors(state_.dialogs, [&] {
        // Before a database is open, the buttons do nothing.
        if (tables_.T1.Active()) (tables_.T1.*move)();
      });
    });

  // Kept so that ContactsObserver's destructor can remove this observer when the register goes.
  contacts_observer_.table = &tables_.T1;
  contacts_observer_.id = tables_.T1.AddObserver([this](DataEvent event, TField*) {
    // Every event updates the link cursors; state and dataset changes also update the mode
    // display; record and dataset changes refresh what hangs on the current contact.
    ShowLinkCursors();
    if (event == DataEvent::kStateChange || event == DataEvent::kDataSetChange) FollowMode();
    if (event == DataEvent::kRecordChange || event == DataEvent::kDataSetChange)
      RunShowingErrors(state_.dialogs, [this] { DS1DataChange(); });
  });
}

// `logical_column` is the model's column, which the user may have dragged elsewhere; visualIndex
// turns it into the screen position that MarkOrderingColumn expects.
void ContactRegister::RacsTitleClick(int logical_column) {
  const auto& names = RacsModel->Columns();
  if (logical_column < 0 || logical_column >= static_cast<int>(names.size())) return;
  const std::string field = names[static_cast<std::size_t>(logical_column)];
  // The remark column never orders the contacts; comparing after a Windows-1250 upper-casing
  // matches the name in any letter case.
  if (Cp1250ToUpper(field) == "MEGJEGYZES") return;
  TQhTable& t1 = tables_.T1;
  t1.SetIndexFieldNames(field);  // first: a field the table cannot order by leaves the marks as they were
  MarkOrderingColumn(Racs->horizontalHeader()->visualIndex(logical_column));
  // The view then starts at the first contact in the new order.
  if (t1.Active()) t1.First();
  Kereso->setFocus();
}

void ContactRegister::KeresoChange(const QString& text) {
  // Blank text leaves the current contact where it is, and text that Windows-1250 cannot encode
  // searches for nothing.
  if (text.trimmed().isEmpty() || !tables_.T1.Active()) return;
  if (const auto key = ToCp1250(text)) tables_.T1.Locate(tables_.T1.IndexFieldNames(), *key, kQuickSearchOptions);
}

// The tab's own text is the search key; when a contact is found, the letter is shown in brackets
// in the window title.
void ContactRegister::TC1Change(int index) {
  const QString letter = TC1->tabText(index);
  const auto key = ToCp1250(letter);
  TQhTable& t1 = tables_.T1;
  // The "not found" message also appears when the table is closed or the letter cannot be encoded,
  // not only when no name starts with it.
  if (t1.Active() && key && t1.Locate(t1.IndexFieldNames(), *key, kQuickSearchOptions))
    window_->setWindowTitle(QStringLiteral("Quibos Hívótár  [%1]").arg(letter));
  else
    state_.dialogs.PlainMessage(letter + QStringLiteral(" betűvel kezdődő nem található!"));
  // Focus goes back to the search box so typing can go on.
  Kereso->setFocus();
}

void ContactRegister::DS1DataChange() {
  const TQhTable& t1 = tables_.T1;
  // While a contact is being added or changed, nothing is announced.
  if (!t1.Active() || Editing()) return;
  // For an empty table, `has_contact` is false.
  emit ContactShown(tables_.CurrentContactAzon(), !t1.IsEmpty());
}

}  // namespace qht
