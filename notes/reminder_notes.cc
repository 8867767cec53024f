// The reminders tab: its controls, the operations of its buttons and list,
// the scans that bring due reminders on screen, and the name-day lines.
#include "notes/reminder_notes.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableView>
#include <QVBoxLayout>
#include <array>

#include "app/accent_room.h"
#include "app/cp1250_input.h"
#include "app/dataset_model.h"
#include "app/dialogs.h"
#include "app/handler_errors.h"
#include "app/reminder_sound.h"
#include "app/shell/shell.h"
#include "app/window_on_screens.h"
#include "notes/date_editor.h"
#include "notes/notesz.h"
#include "notes/qt_dates.h"
#include "notes/reminder_rules.h"

namespace qht {
namespace {

// Stored in the ATLATSZO field of every reminder UjCetliClick appends.
constexpr int kNewReminderOpacity = 200;
// The colour name written to SZIN of a new reminder, kept as text in the row.
constexpr char kNewReminderColor[] = "clInfoBK";

struct ListColumn {
  const char* field;
  const char* title;
};
// Column order is the list's column order: the model takes the fields in this order and headerData
// shows the titles by the same index, so kAktivColumn must stay the index of "AKTIV".
constexpr std::array<ListColumn, 4> kListColumns = {
    {{"NEV", "Cetli neve"}, {"NAZON", "Azonosító"}, {"AKTIV", "Látszódik"}, {"DATUM", "Dátum"}}};
constexpr int kAktivColumn = 2;
// The tab is narrow: the buttons and the name-day lines leave the list the room for its columns.
constexpr int kButtonWidth = 62;
constexpr int kNameDayWidth = 170;

// The list of every reminder, under the titles the user knows.
class ReminderListModel : public DatasetModel {
 public:
  // Column i shows the field kListColumns[i].field, so the view and the titles stay in step.
  ReminderListModel(TQhDataset& dataset, QObject* parent) : DatasetModel(dataset, parent) {
    std::vector<std::string> fields;
    for (const ListColumn& column : kListColumns) fields.emplace_back(column.field);
    SetColumns(fields);
  }

  // Only the horizontal display titles of sections 0 to 3 are replaced; the row header, other
  // roles and any section out of range fall to the base model.
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < static_cast<int>(kListColumns.size()))
      return QString::fromUtf8(kListColumns[static_cast<std::size_t>(section)].title);
    return DatasetModel::headerData(section, orientation, role);
  }

  QVariant data(const QModelIndex& index, int role) const override {
    // Only the AKTIV column is centred; every other cell keeps the base model's alignment.
    if (role == Qt::TextAlignmentRole && index.column() == kAktivColumn) return QVariant::fromValue(Qt::AlignCenter);
    return DatasetModel::data(index, role);
  }
};

// The capped width keeps each button within kButtonWidth, whatever its caption, so the two-by-two
// grid stays narrow.
QPushButton* MakeButton(QWidget* parent, const char* object_name, const QString& caption, const QString& hint) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromLatin1(object_name));
  button->setToolTip(hint);
  button->setMaximumWidth(kButtonWidth);
  return button;
}

}  // namespace

// TS_e is made first because every control is its child; Connect comes last because it needs the
// model, the selection model and all four buttons to exist.
ReminderNotes::ReminderNotes(ProgramState& state, QWidget* window)
    : QObject(window), state_(state), p1_(state.tables.P1) {
  TS_e = new QWidget(window);
  TS_e->setObjectName(QStringLiteral("TS_e"));
  BuildList();
  BuildButtons();
  BuildNameDayPanel();
  LayOutTab();
  Connect();
}

ReminderNotes::~ReminderNotes() {
  // Removed first, so the table no longer calls into this object while its notes are being
  // deleted.
  p1_.RemoveObserver(observer_id_);
  // Notes are windows of their own, not children of the main window: they go with the reminders.
  for (const QPointer<TNotesz>& note : notes_) delete note.data();
}

