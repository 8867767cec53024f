// The reminders tab as the user meets it: new reminders, showing, deleting
// and storing them, the scans that bring due reminders up, and the name days.
#include <QAction>
#include <QCalendarWidget>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTest>

#include "notes/date_editor.h"
#include "notes/tests/reminders_window.h"

namespace qht {
namespace {

// At start the first contact, Azon 1, is current, so its due reminders come up then.
const std::vector<Row> kContacts = {{{"Nev", "Kiss Anna"}, {"Azon", "1"}}, {{"Nev", "Nagy Péter"}, {"Azon", "2"}}};

class RemindersTest : public RemindersWindowTest {
 protected:
  void Click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
  // Moves away from the contact and back, as browsing does.
  void ShowContactAgain(int azon, int other) {
    ShowContact(other);
    ShowContact(azon);
  }
  // Gives the top-left point at which a note of this size sits centred on the primary screen's
  // full geometry; integer division drops odd remainders.
  QPoint ScreenCentreFor(const QWidget* note) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    return {(screen.width() - note->width()) / 2, (screen.height() - note->height()) / 2};
  }
};

TEST_F(RemindersTest, TheFirstReminderIsOneAndItsNoteIsStoredAtOnce) {
  StartWith(kContacts, {});
  // With no reminders yet, the new one gets id 1 and is bound to the current contact, Azon 1.
  Click(notes_.UjCetli);

  ASSERT_EQ(OpenNoteNames(), std::vector<std::string>{"CETLI_1"});
  const TNotesz* note = Note("CETLI_1");
  const std::vector<Row> on_disk = RemindersOnDisk(
      {"NEV", "AZON", "NAZON", "SZIN", "ATLATSZO", "DATUM", "AKTIV", "TOP", "LEFT", "WIDTH", "HEIGHT", "SZOVEG", "FONT"});
  ASSERT_EQ(on_disk.size(), 1u);
  // The new row is written at once with the window's actual geometry, ATLATSZO 200 and today's
  // date, and is marked shown.
  EXPECT_EQ(on_disk[0], (Row{{"NEV", "CETLI_1"},
                             {"AZON", "1"},
                             {"NAZON", "1"},
                             {"SZIN", "clInfoBK"},
                             {"ATLATSZO", "200"},
                             {"DATUM", kToday},
                             {"AKTIV", "True"},
                             {"TOP", std::to_string(note->y())},
                             {"LEFT", std::to_string(note->x())},
                             {"WIDTH", std::to_string(note->width())},
                             {"HEIGHT", std::to_string(note->height())},
                             {"SZOVEG", ""},
                             {"FONT", ""}}));
}

TEST_F(RemindersTest, ANewNoteOpensCascadedByItsIdWithTodayInBold) {
  StartWith(kContacts, {Reminder(1, 2, kTomorrow), Reminder(2, 2, kTomorrow)});
  // Ids 1 and 2 exist, so the new note is CETLI_3.
  Click(notes_.UjCetli);

  TNotesz* note = Note("CETLI_3");
  ASSERT_NE(note, nullptr);
  // For id 3 the note sits 30 pixels right of and below the centred position.
  EXPECT_EQ(note->pos(), ScreenCentreFor(note) + QPoint(30, 30));
  EXPECT_EQ(note->FejlecCaption->text(), QStringLiteral("CETLI_3 [2024-03-03]"));
  // Today's date in the caption is bold.
  EXPECT_TRUE(note->FejlecCaption->font().bold());
  // The new note becomes the tab's current note.
  EXPECT_EQ(notes_.CurrentNote(), note);
}

TEST_F(RemindersTest, TheHighestIdIsGivenAgainOnceItsReminderIsDeleted) {
  StartWith(kContacts, {Reminder(1, 2, kTomorrow), Reminder(2, 2, kTomorrow), Reminder(3, 2, kTomorrow)});
  SelectReminder(3);
  dialogs_.yes_answers = {true};
  // Deleting from the tab asks once, naming the reminder, and yes_answers answers the question.
  Click(notes_.CetliTorl);
  ASSERT_EQ(dialogs_.calls.size(), 1u);
  EXPECT_EQ(dialogs_.calls[0].title, QStringLiteral("Megerősítés"));
  EXPECT_EQ(dialogs_.calls[0].text, QStringLiteral("Törli az aktuális (CETLI_3) cetlit?"));
  EXPECT_EQ(dialogs_.calls[0].kind, 'K');
  EXPECT_EQ(Column(RemindersOnDisk({"NEV"}), "NEV"), (std::vector<std::string>{"CETLI_1", "CETLI_2"}));

  // A new id is the highest present plus one, so once CETLI_3 is gone its id is given again.
  Click(notes_.UjCetli);
  EXPECT_EQ(Column(RemindersOnDisk({"NEV"}), "NEV"), (std::vector<std::string>{"CETLI_1", "CETLI_2", "CETLI_3"}));
}

TEST_F(RemindersTest, AReminderMadeOnAnEmptyRegisterIsIndependent) {
  StartWith({}, {});
  Click(notes_.UjCetli);
  // With no contact to bind to, NAZON stays at 0, the independent value.
  EXPECT_EQ(Column(RemindersOnDisk({"NAZON"}), "NAZON"), std::vector<std::string>{"0"});
}

TEST_F(RemindersTest, DeletingAReminderClosesItsNoteAndNoKeepsIt) {
  StartWith(kContacts, {Reminder(1, 2, kTomorrow)});
  SelectReminder(1);
  Click(notes_.CetliMegj);
  ASSERT_EQ(OpenNoteNames().size(), 1u);

  Click(notes_.CetliTorl);  // answered No
  EXPECT_EQ(OpenNoteNames().size(), 1u);
  EXPECT_EQ(RemindersOnDisk({"NEV"}).size(), 1u);

  dialogs_.yes_answers = {true};
  Click(notes_.CetliTorl);
  EXPECT_TRUE(OpenNoteNames().empty());
  // Yes removes the row and closes its note.
  EXPECT_TRUE(RemindersOnDisk({"NEV"}).empty());
}

TEST_F(RemindersTest, ShowingANoteRestoresItsPlaceAndSizeAndMarksItShownForTheNextWrite) {
  StartWith(kContacts, {Reminder(1, 2, kTomorrow), Reminder(2, 2, kTomorrow)});
  SelectReminder(1);
  Click(notes_.CetliMegj);

  const TNotesz* note = Note("CETLI_1");
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->geometry(), QRect(120, 100, 210, 200));  // unrolled to its stored height
  // Showing sets AKTIV in the table row but writes nothing yet.
  EXPECT_TRUE(state_.tables.P1.FieldByName("AKTIV").AsBoolean());
  EXPECT_EQ(Column(RemindersOnDisk({"AKTIV"}), "AKTIV"), (std::vector<std::string>{"False", "False"}));

