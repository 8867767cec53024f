#pragma once
// The reminders: the tab of the main window with the list of every reminder,
// its date box, its buttons and the name-day panel; the scans that bring due
// reminders on screen as note windows, with the alarm; and the note windows
// themselves, made, found, stored and closed here. The main window places
// the tab and connects the scans.
#include <QDate>
#include <QObject>
#include <QPointer>
#include <vector>

#include "app/program_state.h"
#include "notes/notesz.h"

class QLabel;
class QPushButton;
class QTableView;

namespace qht {

class DateEditor;

class ReminderNotes : public QObject {
  Q_OBJECT
 public:
  // The controls are made as children of `window`; `TS_e` is the tab.
  ReminderNotes(ProgramState& state, QWidget* window);
  ~ReminderNotes() override;

  // ---- start ----
  // Opens the name-day table when the reminder table is in use; the panel shows exactly when it opened.
  void OpenNameDays();
  // The database set has opened at start: the due independent reminders come
  // on screen, then the table's row changes are followed.
  void StartUp();

  // ---- the tab's operations ----
  void UjCetliClick();
  void CetliMegjClick();
  void CetliTorlClick();
  void CetliMentClick();
  void EmlRacsDblClick();
  // The showing steps of the main window.
  void ScanIndependentReminders();
  // The record-change refresh: the due reminders of the contact shown.
  void ScanContactReminders(int azon, bool has_contact);
  // The reminder table's row change; the attachment table's as well.
  void DS2DataChange();
  void PlayReminderSound();
  // Before another database replaces this one: every note goes, nothing
  // stored, and the reminder table's changes are not followed until the new set is open.
  void BeginSetSwitch();
  void EndSetSwitch() { switching_set_ = false; }
  void CloseAllNoteWindows();
  // The notes whose reminder row has gone (with its contact) close, nothing stored.
  void CloseNotesWithoutRow();

  // ---- note windows ----
  // The note of the current row, numbered `number`. A note the user asked for
  // takes the keyboard; one that comes up by itself never does.
  TNotesz* OpenNoteWindow(int number, bool cascade, bool take_keyboard);
  void SaveNoteWindow();
  void ApplyNoteOpacity(TNotesz* note);
  TNotesz* CurrentNote() const { return current_note_; }
  void SetCurrentNote(TNotesz* note) { current_note_ = note; }
  // The open note of the reminder numbered `azon` in the open set.
  TNotesz* FindNote(int azon) const;
  std::vector<TNotesz*> OpenNotes() const;
  // Makes the note's own row current: the row of its number in the reminder
  // table it was opened from. False when that table or row is gone.
  bool LocateRow(const TNotesz* note);
  void SetDateEditorEnabled(bool enabled);
  // A note has closed: it is no longer found, and the date box rests.
  void NoteClosed();
  // Writes the reminder table to its file; a refused write is told, naming the file.
  bool WriteReminders();
  // Deletes the current row, writes the table and reads it back.
  void DeleteCurrentRow();
  // The current contact's name, or its company when the name is empty (Windows-1250).
  std::string CurrentContactName() const;

  // ---- controls, by the program's names ----
  QWidget* TS_e;
  QTableView* EmlRacs;
  DateEditor* EmlDatum;
  QPushButton* UjCetli;
  QPushButton* CetliMegj;
  QPushButton* CetliTorl;
  QPushButton* CetliMent;
  QWidget* NevNapPanel;
  QLabel* Nn_ma;
  QLabel* Nn_holnap;
  QLabel* Nn_dt;

 private:
  void BuildList();
  void BuildButtons();
  void BuildNameDayPanel();
  void LayOutTab();
  void Connect();
  void RefreshNameDays();
  QString NameDayLine(const QString& prefix, QDate date);
  // Brings the current row's note up when it is due, the alarm first when it
  // is on; false when it is not due.
  bool PopUpWhenDue();
  // The current row's note on screen, opened or brought forward.
  void ShowNote(bool take_keyboard);
  // Grows the note from its least height to `target_height`, handling window events between the steps.
  void Unroll(TNotesz* note, int target_height);

  ProgramState& state_;
  TQhTable& p1_;
  // Every note window made and not yet destroyed, open or closing.
  std::vector<QPointer<TNotesz>> notes_;
  QPointer<TNotesz> current_note_;
  bool following_rows_ = false;  // the first activation has opened the database set
  bool scanning_contact_ = false;  // the reminder-change guard
  bool switching_set_ = false;
  int observer_id_ = 0;
};

}  // namespace qht