void ReminderNotes::BuildList() {
  EmlRacs = new QTableView(TS_e);
  EmlRacs->setObjectName(QStringLiteral("EmlRacs"));
  EmlRacs->setAccessibleName(QStringLiteral("Emlékeztetők"));
  // The model is the view's child and goes with it.
  EmlRacs->setModel(new ReminderListModel(p1_, EmlRacs));
  EmlRacs->setEditTriggers(QAbstractItemView::NoEditTriggers);
  EmlRacs->setSelectionBehavior(QAbstractItemView::SelectRows);
  EmlRacs->setSelectionMode(QAbstractItemView::SingleSelection);
  EmlRacs->setAlternatingRowColors(true);
  EmlRacs->setTabKeyNavigation(false);
  EmlRacs->verticalHeader()->hide();
  EmlRacs->verticalHeader()->setDefaultSectionSize(17);
  EmlRacs->horizontalHeader()->setHighlightSections(false);
  EmlRacs->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);

  // The box edits DATUM of the reminder table's current row and takes its idea of today from the
  // shell.
  EmlDatum = new DateEditor(p1_, "DATUM", [this] { return state_.shell.Today(); }, TS_e);
  EmlDatum->setObjectName(QStringLiteral("EmlDatum"));
  const QString hint = QStringLiteral("Ettől a dátumtól kezdve megjelenik az adott emlékeztető, ha aktív...");
  EmlDatum->setToolTip(hint);
  EmlDatum->Text->setToolTip(hint);
  // Stays disabled until a note turns it on through SetDateEditorEnabled.
  EmlDatum->setEnabled(false);
}

void ReminderNotes::BuildButtons() {
  UjCetli = MakeButton(TS_e, "UjCetli", QStringLiteral("Új"), QStringLiteral("Új cetli felvétele"));
  CetliMegj = MakeButton(TS_e, "CetliMegj", QStringLiteral("Megj."), QStringLiteral("Cetli megjelenítése"));
  CetliTorl = MakeButton(TS_e, "CetliTorl", QStringLiteral("Törlés"), QStringLiteral("Aktuális Cetli adat törlése"));
  CetliMent = MakeButton(TS_e, "CetliMent", QStringLiteral("Ment"),
                         QStringLiteral("Aktuális Cetli mentése (szöveg, pozíció, betűtípus, szín stb...)"));
}

void ReminderNotes::BuildNameDayPanel() {
  NevNapPanel = new QWidget(TS_e);
  NevNapPanel->setObjectName(QStringLiteral("NevNapPanel"));
  auto* lines = new QVBoxLayout(NevNapPanel);
  lines->setContentsMargins(0, 0, 0, 0);
  auto* title = new QLabel(QStringLiteral("Névnap"), NevNapPanel);
  title->setStyleSheet(QStringLiteral("font-weight: bold; color: #000080;"));
  lines->addWidget(title);
  Nn_ma = new QLabel(QStringLiteral("Ma"), NevNapPanel);
  Nn_holnap = new QLabel(QStringLiteral("Holnap"), NevNapPanel);
  Nn_dt = new QLabel(QStringLiteral("Datumra"), NevNapPanel);
  // Each label gets its object name and is added under the title in this order: today, tomorrow,
  // the reminder's date.
  for (auto [label, name] : {std::pair{Nn_ma, "Nn_ma"}, {Nn_holnap, "Nn_holnap"}, {Nn_dt, "Nn_dt"}}) {
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    lines->addWidget(label);
  }
  // As wide with short names as with long ones, so that the buttons beside it keep their place.
  NevNapPanel->setFixedWidth(kNameDayWidth);
  // The stretch keeps the lines at the top when the panel is taller than they are.
  lines->addStretch(1);
  // Hidden until OpenNameDays finds the name-day table open.
  NevNapPanel->hide();
}

void ReminderNotes::LayOutTab() {
  auto* layout = new QHBoxLayout(TS_e);
  layout->setContentsMargins(4, 4, 4, 4);
  // Stretch factor 1: the list takes all width the controls and the panel leave.
  layout->addWidget(EmlRacs, 1);

  auto* controls = new QVBoxLayout;
  controls->setSpacing(2);
  auto* date_label = new QLabel(QStringLiteral("Emlékeztető dátuma"), TS_e);
  MakeRoomForAccents(date_label);
  controls->addWidget(date_label);
  controls->addWidget(EmlDatum);
  auto* buttons = new QGridLayout;
  buttons->setSpacing(2);
  buttons->addWidget(UjCetli, 0, 0);
  buttons->addWidget(CetliMegj, 0, 1);
  buttons->addWidget(CetliTorl, 1, 0);
  buttons->addWidget(CetliMent, 1, 1);
  controls->addLayout(buttons);
  controls->addStretch(1);
  layout->addLayout(controls);
  layout->addSpacing(6);
  layout->addWidget(NevNapPanel);
}