  SelectReminder(2);
  // Storing reminder 2 writes the table, so reminder 1's pending AKTIV goes to disk with it.
  Click(notes_.CetliMent);
  EXPECT_EQ(Column(RemindersOnDisk({"AKTIV"}), "AKTIV"), (std::vector<std::string>{"True", "True"}));
}

TEST_F(RemindersTest, ANoteStoredOffTheScreensIsShownOnThem) {
  // As a second screen left it, far right of the one there is now.
  StartWith(kContacts, {Reminder(1, 2, kTomorrow, {{"LEFT", "9000"}, {"TOP", "-4000"}})});
  SelectReminder(1);
  Click(notes_.CetliMegj);
  const TNotesz* note = Note("CETLI_1");
  ASSERT_NE(note, nullptr);
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // The window is pulled wholly inside the available area, against the right and top edges, the
  // sides it was off.
  EXPECT_TRUE(screen.contains(note->frameGeometry())) << note->frameGeometry().x() << "," << note->frameGeometry().y();
  EXPECT_EQ(note->frameGeometry().right(), screen.right());
  EXPECT_EQ(note->frameGeometry().top(), screen.top());
}

TEST_F(RemindersTest, ShowingAnOpenNoteOnlyBringsItForward) {
  StartWith(kContacts, {Reminder(1, 2, kTomorrow)});
  SelectReminder(1);
  Click(notes_.CetliMegj);
  TNotesz* note = Note("CETLI_1");
  note->move(300, 250);
  // Showing the open note again neither opens a second window nor moves it back to its stored
  // place.
  Click(notes_.CetliMegj);
  EXPECT_EQ(OpenNoteNames(), std::vector<std::string>{"CETLI_1"});
  EXPECT_EQ(note->pos(), QPoint(300, 250));
}

