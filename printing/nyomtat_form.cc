/*
 * Implements the label print dialog: a toolbar and a grid over the selection list NyTemp, whose
 * counts say how many labels of each contact to print. Showing the dialog asks for fresh settings
 * and rebuilds the list from the contacts, marking the one whose Azon is state_.print_mark, and
 * closing it resets that mark. Counts are typed in the grid and posted by Enter, by a row change
 * or by any button, and the Jelolt counter is recounted after each change. Printing fills the
 * print table Temp with blank positions and the marked labels, asks for confirmation, previews
 * Temp through the report given by UseWindows and then empties Temp again.
 */
#include "printing/nyomtat_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>
#include <algorithm>
#include <functional>

#include "app/database_set.h"
#include "app/dialogs.h"
#include "app/handler_errors.h"
#include "app/icon_button.h"
#include "app/system_locale.h"
#include "printing/label_window_icons.h"
#include "printing/label_work_tables.h"
#include "printing/qr1_report.h"
#include "printing/selection_model.h"

namespace qht {
namespace {

// A whole number beyond the range is taken as typed and brought to the
// nearest end, with `told` called, where a plain spin box would drop the digit
// that overflows and silently keep the rest ("23" becoming 2).
class WholeNumberBox final : public QSpinBox {
 public:
  WholeNumberBox(QWidget* parent, std::function<void(int typed, int kept)> told)
      : QSpinBox(parent), told_(std::move(told)) {}

  // A whole number the base validator rejects, such as one past the range, is taken as
  // Intermediate, so the typed digits stay until editing ends.
  QValidator::State validate(QString& text, int& position) const override {
    const QValidator::State state = QSpinBox::validate(text, position);
    bool whole = false;
    text.toInt(&whole);
    return state == QValidator::Invalid && whole ? QValidator::Intermediate : state;
  }

  // When editing ends, a number is clamped to the range: with a range of 1 to 10, a typed 23
  // becomes 10 and told_ gets (23, 10). Text that is not a number goes to QSpinBox's own fixup,
  // and told_ is called only when the value changed.
  void fixup(QString& text) const override {
    bool whole = false;
    const int typed = text.toInt(&whole);
    if (!whole) return QSpinBox::fixup(text);
    const int kept = std::clamp(typed, minimum(), maximum());
    text = QString::number(kept);
    if (kept != typed) told_(typed, kept);
  }

 private:
  std::function<void(int, int)> told_;
};

constexpr int kCountColumnWidth = 48;
// Five of them beside the count fill the window at its least width without a scroll bar across.
constexpr int kLineColumnWidth = 128;

QFrame* Separator(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::VLine);
  line->setFrameShadow(QFrame::Sunken);
  return line;
}

// Busy cursor for as long as the value lives.
auto BusyCursor() {
  // The guard must be kept in a named variable; one that is discarded restores the cursor at once.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  return qScopeGuard([] { QApplication::restoreOverrideCursor(); });
}

// A table's bound controls do not follow it for as long as the value lives.
auto ControlsDisabled(TQhDataset& table) {
  // The controls are enabled again when the guard goes, also when an exception leaves the scope.
  table.DisableControls();
  return qScopeGuard([&table] { table.EnableControls(); });
}

}  // namespace

TNyomtat::TNyomtat(ProgramState& state, QWidget* parent) : QDialog(parent), state_(state) {
  setObjectName(QStringLiteral("Nyomtat"));
  setWindowTitle(QStringLiteral("Etikett nyomtatás"));
  setMinimumSize(kMinimumWidth, kMinimumHeight);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->addLayout(BuildToolBar());
  BuildGrid();
  // Added after BuildGrid, which creates Ny_Valaszt.
  layout->addWidget(Ny_Valaszt, 1);
}

TNyomtat::~TNyomtat() = default;