void ReminderNotes::Connect() {
  auto* model = static_cast<DatasetModel*>(EmlRacs->model());
  // Table to view: the view is moved only when it is on another row, keeping its column, or column
  // 0 when it has none (column -1).
  connect(model, &DatasetModel::CurrentRowChanged, this, [this, model](int row) {
    if (row >= 0 && EmlRacs->currentIndex().row() != row)
      EmlRacs->setCurrentIndex(model->index(row, std::max(EmlRacs->currentIndex().column(), 0)));
  });
  // View to table: RecNo counts from 1, so view row 0 is record 1. The inequality check ends the
  // loop: SetRecNo raises the model's CurrentRowChanged, which then finds the view already on that
  // row.
  connect(EmlRacs->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
    RunShowingErrors(state_.dialogs, [&] {
      if (current.isValid() && p1_.Active() && p1_.RecNo() != current.row() + 1) p1_.SetRecNo(current.row() + 1);
    });
  });
  // Every handler runs wrapped, so a thrown error is shown in a dialog instead of escaping the
  // event loop.
  connect(EmlRacs, &QTableView::doubleClicked, this,
          ShowingErrors(state_.dialogs, this, &ReminderNotes::EmlRacsDblClick));
  connect(UjCetli, &QPushButton::clicked, this, ShowingErrors(state_.dialogs, this, &ReminderNotes::UjCetliClick));
  connect(CetliMegj, &QPushButton::clicked, this, ShowingErrors(state_.dialogs, this, &ReminderNotes::CetliMegjClick));
  connect(CetliTorl, &QPushButton::clicked, this, ShowingErrors(state_.dialogs, this, &ReminderNotes::CetliTorlClick));
  connect(CetliMent, &QPushButton::clicked, this, ShowingErrors(state_.dialogs, this, &ReminderNotes::CetliMentClick));
  // Both a record change and a whole-dataset change go to DS2DataChange; the id is kept for the
  // destructor.
  observer_id_ = p1_.AddObserver([this](DataEvent event, TField*) {
    if (event == DataEvent::kRecordChange || event == DataEvent::kDataSetChange)
      RunShowingErrors(state_.dialogs, [this] { DS2DataChange(); });
  });
}

// ---- start ----

void ReminderNotes::OpenNameDays() {
  // Stays false when reminders are not in use or the open fails, so the panel hides in both cases.
  bool opened = false;
  if (state_.tables.RemindersInUse()) {
    // A damaged name-day table costs the name-day panel, not the rest of the start.
    const std::string path = NameDayTablePath(state_.places.data_folder);
    ReportingFileErrors(state_.dialogs, path, [&] { opened = state_.tables.OpenNameDays(state_.places.data_folder); });
  }
  NevNapPanel->setVisible(opened);
}

void ReminderNotes::StartUp() {
  // The scan runs before following_rows_ is set, so the row moves it makes do not also reach
  // DS2DataChange.
  ScanIndependentReminders();
  following_rows_ = true;
}

// ---- the tab's operations ----

void ReminderNotes::UjCetliClick() {
  // A contact being added has no number to tie a reminder to until it is saved.
  if (!state_.tables.RemindersInUse() || state_.tables.Mode() == ContactMode::kAdding) return;
  // Ordered by AZON, Last lands on the highest number: highest 7 gives 8, and an empty table gives
  // 1.
  p1_.SetIndexFieldNames("AZON");
  p1_.Last();
  const int id = p1_.IsEmpty() ? 1 : p1_.FieldByName("AZON").AsInteger() + 1;
  const std::optional<std::string> name = ReminderName(id);
  // ReminderName has no name left for this number: nothing is appended.
  if (!name) {
    state_.dialogs.Uzenet(QStringLiteral("Hiba"), QStringLiteral("Nem vehető fel több cetli: elfogytak a cetlinevek."),
                          'H');
    return;
  }
  p1_.Append();
  p1_.FieldByName("NEV").SetAsString(*name);
  p1_.FieldByName("AZON").SetAsInteger(id);
  // A reminder is tied to the current contact's number; rows with NAZON 0 are those
  // ScanIndependentReminders treats as independent.
  p1_.FieldByName("NAZON").SetAsInteger(state_.tables.CurrentContactAzon());
  p1_.FieldByName("SZIN").SetAsString(kNewReminderColor);
  p1_.FieldByName("ATLATSZO").SetAsInteger(kNewReminderOpacity);
  p1_.FieldByName("DATUM").SetAsDateTime(ToDateTime(state_.shell.Today()));
  p1_.FieldByName("AKTIV").SetAsBoolean(true);
  // Opened cascaded and taking the keyboard, then stored at once, so the new row is written with
  // the window's place.
  OpenNoteWindow(id, true, true);
  SaveNoteWindow();
}