TEST_F(RemindersTest, StoringPutsTheNoteOnScreenAndItsTextPlaceAndSizeInTheFile) {
  StartWith(kContacts, {Reminder(1, 2, kTomorrow)});
  SelectReminder(1);
  // The store button opens the note when it is not shown.
  Click(notes_.CetliMent);
  TNotesz* note = Note("CETLI_1");
  ASSERT_NE(note, nullptr);
  note->CetliT->setPlainText(QStringLiteral("Hívd vissza\nholnap"));
  note->setGeometry(200, 150, 300, 250);
  Click(notes_.CetliMent);
  // Text is written with CRLF line breaks, together with the window's current geometry.
  EXPECT_EQ(RemindersOnDisk({"SZOVEG", "TOP", "LEFT", "WIDTH", "HEIGHT"})[0],
            (Row{{"SZOVEG", "Hívd vissza\r\nholnap"}, {"TOP", "150"}, {"LEFT", "200"}, {"WIDTH", "300"}, {"HEIGHT", "250"}}));
}

TEST_F(RemindersTest, AReminderIsDueFromMidnightOfItsDateAndNotBefore) {
  // shell_.now drives the scans, and a reminder dated today is due from 00:00.
  shell_.now = QDateTime(QDate(2024, 3, 3), QTime(0, 0));
  StartWith(kContacts, {Reminder(1, 2, kToday), Reminder(2, 2, kTomorrow)});
  ShowContact(2);
  EXPECT_EQ(OpenNoteNames(), std::vector<std::string>{"CETLI_1"});

  shell_.now = QDateTime(QDate(2024, 3, 3), QTime(23, 59, 59));
  // It is still March 3 at 23:59:59, so tomorrow's reminder stays shut.
  ShowContactAgain(2, 1);
  EXPECT_EQ(OpenNoteNames(), std::vector<std::string>{"CETLI_1"});

  shell_.now = QDateTime(QDate(2024, 3, 4), QTime(0, 0));
  // From midnight on March 4, CETLI_2 is due too.
  ShowContactAgain(2, 1);
  EXPECT_EQ(OpenNoteNames(), (std::vector<std::string>{"CETLI_1", "CETLI_2"}));
}

TEST_F(RemindersTest, ADueNoteComesBackAtEveryScanWithTheAlarmEachTime) {
  // CETLI_1 belongs to Azon 2 and CETLI_2 to Azon 1, and both are overdue.
  StartWith(kContacts, {Reminder(1, 2, kYesterday), Reminder(2, 1, kYesterday)});
  EXPECT_EQ(OpenNoteNames(), std::vector<std::string>{"CETLI_2"});  // the first contact's, at start
  SwitchAlarmOn();
  ShowContact(2);
  EXPECT_EQ(OpenNoteNames(), (std::vector<std::string>{"CETLI_1", "CETLI_2"}));
  // One scan found one due note and gave one sound.
  EXPECT_EQ(shell_.played.size(), 1u);

  QTest::mouseClick(Note("CETLI_1")->BezarGomb, Qt::LeftButton);
  ShowContactAgain(2, 1);  // contact 1 brings its own note and sound too
  EXPECT_EQ(OpenNoteNames(), (std::vector<std::string>{"CETLI_1", "CETLI_2"}));
  // The two scans each sound once, taking the count from 1 to 3.
  EXPECT_EQ(shell_.played.size(), 3u);

  ShowContactAgain(2, 1);  // both open: only brought forward, but each sounds
  EXPECT_EQ(OpenNoteNames().size(), 2u);
  EXPECT_EQ(shell_.played.size(), 5u);
  // The sound played is the alarm_sound setting as stored.
  EXPECT_EQ(shell_.played.back(), QString::fromStdString(state_.settings.alarm_sound));
}