QLayout* TNyomtat::BuildToolBar() {
  Msn_All = MakeIconButton(this, "Msn_All", QStringLiteral("Összes kijelölése (Darab=1)"), SelectAllIcon());
  Msn_Del = MakeIconButton(this, "Msn_Del", QStringLiteral("Kijelölést megszüntet"), ClearSelectionIcon());
  Msn_Szuk = MakeIconButton(this, "Msn_Szuk", QStringLiteral("Szűkítés"), NarrowIcon());
  Msn_tSzukites = MakeIconButton(this, "Msn_tSzukites", QStringLiteral("Szűkítés visszavonása"), UndoNarrowIcon());
  // The two narrowing buttons start disabled.
  Msn_Szuk->setEnabled(false);
  Msn_tSzukites->setEnabled(false);
  Msn_Ny = MakeIconButton(this, "Msn_Ny", QStringLiteral("Kiválasztott címkék nyomtatása"), PrintIcon());
  Msn_Beall = MakeIconButton(this, "Msn_Beall", QStringLiteral("A program paramétereinek beállítása"), SettingsIcon());
  for (QToolButton* button : {Msn_All, Msn_Del, Msn_Szuk, Msn_tSzukites, Msn_Ny, Msn_Beall})
    button->setIconSize(QSize(24, 24));

  Label1 = new QLabel(QStringLiteral("Első cimke:"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  UresCimke = new WholeNumberBox(this, [this](int typed, int kept) {
    state_.dialogs.Uzenet(QStringLiteral("Figyelmeztetés"),
                          QStringLiteral("Az első cimke helye 1 és %1 között lehet; %2 helyett %3 lett.")
                              .arg(kMostBlankPositions + 1)
                              .arg(typed)
                              .arg(kept),
                          'F');
  });
  UresCimke->setObjectName(QStringLiteral("UresCimke"));
  // A value v leaves v - 1 positions blank in Msn_NyClick, so 1 skips none.
  UresCimke->setRange(1, kMostBlankPositions + 1);
  UresCimke->setValue(1);
  const QString first_label_hint =
      QStringLiteral("Hányadik cimkénél kezdődjön a nyomtatás (felhasznált cimkék átugrása)");
  UresCimke->setToolTip(first_label_hint);
  Label1->setToolTip(first_label_hint);
  Label1->setBuddy(UresCimke);

  Msn_Ch5 = new QCheckBox(QStringLiteral("Keret"), this);
  Msn_Ch5->setObjectName(QStringLiteral("Msn_Ch5"));
  Msn_Ch5->setToolTip(QStringLiteral("Keret nyomtatása a cimke köré"));

  Jelolt = new QLabel(QStringLiteral("0"), this);
  Jelolt->setObjectName(QStringLiteral("Jelolt"));
  Jelolt->setToolTip(QStringLiteral("Nyomtatásra kijelölt cimkék száma"));
  Jelolt->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Jelolt->setAlignment(Qt::AlignCenter);
  Jelolt->setMinimumWidth(64);

  Kilep = new QPushButton(QStringLiteral("&Kilép"), this);
  Kilep->setObjectName(QStringLiteral("Kilep"));
  Kilep->setToolTip(QStringLiteral("Kilép a nyomtatás funkcióból"));
  // Keeps Kilep from becoming the dialog's default button, which Return would press.
  Kilep->setAutoDefault(false);

  auto* bar = new QHBoxLayout;
  bar->setSpacing(4);
  for (QWidget* widget : std::initializer_list<QWidget*>{Msn_All, Msn_Del, Separator(this), Msn_Szuk, Msn_tSzukites,
                                                        Separator(this), Msn_Ny, Msn_Beall, Separator(this), Label1,
                                                        UresCimke, Separator(this), Msn_Ch5})
    bar->addWidget(widget);
  bar->addStretch(1);
  bar->addWidget(Jelolt);
  bar->addWidget(Kilep);

  connect(Msn_All, &QToolButton::clicked, this, ShowingErrors(state_.dialogs, this, &TNyomtat::Msn_AllClick));
  connect(Msn_Del, &QToolButton::clicked, this, ShowingErrors(state_.dialogs, this, &TNyomtat::Msn_DelClick));
  connect(Msn_Ny, &QToolButton::clicked, this, ShowingErrors(state_.dialogs, this, &TNyomtat::Msn_NyClick));
  connect(Msn_Beall, &QToolButton::clicked, this, ShowingErrors(state_.dialogs, this, &TNyomtat::Msn_BeallClick));
  connect(Msn_Ch5, &QCheckBox::toggled, this, [this](bool on) {
    // Until a report is given, UseWindows applies the box's state once one arrives.
    if (report_ != nullptr) report_->SetFrame(on);
  });
  connect(Kilep, &QPushButton::clicked, this, &TNyomtat::close);
  return bar;
}

void TNyomtat::BuildGrid() {
  Ny_Valaszt = new QTableView(this);
  Ny_Valaszt->setObjectName(QStringLiteral("Ny_Valaszt"));
  Ny_Valaszt->setAccessibleName(QStringLiteral("Nyomtatandó címkék"));
  Ny_ValasztModel = new SelectionModel(NyTemp, this);
  // Column 1 is marked at first; a title click moves the mark.
  Ny_ValasztModel->SetMarkedColumn(1);
  Ny_Valaszt->setModel(Ny_ValasztModel);
  Ny_Valaszt->setSelectionBehavior(QAbstractItemView::SelectRows);
  Ny_Valaszt->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Any key starts editing, so a count can be typed straight onto a row.
  Ny_Valaszt->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed);
  Ny_Valaszt->verticalHeader()->setDefaultSectionSize(Ny_Valaszt->fontMetrics().height() + 6);
  Ny_Valaszt->horizontalHeader()->setSectionsClickable(true);
  Ny_Valaszt->setColumnWidth(SelectionModel::kCountColumn, kCountColumnWidth);
  for (int column = 1; column <= SelectionModel::kFifthLineColumn; ++column)
    Ny_Valaszt->setColumnWidth(column, kLineColumnWidth);
  Ny_Valaszt->horizontalHeader()->setStretchLastSection(true);

  counts_ = new CountDelegate(Ny_Valaszt);
  Ny_Valaszt->setItemDelegateForColumn(SelectionModel::kCountColumn, counts_);
  // The delegate's CountEntered ends an edit the way Return does in the grid.
  connect(counts_, &CountDelegate::CountEntered, this, ShowingErrors(state_.dialogs, this, &TNyomtat::Ny_ValasztEnter));
  // Lets eventFilter catch Return and Enter on the grid.
  Ny_Valaszt->installEventFilter(this);

  connect(Ny_Valaszt->horizontalHeader(), &QHeaderView::sectionClicked, this,
          [this](int column) { RunShowingErrors(state_.dialogs, [&] { Ny_ValasztTitleClick(column); }); });
  connect(Ny_ValasztModel, &DatasetModel::CurrentRowChanged, this, [this](int row) {
    // Keeps the view on the table's current row and current column, or on column 0 when no column
    // is current; the check skips a move to the row that is already current.
    if (row >= 0 && Ny_Valaszt->currentIndex().row() != row)
      Ny_Valaszt->setCurrentIndex(Ny_ValasztModel->index(row, std::max(Ny_Valaszt->currentIndex().column(), 0)));
  });
  connect(Ny_Valaszt->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            // Moving to another row posts a count typed without Enter; the counter stays as it was.
            RunShowingErrors(state_.dialogs, [&] {
              // RecNo counts from 1 and view rows from 0.
              if (current.isValid() && NyTemp.Active() && NyTemp.RecNo() != current.row() + 1)
                NyTemp.SetRecNo(current.row() + 1);
            });
          });
}