void ReminderNotes::CetliMegjClick() { ShowNote(true); }

void ReminderNotes::ShowNote(bool take_keyboard) {
  if (!state_.tables.RemindersInUse() || p1_.IsEmpty()) return;
  const int azon = p1_.FieldByName("AZON").AsInteger();
  // A note already open is only brought forward; its stored place and size are not read again.
  if (TNotesz* open = FindNote(azon)) {
    current_note_ = open;
    open->raise();
    if (take_keyboard) open->activateWindow();
    return;
  }
  TNotesz* note = OpenNoteWindow(azon, false, take_keyboard);
  // The row goes into edit to be marked visible; the window then takes the stored height, width,
  // top and left, one at a time.
  p1_.Edit();
  p1_.FieldByName("AKTIV").SetAsBoolean(true);
  note->resize(note->width(), p1_.FieldByName("HEIGHT").AsInteger());
  note->resize(p1_.FieldByName("WIDTH").AsInteger(), note->height());
  note->move(note->x(), p1_.FieldByName("TOP").AsInteger());
  note->move(p1_.FieldByName("LEFT").AsInteger(), note->y());
  // The stored place may lie on a screen that is gone.
  KeepOnScreens(note);
  // Grows from the least height to the height just set, so the note rolls open.
  Unroll(note, note->height());
}

void ReminderNotes::CetliTorlClick() {
  if (!state_.tables.RemindersInUse() || p1_.IsEmpty()) return;
  const QString name = FromCp1250(p1_.FieldByName("NEV").AsString());
  if (!state_.dialogs.Uzenet(QStringLiteral("Megerősítés"), QStringLiteral("Törli az aktuális (%1) cetlit?").arg(name),
                             'K'))
    return;
  while (TNotesz* note = FindNote(p1_.FieldByName("AZON").AsInteger())) note->close();
  DeleteCurrentRow();
}

void ReminderNotes::CetliMentClick() {
  if (!state_.tables.RemindersInUse() || p1_.IsEmpty()) return;
  // The current row's note is shown, or opened, first, so SaveNoteWindow has a window to store.
  CetliMegjClick();
  SaveNoteWindow();
  if (current_note_ && current_note_->isVisible()) current_note_->update();
}

void ReminderNotes::EmlRacsDblClick() {
  TQhTable& t1 = state_.tables.T1;
  if (!state_.tables.RemindersInUse() || p1_.IsEmpty() || !t1.Active()) return;
  // A contact being added or changed stays where it is: moving would post it without its file.
  if (t1.State() == TDataSetState::dsEdit || t1.State() == TDataSetState::dsInsert) return;
  // Moves the contacts table to the reminder's contact; with no match the table stays where it is.
  t1.Locate("Azon", std::to_string(p1_.FieldByName("NAZON").AsInteger()), 0);
}

void ReminderNotes::ScanIndependentReminders() {
  if (!state_.tables.RemindersInUse()) return;
  p1_.SetIndexFieldNames("AZON");
  int last = 0;
  // Walked by position: a note opened on the way may move the table to its own row meanwhile.
  for (int row = 1; row <= p1_.RecordCount(); ++row) {
    if (row == 1) {
      p1_.First();
    } else {
      p1_.SetRecNo(row);
    }
    if (p1_.FieldByName("NAZON").AsInteger() != 0) continue;
    if (PopUpWhenDue()) last = p1_.FieldByName("AZON").AsInteger();
  }
  // The table ends on the last due reminder: with rows 3 and 5 due it ends on 5. With none due it
  // stays on the last row visited.
  if (last != 0) p1_.Locate("AZON", std::to_string(last), 0);
}