// A bare name, as the default "qht.wav", is the program folder's file, not
// one in whatever folder the program was started from.
TEST_F(RemindersTest, TheAlarmSoundsOnlyWhenOnAndItsFileExists) {
  StartWith(kContacts, {Reminder(1, 2, kYesterday)});
  SwitchAlarmOn();
  const QString in_program_folder = QString::fromStdString(folder_.File("csengo.wav"));
  // The working folder must differ from the program folder, or the bare-name case could pass
  // through the working folder.
  ASSERT_NE(QDir::currentPath() + QStringLiteral("/"), QString::fromStdString(folder_.Path()));
  struct Case {
    bool alarm;
    std::string sound;
    QStringList played;
  };
  // A full path and a bare name both play the program-folder file. With the alarm off or the file
  // missing nothing plays, though the due note still comes up.
  for (const Case& c : {Case{true, folder_.File("csengo.wav"), {in_program_folder}},
                        Case{true, "csengo.wav", {in_program_folder}}, Case{false, "csengo.wav", {}},
                        Case{true, folder_.File("nincs.wav"), {}}, Case{true, "nincs.wav", {}}}) {
    shell_.played.clear();
    state_.settings.alarm = c.alarm;
    state_.settings.alarm_sound = c.sound;
    ShowContactAgain(2, 1);
    EXPECT_EQ(OpenNoteNames(), std::vector<std::string>{"CETLI_1"});
    EXPECT_EQ(QStringList(shell_.played.begin(), shell_.played.end()), c.played) << c.alarm << c.sound;
  }
}

TEST_F(RemindersTest, TheScanOfAContactLeavesItsNotDueNotesAlone) {
  // The row-change handler stays still while the scan walks the rows, so a
  // note marked shown but not yet due does not come up with it.
  StartWith(kContacts, {Reminder(1, 2, kTomorrow, {{"AKTIV", "True"}}), Reminder(2, 2, kYesterday)});
  ShowContact(2);
  EXPECT_EQ(OpenNoteNames(), std::vector<std::string>{"CETLI_2"});
  // The scan leaves the list on CETLI_1, the contact's row that is not due.
  EXPECT_EQ(state_.tables.P1.FieldByName("NEV").AsString(), "CETLI_1");
}

// Rows are told apart by their number: a name two rows share (as a table
// from elsewhere may hold) does not lead the list to another contact's reminder.
TEST_F(RemindersTest, TheScanOfAContactEndsOnItsOwnReminderWhateverItsName) {
  StartWith(kContacts,
            {Reminder(1, 1, kTomorrow, {{"NEV", "CETLI_7"}}), Reminder(2, 2, kTomorrow, {{"NEV", "CETLI_7"}})});
  // Going back and forth checks that the list ends on the shown contact's row each time by AZON,
  // though both rows are named CETLI_7.
  for (const int azon : {2, 1, 2}) {
    ShowContact(azon);
    EXPECT_EQ(state_.tables.P1.FieldByName("AZON").AsInteger(), azon);
  }
}

TEST_F(RemindersTest, IndependentRemindersComeUpAtStartAndEachTimeTheWindowIsShown) {
  StartWith(kContacts, {Reminder(1, 0, kToday), Reminder(2, 0, kTomorrow), Reminder(3, 2, kTomorrow, {{"AKTIV", "True"}})});
  // At start only what is due: a note once shown does not come back by itself.
  EXPECT_EQ(OpenNoteNames(), std::vector<std::string>{"CETLI_1"});

  // Closing every note first shows that hiding and showing the window brings the notes back.
  notes_.CloseAllNoteWindows();
  form_.hide();
  form_.show();
  // On show, CETLI_1 (due and independent) comes up with CETLI_3, which is marked shown; CETLI_2
  // is independent but neither due nor marked shown.
  EXPECT_EQ(OpenNoteNames(), (std::vector<std::string>{"CETLI_1", "CETLI_3"}));
  // After that refresh the list is left on reminder 1.
  EXPECT_EQ(state_.tables.P1.FieldByName("AZON").AsInteger(), 1);
}