void TNyomtat::UseWindows(TQR1* report, std::function<LabelLineLooks()> line_looks) {
  report_ = report;
  line_looks_ = std::move(line_looks);
  // The report takes the frame box's current state at once.
  if (report_ != nullptr) report_->SetFrame(Msn_Ch5->isChecked());
}

std::string TNyomtat::LabelPrintPath() const { return LabelPrintTablePath(state_.places.data_folder); }

void TNyomtat::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Emitted before the list is built, which reads state_.settings.label_rows.
  emit SettingsRefreshNeeded();
  // Temp is only named here; Msn_NyClick opens it when it is not active.
  Temp.SetTableName(LabelPrintPath());
  RunShowingErrors(state_.dialogs, [this] { BuildSelectionTable(); });
  // Outside the error wrapper, so the counter is shown even when building failed, as 0 when NyTemp
  // is not open.
  ShowMarkedCount();
}

void TNyomtat::done(int result) {
  // The mark is reset whichever way the dialog closes, so the next opening marks nobody unless the
  // mark is set again.
  state_.print_mark = 0;
  QDialog::done(result);
}

bool TNyomtat::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Ny_Valaszt && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      RunShowingErrors(state_.dialogs, [this] { Ny_ValasztEnter(); });
      // Consumed so the grid does not handle the key itself.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TNyomtat::BuildSelectionTable() {
  const auto busy = BusyCursor();
  TQhTable& contacts = state_.tables.T1;
  const auto contacts_quiet = ControlsDisabled(contacts);
  // The guards are released in reverse order: NyTemp's controls follow it again before the
  // contacts' do, and the cursor comes back last.
  const auto list_quiet = ControlsDisabled(NyTemp);
  BuildSelectionList(NyTemp, LabelSelectionTablePath(state_.places.data_folder), contacts, state_.settings.label_rows,
                     state_.print_mark);
  // The walk over the contacts ends on their last one.
  if (contacts.Active()) contacts.Last();
}