void ReminderNotes::ScanContactReminders(int azon, bool has_contact) {
  if (!has_contact || !state_.tables.RemindersInUse()) return;
  // scanning_contact_ is true for the whole scan, early returns included, so DS2DataChange ignores
  // the moves below.
  const QScopedValueRollback guard(scanning_contact_, true);
  const std::string key = std::to_string(azon);
  // The first locate, under the current index, tells whether the contact has any reminder at all.
  if (!p1_.Locate("NAZON", key, 0)) return;
  // A name may stand on several rows of a table made elsewhere; the number is the row's own.
  const std::string remembered = p1_.FieldByName("AZON").AsString();
  // Under the NAZON index a contact's rows are consecutive: for contact 12 on records 4 to 6, the
  // walk starts at 4 and breaks on 7.
  p1_.SetIndexFieldNames("NAZON");
  p1_.Locate("NAZON", key, 0);
  for (int row = p1_.RecNo(); row <= p1_.RecordCount(); ++row) {
    p1_.SetRecNo(row);
    if (p1_.FieldByName("NAZON").AsInteger() != azon) break;
    PopUpWhenDue();
  }
  // The index goes back to NEV, and the table returns to the first reminder the scan found.
  p1_.SetIndexFieldNames("NEV");
  p1_.Locate("AZON", remembered, 0);
}

bool ReminderNotes::PopUpWhenDue() {
  // Due is judged against the current moment, date and time of day.
  if (!IsDue(p1_.FieldByName("DATUM").AsDateTime(), ToDateTime(state_.shell.Now()))) return false;
  if (state_.settings.alarm) PlayReminderSound();
  ShowNote(false);
  return true;
}

void ReminderNotes::DS2DataChange() {
  // Row changes are ignored while the row is being edited or inserted, before StartUp, during a
  // contact scan and while sets switch.
  if (!state_.tables.RemindersInUse() || p1_.State() != TDataSetState::dsBrowse || !following_rows_ ||
      scanning_contact_ || switching_set_)
    return;
  // Only a row marked AKTIV brings its note up, and never takes the keyboard.
  if (!p1_.IsEmpty() && p1_.FieldByName("AKTIV").AsBoolean()) ShowNote(false);
  if (!NevNapPanel->isHidden()) RefreshNameDays();
}

void ReminderNotes::PlayReminderSound() {
  qht::PlayReminderSound(state_.shell, state_.places.data_folder, state_.settings.alarm_sound);
}

void ReminderNotes::RefreshNameDays() {
  Nn_ma->setText(NameDayLine(QStringLiteral("Ma: "), state_.shell.Today()));
  // Tomorrow is one day after the current moment's date; the third line follows the date box, or
  // today when it has none.
  Nn_holnap->setText(NameDayLine(QStringLiteral("Holnap: "), state_.shell.Now().addDays(1).date()));
  Nn_dt->setText(NameDayLine(QStringLiteral("Emlékeztető: "), EmlDatum->DateOrToday()));
}

QString ReminderNotes::NameDayLine(const QString& prefix, QDate date) {
  TQhTable& nn1 = state_.tables.NN1;
  // A day the table lacks shows no names rather than those of the row it stayed on.
  const bool found = nn1.Active() && nn1.Locate("Honap;Nap", {std::to_string(date.month()), std::to_string(date.day())}, 0);
  const std::string names = found ? nn1.FieldByName("Nevnap").AsString() : std::string();
  return prefix + FromCp1250(NameDayText(date.month(), date.day(), names));
}

// ---- what the notes share ----

void ReminderNotes::DeleteCurrentRow() {
  p1_.Delete();
  // The table is read back only when the write succeeded; a failed write has already been reported
  // and leaves the table as it is in memory.
  if (WriteReminders()) ReportingFileErrors(state_.dialogs, p1_.FilePath(), [this] { p1_.Refresh(); });
}

bool ReminderNotes::WriteReminders() {
  const std::string path = p1_.FilePath();
  // Returns false when the save threw and was reported.
  return ReportingFileErrors(state_.dialogs, path, [&] { p1_.SaveToFile(path); });
}

void ReminderNotes::SetDateEditorEnabled(bool enabled) { EmlDatum->setEnabled(enabled); }

std::string ReminderNotes::CurrentContactName() const {
  TQhTable& t1 = state_.tables.T1;
  // Empty when the contacts table is closed or has no rows; otherwise the name, or the company
  // when the name is empty.
  if (!t1.Active() || t1.IsEmpty()) return {};
  const std::string name = t1.FieldByName("Nev").AsString();
  return name.empty() ? t1.FieldByName("Ceg").AsString() : name;
}

}  // namespace qht