// Another database set comes in one step: the old set's notes close without
// coming back, and neither set's reminders are written on the way.
TEST_F(RemindersTest, OpeningOrMakingADatabaseClosesTheNotesAndWritesNoReminder) {
  StartWith(kContacts, {Reminder(1, 1, kYesterday, {{"SZOVEG", "Az első adatbázisé"}})});
  ASSERT_EQ(OpenNoteNames(), std::vector<std::string>{"CETLI_1"});
  const std::string other = folder_.File("Masik.qh");
  const std::string other_reminders = ReminderTablePath(BasePath(other));
  // The other set needs its contact, photo, attachment and reminder tables beside it.
  WriteRows(other, TableRole::Contacts, kContacts);
  WriteRows(PhotoTablePath(BasePath(other)), TableRole::Photos, {});
  WriteRows(AttachmentTablePath(BasePath(other)), TableRole::Attachments, {});
  WriteRows(other_reminders, TableRole::Reminders,
            {Reminder(1, 1, kYesterday, {{"SZOVEG", "A másiké"}}), Reminder(2, 2, kTomorrow, {{"AKTIV", "True"}})});
  // Byte copies of both reminder files show later that neither file was rewritten.
  const std::string own_bytes = ReadFileBytes(ReminderFile());
  const std::string other_bytes = ReadFileBytes(other_reminders);

  dialogs_.file_names = {QString::fromStdString(other)};
  // Opening goes through the menu, whose file dialog returns `other`.
  form_.Commands().MegnyitasMenu->trigger();
  ASSERT_EQ(state_.database_path, other);
  // The new set's refresh ran once: its own due note, not the old one, and not the one merely shown.
  ASSERT_EQ(OpenNoteNames(), std::vector<std::string>{"CETLI_1"});
  // The name is the same, but the text shows it is the new set's row.
  EXPECT_EQ(Note("CETLI_1")->NoteText(), QStringLiteral("A másiké"));

  dialogs_.file_names = {QString::fromStdString(folder_.File("Uj.qh"))};
  // Making a new database closes the notes and starts an empty reminder table.
  form_.Commands().UjMenu->trigger();
  ASSERT_EQ(state_.database_path, folder_.File("Uj.qh"));
  EXPECT_TRUE(OpenNoteNames().empty());
  EXPECT_TRUE(ReadRows(ReminderTablePath(BasePath(folder_.File("Uj.qh"))), {"NEV"}).empty());
  EXPECT_EQ(ReadFileBytes(ReminderFile()), own_bytes);
  EXPECT_EQ(ReadFileBytes(other_reminders), other_bytes);
}

// A deleted contact's note goes with its reminder, so that a later reminder
// of the same number starts clean and takes nothing of the old note.
TEST_F(RemindersTest, DeletingAContactClosesItsNotes) {
  StartWith(kContacts, {Reminder(1, 1, kYesterday, {{"SZOVEG", "Régi"}})});
  ASSERT_EQ(Current("Nev"), "Kiss Anna");
  // Edits the text so it can be checked that the edit does not carry over.
  Note("CETLI_1")->CetliT->setPlainText(QStringLiteral("Régi, átírva"));
  dialogs_.yes_answers = {true};
  // Deletes the current contact, and yes_answers confirms it.
  register_.TorlesGombClick();
  EXPECT_TRUE(OpenNoteNames().empty());

  ASSERT_EQ(Current("Nev"), "Nagy Péter");
  Click(notes_.UjCetli);
  ASSERT_EQ(OpenNoteNames(), std::vector<std::string>{"CETLI_1"});
  // The new reminder reuses id 1, opens empty and is bound to Nagy Péter.
  EXPECT_TRUE(Note("CETLI_1")->NoteText().isEmpty());
  EXPECT_EQ(RemindersOnDisk({"NAZON", "SZOVEG"}), (std::vector<Row>{{{"NAZON", "2"}, {"SZOVEG", ""}}}));
}

// A note coming up as the quick search passes its contact leaves the keys in the search box.
TEST_F(RemindersTest, ANoteThatComesUpLeavesTheTypingWhereItWas) {
  StartWith(kContacts, {Reminder(1, 2, kYesterday)});
  ShowContactAgain(2, 1);  // its note is open, behind the main window
  // Contact 2's overdue note is open; moving to contact 1 means that typing "Na" brings contact 2
  // back and its note forward.
  ShowContact(1);
  ASSERT_EQ(OpenNoteNames(), std::vector<std::string>{"CETLI_1"});
  QApplication::setActiveWindow(&form_);
  register_.Kereso->setFocus();
  TypeText(register_.Kereso, QStringLiteral("Na"));
  QCoreApplication::processEvents();
  ASSERT_EQ(Current("Nev"), "Nagy Péter");
  // Focus stays in the search box, so the next keys extend the search instead of landing in the
  // note.
  EXPECT_EQ(QApplication::focusWidget(), register_.Kereso);
  TypeText(QApplication::focusWidget(), QStringLiteral("gy "));
  EXPECT_EQ(register_.Kereso->text(), QStringLiteral("Nagy "));
  EXPECT_EQ(OpenNoteNames(), std::vector<std::string>{"CETLI_1"});
}

