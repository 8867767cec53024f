#pragma once
// The main window over a database whose contacts and reminders a test
// needs, with the reminder table's rows written beforehand and read back
// from its file, and the open note windows at hand.
#include <QPushButton>
#include <QTableView>

#include "notes/notesz.h"
#include "notes/reminder_notes.h"
#include "frame/tests/main_window_test.h"

namespace qht {

// A reminder row as the program writes it, due on `datum` ("yyyy-mm-dd").
inline Row Reminder(int azon, int nazon, const std::string& datum, Row more = {}) {
  Row row = {{"NEV", "CETLI_" + std::to_string(azon)},
             {"AZON", std::to_string(azon)},
             {"NAZON", std::to_string(nazon)},
             {"SZIN", "clInfoBK"},
             {"ATLATSZO", "200"},
             {"DATUM", datum},
             {"TOP", "100"},
             {"LEFT", "120"},
             {"WIDTH", "210"},
             {"HEIGHT", "200"},
             {"AKTIV", "False"}};
  for (auto& [field, value] : more) row[field] = value;
  return row;
}

class RemindersWindowTest : public MainWindowTest {
 protected:
  // The clock reads 3 March 2024, 9:00, unless a test sets it.
  static constexpr char kToday[] = "2024-03-03";
  static constexpr char kTomorrow[] = "2024-03-04";
  static constexpr char kYesterday[] = "2024-03-02";

  std::string ReminderFile() const { return SideTable(ReminderTablePath); }

  // Notes that come up at start may take the activation from the main window
  // on the test platform, so the start is awaited, not the activation.
  void StartWith(const std::vector<Row>& contacts, const std::vector<Row>& reminders) {
    WriteRows(ReminderFile(), TableRole::Reminders, reminders);
    WriteRows(Database(), TableRole::Contacts, contacts);
    form_.show();
    QTRY_VERIFY(form_.FirstActivationDone());
    dialogs_.calls.clear();
  }

  std::vector<Row> RemindersOnDisk(const std::vector<std::string>& fields) { return ReadRows(ReminderFile(), fields); }

  std::vector<std::string> OpenNoteNames() {
    std::vector<std::string> names;
    for (TNotesz* note : notes_.OpenNotes()) names.push_back(note->objectName().toStdString());
    std::sort(names.begin(), names.end());
    return names;
  }

  TNotesz* Note(const char* name) {
    for (TNotesz* note : notes_.OpenNotes())
      if (note->objectName() == QLatin1String(name)) return note;
    return nullptr;
  }

  // Makes the reminder of `azon` the current row, as a click in the list does.
  void SelectReminder(int azon) { ASSERT_TRUE(state_.tables.P1.Locate("AZON", std::to_string(azon), 0)); }

  // Makes the contact of `azon` current, as browsing does.
  void ShowContact(int azon) { ASSERT_TRUE(state_.tables.T1.Locate("Azon", std::to_string(azon), 0)); }

  // The alarm on, with a sound file that exists.
  void SwitchAlarmOn() {
    const std::string sound = folder_.File("csengo.wav");
    std::ofstream(sound) << "RIFF";
    state_.settings.alarm = true;
    state_.settings.alarm_sound = sound;
  }

  ReminderNotes& notes_ = form_.Notes();
};

}  // namespace qht
