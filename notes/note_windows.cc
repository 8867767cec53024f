// The note windows as the reminders handle them: made from a row, found by
// name, stored into their row, unrolled and closed.
#include <QEventLoop>
#include <QGuiApplication>
#include <QScopedValueRollback>
#include <QScreen>
#include <QTimer>

#include "app/cp1250_input.h"
#include "app/field_binding.h"
#include "app/shell/shell.h"
#include "notes/font_text.h"
#include "notes/notesz.h"
#include "notes/reminder_notes.h"
#include "notes/reminder_rules.h"

namespace qht {
namespace {

constexpr int kUnrollStepMilliseconds = 10;
// What a note stored with no opacity, or with none left in its low 8 bits,
// shows: a window that cannot be seen would still catch the mouse.
constexpr int kVisibleInsteadOfNone = 200;

void WaitHandlingEvents(int milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

// The room right and below a note opened at the centre of the primary screen.
int RoomBeyondCentre(const QWidget* note) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return 0;
  const QRect area = screen->geometry();
  return std::min((area.width() - note->width()) / 2, (area.height() - note->height()) / 2);
}

}  // namespace

TNotesz* ReminderNotes::OpenNoteWindow(int number, bool cascade, bool take_keyboard) {
  auto* note = new TNotesz(*this, state_, {state_.tables.ReminderSetNumber(), number});
  notes_.emplace_back(note);
  current_note_ = note;
  if (const std::optional<std::string> name = ReminderName(number)) note->setObjectName(QString::fromStdString(*name));
  if (cascade) {
    const int offset = CascadeOffset(number, RoomBeyondCentre(note));
    note->move(note->pos() + QPoint(offset, offset));
  }
  note->CetliT->setPlainText(MemoToBox(p1_.FieldByName("SZOVEG").AsString()));
  const std::string font_text = p1_.FieldByName("FONT").AsString();
  if (!font_text.empty()) {
    FontSpec font = note->NoteFont();
    TextToFont(font_text, font);
    note->SetNoteFont(font);
  }
  // A colour text that cannot be read shows the page a new note has.
  note->SetPageColor(TextToColor(p1_.FieldByName("SZIN").AsString()).value_or(clInfoBk));
  note->show();
  note->raise();
  if (take_keyboard) note->activateWindow();
  return note;
}

void ReminderNotes::SaveNoteWindow() {
  TNotesz* note = current_note_;
  // A note is stored only into the row of its own name.
  if (note == nullptr || !LocateRow(note)) return;
  const QRect outer = note->frameGeometry();
  p1_.Edit();
  p1_.FieldByName("TOP").SetAsInteger(outer.top());
  p1_.FieldByName("LEFT").SetAsInteger(outer.left());
  p1_.FieldByName("HEIGHT").SetAsInteger(outer.height());
  p1_.FieldByName("WIDTH").SetAsInteger(outer.width());
  p1_.FieldByName("SZOVEG").SetAsString(BoxToMemo(ToCp1250(note->NoteText()).value_or(std::string())));
  p1_.Post();
  WriteReminders();
  note->ShowHeader();
}

void ReminderNotes::ApplyNoteOpacity(TNotesz* note) {
  const int level = p1_.FieldByName("ATLATSZO").AsInteger() & 0xFF;
  state_.shell.SetWindowOpacity(note, level == 0 ? kVisibleInsteadOfNone : level);
}

void ReminderNotes::BeginSetSwitch() {
  switching_set_ = true;
  CloseAllNoteWindows();
}

void ReminderNotes::CloseAllNoteWindows() {
  for (TNotesz* note : OpenNotes())
    if (IsNoteName(note->objectName().toStdString())) note->close();
}

void ReminderNotes::CloseNotesWithoutRow() {
  // Looking for the rows moves the table; no note comes up on the way.
  const QScopedValueRollback guard(scanning_contact_, true);
  for (TNotesz* note : OpenNotes())
    if (!LocateRow(note)) note->close();
}

std::vector<TNotesz*> ReminderNotes::OpenNotes() const {
  std::vector<TNotesz*> open;
  for (const QPointer<TNotesz>& note : notes_)
    if (note && note->IsOpen()) open.push_back(note);
  return open;
}

TNotesz* ReminderNotes::FindNote(int azon) const {
  const NoteRow row{state_.tables.ReminderSetNumber(), azon};
  for (TNotesz* note : OpenNotes())
    if (note->Row() == row) return note;
  return nullptr;
}

bool ReminderNotes::LocateRow(const TNotesz* note) {
  const NoteRow row = note->Row();
  return p1_.Active() && row.set_number == state_.tables.ReminderSetNumber() &&
         p1_.Locate("AZON", std::to_string(row.azon), 0);
}

void ReminderNotes::NoteClosed() {
  std::erase_if(notes_, [](const QPointer<TNotesz>& note) { return note.isNull(); });
  SetDateEditorEnabled(false);
}

void ReminderNotes::Unroll(TNotesz* note, int target_height) {
  const QPointer<TNotesz> alive(note);
  note->resize(note->width(), 1);
  note->show();
  for (const int height : UnrollHeights(note->height(), target_height)) {
    if (!alive) return;
    note->resize(note->width(), height);
    WaitHandlingEvents(kUnrollStepMilliseconds);
  }
}

}  // namespace qht