TEST_F(RemindersTest, ClosingEveryNoteStoresNothing) {
  StartWith(kContacts, {Reminder(1, 0, kToday), Reminder(2, 1, kYesterday)});
  ASSERT_EQ(OpenNoteNames().size(), 2u);
  notes_.CloseAllNoteWindows();
  EXPECT_TRUE(OpenNoteNames().empty());
  // Closing all notes at once writes nothing, so both rows keep AKTIV False on disk.
  EXPECT_EQ(Column(RemindersOnDisk({"AKTIV"}), "AKTIV"), (std::vector<std::string>{"False", "False"}));
}

TEST_F(RemindersTest, ADoubleClickMakesTheReminderContactCurrent) {
  StartWith(kContacts, {Reminder(1, 2, kTomorrow), Reminder(2, 0, kTomorrow)});
  SelectReminder(2);
  notes_.EmlRacsDblClick();
  // Reminder 2 is independent, so double-clicking it leaves Kiss Anna current.
  EXPECT_EQ(Current("Nev"), "Kiss Anna");

  SelectReminder(1);
  notes_.EmlRacsDblClick();
  // Reminder 1 is bound to Azon 2, which becomes current.
  EXPECT_EQ(Current("Nev"), "Nagy Péter");
}

TEST_F(RemindersTest, ADoubleClickWhileAContactIsChangedLeavesItBeingChanged) {
  StartWith(kContacts, {Reminder(1, 2, kTomorrow)});
  // F2 starts changing the current contact; the double click then neither ends that change nor
  // moves away.
  Press(Qt::Key_F2);
  notes_.EmlRacsDblClick();
  EXPECT_TRUE(register_.Editing());
  EXPECT_EQ(Current("Nev"), "Kiss Anna");
}

TEST_F(RemindersTest, TheDateBoxWorksWhileANoteWasClickedAndItsDateWaitsForTheNextWrite) {
  StartWith(kContacts, {Reminder(1, 2, kTomorrow), Reminder(2, 2, kTomorrow)});
  // The date box is off until a note has been clicked.
  EXPECT_FALSE(notes_.EmlDatum->isEnabled());
  SelectReminder(1);
  Click(notes_.CetliMegj);
  TNotesz* note = Note("CETLI_1");
  note->CetliTClick();
  EXPECT_TRUE(notes_.EmlDatum->isEnabled());

  QLineEdit* date = notes_.EmlDatum->Text;
  date->selectAll();
  QTest::keyClicks(date, QStringLiteral("2024-05-01"));
  QTest::keyClick(date, Qt::Key_Return);
  // Return puts the date into the table row only; the file still holds both old dates.
  EXPECT_EQ(state_.tables.P1.FieldByName("DATUM").AsString(), "2024-05-01");
  EXPECT_EQ(Column(RemindersOnDisk({"DATUM"}), "DATUM"), (std::vector<std::string>{kTomorrow, kTomorrow}));

  QTest::mouseClick(note->BezarGomb, Qt::LeftButton);
  EXPECT_FALSE(notes_.EmlDatum->isEnabled());
  // Closing the note writes the row with the new date and disables the date box again.
  EXPECT_EQ(Column(RemindersOnDisk({"DATUM"}), "DATUM"), (std::vector<std::string>{"2024-05-01", kTomorrow}));
}