void TNyomtat::BuildPrintTable() {
  const auto list_quiet = ControlsDisabled(NyTemp);
  AppendMarkedLabels(NyTemp, Temp);
  // The print table's file is written before NyTemp returns to its first record.
  Temp.SaveToFile(LabelPrintPath());
  NyTemp.First();
}

// The counter tells how many labels a print run would make: after select all
// as after Enter. The number of rows would leave out the copies, and a
// negative count, which makes no label, would lower a plain sum.
void TNyomtat::ShowMarkedCount() {
  Jelolt->setText(CountText(NyTemp.Active() ? MarkedLabelCount(NyTemp) : 0));
}

void TNyomtat::CommitTypedCount() {
  // An editor open on the current cell has its text committed first, so a typed count takes part
  // in whatever the button does.
  if (QWidget* editor = Ny_Valaszt->indexWidget(Ny_Valaszt->currentIndex())) counts_->Commit(editor);
  PostTypedCount();
}

void TNyomtat::Msn_AllClick() {
  CommitTypedCount();
  const auto busy = BusyCursor();
  {
    // The inner scope lets the grid follow NyTemp again, once, before the counter is recounted.
    const auto list_quiet = ControlsDisabled(NyTemp);
    SelectAllLabels(NyTemp);
  }
  ShowMarkedCount();
}

void TNyomtat::Msn_DelClick() {
  CommitTypedCount();
  {
    const auto list_quiet = ControlsDisabled(NyTemp);
    ClearLabelSelection(NyTemp);
  }
  ShowMarkedCount();
}

bool TNyomtat::PostTypedCount() {
  // Returns false and posts nothing when no count is being edited or inserted.
  if (NyTemp.State() != TDataSetState::dsEdit && NyTemp.State() != TDataSetState::dsInsert) return false;
  NyTemp.Post();
  // The bookmark brings the table back to the posted record after the recount.
  const TBookmark posted = NyTemp.GetBookmark();
  ShowMarkedCount();
  NyTemp.GotoBookmark(posted);
  return true;
}

void TNyomtat::Ny_ValasztEnter() {
  // Return without a typed count leaves the same row current.
  if (PostTypedCount()) NyTemp.Next();
}

void TNyomtat::Ny_ValasztTitleClick(int column) {
  CommitTypedCount();
  const std::string field = SelectionModel::OrderingField(column);
  // An empty field name means the column cannot order the list: the mark is removed and the order
  // stays as it was.
  if (!field.empty()) {
    NyTemp.SetIndexFieldNames(field);
    Ny_ValasztModel->SetMarkedColumn(column);
    Ny_Valaszt->clearSelection();
  } else {
    Ny_ValasztModel->SetMarkedColumn(-1);
  }
  // Either way the list starts again at its first record.
  NyTemp.First();
}

void TNyomtat::Msn_NyClick() {
  CommitTypedCount();
  const std::string path = LabelPrintPath();
  // The table is emptied and written before filling, so the file holds none of an earlier run's
  // labels.
  if (!Temp.Active()) OpenWorkTable(Temp, path, LabelPrintFields());
  Temp.EmptyTable();
  Temp.SaveToFile(path);
  // Example: a first label of 3 and counts 2 and 1 give 2 blanks and 3 labels, 5 records, so
  // `labels` is 3.
  const int blanks = UresCimke->value() - 1;
  AppendBlankLabels(Temp, blanks);
  BuildPrintTable();
  const int labels = Temp.RecordCount() - blanks;
  Temp.SaveToFile(path);
  // Blank positions alone count as nothing chosen; without a report, confirming previews nothing.
  if (labels < 1) {
    state_.dialogs.Uzenet(QStringLiteral("Figyelmeztetés"), QStringLiteral("Nem választott ki semmit!"), 'F');
  } else if (state_.dialogs.Uzenet(QStringLiteral("Megerősítés"),
                                   QStringLiteral("Indulhat %1 db. cimke nyomtatása?").arg(labels), 'K') &&
             report_ != nullptr) {
    // Looks given through UseWindows take precedence over those read from the settings.
    report_->Configure(line_looks_ ? line_looks_() : LineLooksFromSettings(state_.settings));
    Temp.First();
    // Temp is put on its first record before the report takes it, and the report lets it go after
    // the preview.
    report_->SetDataSet(&Temp);
    report_->Preview(this);
    report_->SetDataSet(nullptr);
  }
  // Whatever was chosen or confirmed, the print table ends empty, written to its file and closed.
  Temp.EmptyTable();
  Temp.SaveToFile(path);
  Temp.Close();
}

void TNyomtat::Msn_BeallClick() {
  CommitTypedCount();
  emit LabelSettingsRequested();
}

}  // namespace qht