TEST_F(RemindersTest, TheCalendarIsMadeWhenFirstOpenedOffersTheBoxDateAndPutsAPickedDateIntoTheRow) {
  StartWith(kContacts, {Reminder(1, 2, kTomorrow)});
  SelectReminder(1);
  Click(notes_.CetliMegj);
  Note("CETLI_1")->CetliTClick();
  // No calendar exists before the button is first pressed.
  EXPECT_EQ(notes_.EmlDatum->findChild<QCalendarWidget*>(), nullptr);

  for (const QDate picked : {QDate(2024, 5, 1), QDate(2024, 6, 2)}) {
    QTest::mouseClick(notes_.EmlDatum->CalendarButton, Qt::LeftButton);
    auto* calendar = notes_.EmlDatum->findChild<QCalendarWidget*>();
    ASSERT_NE(calendar, nullptr);
    EXPECT_TRUE(calendar->isVisible());
    // The calendar opens on the date DateOrToday gives.
    EXPECT_EQ(calendar->selectedDate(), notes_.EmlDatum->DateOrToday());
    // Picking a date hides the calendar and writes the date into the table row.
    emit calendar->activated(picked);
    EXPECT_FALSE(calendar->isVisible());
    EXPECT_EQ(state_.tables.P1.FieldByName("DATUM").AsString(), picked.toString(Qt::ISODate).toStdString());
  }
  // The second opening reuses the first calendar.
  EXPECT_EQ(notes_.EmlDatum->findChildren<QCalendarWidget*>().size(), 1);
}

// Describes one day to test: the label gtest prints, the clock, and the expected today and
// tomorrow lines.
struct NameDayCase {
  const char* what;
  QDateTime now;
  const char* today;
  const char* tomorrow;
};

// Lets gtest print a case by its `what` text.
void PrintTo(const NameDayCase& name_day_case, std::ostream* out) { *out << name_day_case.what; }

class NameDayTest : public RemindersTest, public testing::WithParamInterface<NameDayCase> {};

TEST_P(NameDayTest, LinesShowTheNamesOfTodayTomorrowAndTheReminderDate) {
  // Writes nn.qh into the program folder; only these five days have rows.
  WriteRows(folder_.File("nn.qh"), TableRole::NameDays,
            {{{"Honap", "1"}, {"Nap", "1"}, {"Nevnap", "Fruzsina"}},
             {{"Honap", "3"}, {"Nap", "3"}, {"Nevnap", "Kornélia"}},
             {{"Honap", "3"}, {"Nap", "4"}, {"Nevnap", "Kázmér"}},
             {{"Honap", "3"}, {"Nap", "5"}, {"Nevnap", "Adorján, Adrián"}},
             {{"Honap", "12"}, {"Nap", "31"}, {"Nevnap", "Szilveszter"}}});
  shell_.now = GetParam().now;
  // Reminder 1 is dated 2030-03-05, so its line shows the names of 3.5 whatever the year.
  StartWith(kContacts, {Reminder(1, 2, "2030-03-05"), Reminder(2, 2, "2030-01-01")});
  // Before any reminder is selected, the today label shows only its word.
  EXPECT_EQ(notes_.Nn_ma->text().toStdString(), "Ma");
  SelectReminder(1);
  EXPECT_EQ(notes_.Nn_ma->text().toStdString(), GetParam().today);
  EXPECT_EQ(notes_.Nn_holnap->text().toStdString(), GetParam().tomorrow);
  EXPECT_EQ(notes_.Nn_dt->text().toStdString(), "Emlékeztető: 3.5.  -  Adorján, Adrián");
}

// The December 31 case checks that tomorrow wraps to 1.1; each instance is named by its `what`.
INSTANTIATE_TEST_SUITE_P(
    Days, NameDayTest,
    testing::Values(NameDayCase{"ThirdOfMarch", QDateTime(QDate(2024, 3, 3), QTime(9, 0)), "Ma: 3.3.  -  Kornélia",
                                "Holnap: 3.4.  -  Kázmér"},
                    NameDayCase{"NewYearsEve", QDateTime(QDate(2024, 12, 31), QTime(23, 0)),
                                "Ma: 12.31.  -  Szilveszter", "Holnap: 1.1.  -  Fruzsina"},
                    // A day the table lacks shows no names.
                    NameDayCase{"DaysWithoutRows", QDateTime(QDate(2024, 6, 10), QTime(9, 0)), "Ma: 6.10.  -  ",
                                "Holnap: 6.11.  -  "}),
    [](const testing::TestParamInfo<NameDayCase>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace qht
