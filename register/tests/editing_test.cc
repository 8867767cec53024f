/*
 * Exercises changing, adding and deleting contacts through keys and buttons, checking the register
 * on disk after each step with ReadRows and ContactsOnDisk. The fixture's mode checks pair a
 * footer text with the controls that work only while browsing, the name box's read-only state and
 * the link cursors, so each test can assert which mode it ended in. Further tests cover refused
 * writes through a read-only file system, a truncated register, ending the program mid-edit, and
 * the function keys.
 */
#include <vector>

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

#include "app/dataset_model.h"
#include "extras/contact_photo.h"
#include "frame/tests/main_window_test.h"
#include "tables/read_only_folder.h"

namespace qht {
namespace {

// File order is Nagy, Kovács, Zöld, Kiss. In byte order by name, Kiss Anna is row 0, Kovács Béla
// 1, Nagy Péter 2 and Zöld Ede 3. The highest Azon, 7, belongs to neither the first nor the last
// row.
const std::vector<Row> kContacts = {
    {{"Nev", "Nagy Péter"}, {"Helyseg", "Pécs"}, {"Azon", "1"}},
    {{"Nev", "Kovács Béla"}, {"Helyseg", "Budapest"}, {"Azon", "2"}},
    {{"Nev", "Zöld Ede"}, {"Helyseg", "Abony"}, {"Azon", "7"}},
    {{"Nev", "Kiss Anna"}, {"Helyseg", "Gyula"}, {"Azon", "3"}},
};

class EditingTest : public MainWindowTest {
 protected:
  // The grid shows the current contact, on the row of its place in the order.
  void ExpectCurrentInOrder(const std::string& name, int row_in_order) {
    // RecNo counts from 1 and the grid row from 0, so row_in_order 1 means RecNo 2.
    EXPECT_EQ(Current("Nev"), name);
    EXPECT_EQ(state_.tables.T1.RecNo(), row_in_order + 1);
    EXPECT_EQ(register_.Racs->currentIndex().row(), row_in_order);
  }
  // The controls that work while browsing and are off while a contact is changed or added.
  std::vector<QWidget*> BrowsingOnlyControls() {
    // The list includes the photo window's button as well as the register's own controls, so both
    // are checked for each mode.
    return {register_.TC1,          register_.Racs,         register_.Kereso,       register_.DBN1_Elso,
            register_.DBN1_Elozo,   register_.DBN1_Kovetkezo, register_.DBN1_Utolso, register_.FelvetelGomb,
            register_.ModositasGomb, register_.TorlesGomb,  form_.Photo().KepGomb};
  }
  void ExpectBrowsingMode() {
    EXPECT_EQ(form_.LablecPanel(0)->text(), QStringLiteral("Böngészés..."));
    EXPECT_TRUE(register_.Browsing());
    for (QWidget* enabled : BrowsingOnlyControls())
      EXPECT_TRUE(enabled->isEnabled()) << enabled->objectName().toStdString();
    EXPECT_FALSE(register_.RendbenGomb->isEnabled());
    EXPECT_FALSE(register_.MegsemGomb->isEnabled());
    EXPECT_TRUE(register_.Nev_edit->isReadOnly());
    // Email and web boxes show a pointing hand while browsing and an arrow while editing.
    for (QLineEdit* link : {register_.Email_edit, register_.Web_edit})
      EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
  }
  // Editing begins in the name box; `focus_on_name` false where the user has moved on since.
  void ExpectEditingMode(const QString& status, bool focus_on_name = true) {
    EXPECT_EQ(form_.LablecPanel(0)->text(), status);
    EXPECT_FALSE(register_.Browsing());
    for (QWidget* disabled : BrowsingOnlyControls())
      EXPECT_FALSE(disabled->isEnabled()) << disabled->objectName().toStdString();
    EXPECT_TRUE(register_.RendbenGomb->isEnabled());
    EXPECT_TRUE(register_.MegsemGomb->isEnabled());
    if (focus_on_name) {
      EXPECT_TRUE(register_.Nev_edit->hasFocus());
    }
    EXPECT_FALSE(register_.Nev_edit->isReadOnly());
    for (QLineEdit* link : {register_.Email_edit, register_.Web_edit})
      EXPECT_EQ(link->cursor().shape(), Qt::ArrowCursor);
  }
};

// The typical event: find by a few letters, change the town, and the file holds it at once.
TEST_F(EditingTest, FoundContactIsChangedWrittenAndStaysCurrent) {
  // Kovács Béla is the only name beginning with kov in any case. After F12, the second row written
  // on disk carries the new town, the order stays Nev, and focus returns to the quick search box.
  Start(kContacts);
  register_.Kereso->setFocus();
  TypeText(register_.Kereso, QStringLiteral("kov"));
  ExpectCurrentInOrder("Kovács Béla", 1);

  Press(Qt::Key_F2);
  ExpectEditingMode(QStringLiteral("Módosítás..."));
  FocusAndTypeOver(register_.Helyseg_edit, QStringLiteral("Szőreg"));
  Press(Qt::Key_F12);

  ExpectBrowsingMode();
  const std::vector<Row> on_disk = ReadRows(Database(), {"Nev", "Helyseg", "Azon"});
  ASSERT_EQ(on_disk.size(), 4u);
  EXPECT_EQ(on_disk[1], (Row{{"Nev", "Kovács Béla"}, {"Helyseg", "Szőreg"}, {"Azon", "2"}}));
  EXPECT_EQ(state_.tables.T1.IndexFieldNames(), "Nev");
  ExpectCurrentInOrder("Kovács Béla", 1);
  EXPECT_EQ(register_.Helyseg_edit->text(), QStringLiteral("Szőreg"));
  EXPECT_TRUE(register_.Kereso->hasFocus());
  EXPECT_EQ(form_.OsszRecPanel->text(), QStringLiteral("4"));
}

// A table from elsewhere may give two contacts one number: the saved one stays current, not the other.
TEST_F(EditingTest, TheChangedContactStaysCurrentBesideAnotherOfItsNumber) {
  // Kovács Béla and Szabó Éva share Azon 2. After the save, Szabó Éva, row 2 after Last, must
  // still be the current contact.
  Start({{{"Nev", "Kovács Béla"}, {"Azon", "2"}},
         {{"Nev", "Szabó Éva"}, {"Azon", "2"}},
         {{"Nev", "Kiss Anna"}, {"Azon", "3"}}});
  state_.tables.T1.Last();
  ExpectCurrentInOrder("Szabó Éva", 2);
  Press(Qt::Key_F2);
  FocusAndTypeOver(register_.Helyseg_edit, QStringLiteral("Szőreg"));
  Press(Qt::Key_F12);
  ExpectBrowsingMode();
  ExpectCurrentInOrder("Szabó Éva", 2);
  EXPECT_EQ(register_.Helyseg_edit->text(), QStringLiteral("Szőreg"));
}

// The register alone, without the main window around it.
TEST_F(EditingTest, NewContactTakesTheNextNumberWhateverTheOrder) {
  // Each order gets its own program folder and a ContactRegister built on plain labels; the fourth
  // label receives the record count. Whatever the order, with the first record current, the new
  // number is 8, one past the highest 7, and the saved contact is appended at the end of the file.
  for (const std::string order : {"Nev", "Helyseg", "Azon"}) {
    SCOPED_TRACE(order);
    TestProgramFolder folder;
    ProgramState state(shell_, dialogs_, folder.Path());
    QWidget window;
    QLabel mode, ordering, database, count;
    ContactRegister contacts(state, {&mode, &ordering, &database, &count}, &window);
    WriteRows(DefaultDatabasePath(folder.Path()), TableRole::Contacts, kContacts);
    ASSERT_TRUE(contacts.OpenDatabaseAtStart());
    state.tables.T1.SetIndexFieldNames(order);
    state.tables.T1.First();

    contacts.FelvetelGombClick();
    EXPECT_EQ(contacts.Azon->text(), QStringLiteral("8"));
    contacts.RendbenGombClick();
    EXPECT_EQ(Column(ReadRows(DefaultDatabasePath(folder.Path()), {"Azon"}), "Azon"),
              (std::vector<std::string>{"1", "2", "7", "3", "8"}));
    EXPECT_EQ(state.tables.T1.IndexFieldNames(), order);
    // After saving, the current record is the new contact, whatever order is in force.
    EXPECT_EQ(state.tables.T1.FieldByName("Azon").AsInteger(), 8);
    EXPECT_EQ(count.text(), QStringLiteral("5"));

    // The next one counts the contact just saved.
    contacts.FelvetelGombClick();
    EXPECT_EQ(contacts.Azon->text(), QStringLiteral("9"));
    contacts.MegsemGombClick();
  }
}

// Last makes Zöld Ede current, yet the new contact starts with empty fields and number 8. Bíró Őrs
// goes to the end of the file but to row 0 in name order, as B sorts before K.
TEST_F(EditingTest, NewContactIsTypedInAndWrittenByKeys) {
  Start(kContacts);
  state_.tables.T1.Last();
  Press(Qt::Key_F8);
  ExpectEditingMode(QStringLiteral("Új adat felvétele..."));
  EXPECT_EQ(register_.Azon->text(), QStringLiteral("8"));
  EXPECT_EQ(register_.Nev_edit->text(), QString());
  EXPECT_EQ(register_.Helyseg_edit->text(), QString());
  TypeText(register_.Nev_edit, QStringLiteral("Bíró Őrs"));
  Press(Qt::Key_F12);

  ExpectBrowsingMode();
  EXPECT_EQ(ContactsOnDisk(),
            (std::vector<std::string>{"Nagy Péter", "Kovács Béla", "Zöld Ede", "Kiss Anna", "Bíró Őrs"}));
  ExpectCurrentInOrder("Bíró Őrs", 0);
  EXPECT_EQ(form_.OsszRecPanel->text(), QStringLiteral("5"));
}

// With no records, F2 and Delete leave the register browsing and ask nothing. The first number
// given is 1.
TEST_F(EditingTest, FirstContactOfAnEmptyRegisterIsNumberOne) {
  Start({});
  Press(Qt::Key_F2);
  Press(Qt::Key_Delete);
  EXPECT_TRUE(register_.Browsing());
  EXPECT_TRUE(dialogs_.calls.empty());  // Modify and Delete have nothing to act on
  Press(Qt::Key_F8);
  EXPECT_EQ(register_.Azon->text(), QStringLiteral("1"));
}

// The field holds 32 bits: past its highest number a new contact is refused, not numbered by a wrap.
TEST_F(EditingTest, NoNewContactAfterTheHighestPossibleNumber) {
  Start({{{"Nev", "Utolsó"}, {"Azon", "2147483647"}}});
  Press(Qt::Key_F8);
  ExpectBrowsingMode();
  EXPECT_EQ(Asked(QStringLiteral("Uzenet")),
            QStringList{QStringLiteral("Nem vehető fel új névjegy: a legnagyobb azonosító (2147483647) után nincs több szám.")});
  EXPECT_EQ(state_.tables.T1.RecordCount(), 1);
}

// Cancelling a new contact whose typed name matches an existing one makes that contact current:
// Kiss Anna at row 0, not Zöld Ede where F8 was pressed. Escape does not close the window, and
// nothing is written.
TEST_F(EditingTest, CancelReturnsToTheContactOfTheTypedName) {
  Start(kContacts);
  state_.tables.T1.Last();
  Press(Qt::Key_F8);
  TypeText(register_.Nev_edit, QStringLiteral("Kiss Anna"));
  Press(Qt::Key_Escape);

  ExpectBrowsingMode();
  EXPECT_TRUE(form_.isVisible());
  EXPECT_EQ(ContactsOnDisk(), (std::vector<std::string>{"Nagy Péter", "Kovács Béla", "Zöld Ede", "Kiss Anna"}));
  EXPECT_EQ(state_.tables.T1.RecordCount(), 4);
  ExpectCurrentInOrder("Kiss Anna", 0);
  EXPECT_TRUE(register_.Kereso->hasFocus());
}

// SetRecNo(3) is Nagy Péter. After cancelling, both the box and the file show Pécs again.
TEST_F(EditingTest, CancelDropsTheChangesOfAnEdit) {
  Start(kContacts);
  state_.tables.T1.SetRecNo(3);
  register_.ModositasGomb->click();
  FocusAndTypeOver(register_.Helyseg_edit, QStringLiteral("Szeged"));
  register_.MegsemGomb->click();

  ExpectBrowsingMode();
  ExpectCurrentInOrder("Nagy Péter", 2);
  EXPECT_EQ(register_.Helyseg_edit->text(), QStringLiteral("Pécs"));
  EXPECT_EQ(ContactsOnDisk("Helyseg"), (std::vector<std::string>{"Pécs", "Budapest", "Abony", "Gyula"}));
}

// Photos, attachments and reminders refer to contact 2 by Azonosito, Azon and NAZON. Deleting
// Kovács Béla removes every such row and keeps those with other values. The Delete key in the
// search box deletes the contact and leaves the typed "Kov" alone.
TEST_F(EditingTest, DeleteRemovesTheContactWithItsPhotoAttachmentsAndReminders) {
  WriteRows(SideTable(PhotoTablePath), TableRole::Photos,
            {{{"Azonosito", "2"}, {"Foto", "/kepek/bela.jpg"}}, {{"Azonosito", "3"}, {"Foto", "/kepek/anna.jpg"}}});
  WriteRows(SideTable(AttachmentTablePath), TableRole::Attachments,
            {{{"Azon", "2"}, {"FileName", "a.pdf"}},
             {{"Azon", "3"}, {"FileName", "anna.doc"}},
             {{"Azon", "2"}, {"FileName", "b.pdf"}},
             {{"Azon", "2"}, {"FileName", "c.pdf"}}});
  WriteRows(SideTable(ReminderTablePath), TableRole::Reminders,
            // Not yet due: due ones would come up as notes over the window.
            {{{"NEV", "CETLI_1"}, {"AZON", "1"}, {"NAZON", "2"}, {"DATUM", "2099-01-01"}},
             {{"NEV", "CETLI_2"}, {"AZON", "2"}, {"NAZON", "0"}, {"DATUM", "2099-01-01"}},
             {{"NEV", "CETLI_3"}, {"AZON", "3"}, {"NAZON", "2"}, {"DATUM", "2099-01-01"}},
             {{"NEV", "CETLI_4"}, {"AZON", "4"}, {"NAZON", "3"}, {"DATUM", "2099-01-01"}}});
  Start(kContacts);
  state_.tables.T1.Last();
  register_.Kereso->setFocus();
  TypeText(register_.Kereso, QStringLiteral("Kov"));
  dialogs_.yes_answers = {true};
  Press(Qt::Key_Delete);  // in the quick search box, as anywhere while browsing

  EXPECT_EQ(Asked(QStringLiteral("ConfirmDelete")),
            QStringList({QStringLiteral("Valóban törölni kívánja az aktuális bejegyzést?")}));
  EXPECT_EQ(register_.Kereso->text(), QStringLiteral("Kov"));
  EXPECT_EQ(ContactsOnDisk(), (std::vector<std::string>{"Nagy Péter", "Zöld Ede", "Kiss Anna"}));
  EXPECT_EQ(Column(ReadRows(SideTable(PhotoTablePath), {"Azonosito"}), "Azonosito"), (std::vector<std::string>{"3"}));
  EXPECT_EQ(Column(ReadRows(SideTable(AttachmentTablePath), {"FileName"}), "FileName"),
            (std::vector<std::string>{"anna.doc"}));
  EXPECT_EQ(Column(ReadRows(SideTable(ReminderTablePath), {"NEV"}), "NEV"),
            (std::vector<std::string>{"CETLI_2", "CETLI_4"}));
  ExpectBrowsingMode();
  // After a delete, the first contact in order, Kiss Anna, is current.
  ExpectCurrentInOrder("Kiss Anna", 0);
  EXPECT_EQ(form_.OsszRecPanel->text(), QStringLiteral("3"));
  EXPECT_TRUE(register_.Kereso->hasFocus());

  // Once the highest is deleted, numbers go on from the highest left.
  state_.tables.T1.Locate("Azon", "7", 0);
  dialogs_.yes_answers = {true};
  register_.TorlesGomb->click();
  register_.FelvetelGomb->click();
  EXPECT_EQ(register_.Azon->text(), QStringLiteral("4"));
}

// Answering no still writes the window's four contacts over the file another program changed. The
// current record moves to the first in order, Kiss Anna.
TEST_F(EditingTest, DeclinedDeleteStillWritesTheRegisterAndReturnsToTheFirst) {
  Start(kContacts);
  state_.tables.T1.SetRecNo(3);
  // Another program has changed the file meanwhile; the window's contacts are written over it.
  WriteRows(Database(), TableRole::Contacts, {{{"Nev", "Idegen"}, {"Azon", "1"}}});
  dialogs_.yes_answers = {false};
  register_.TorlesGomb->click();

  EXPECT_EQ(Asked(QStringLiteral("ConfirmDelete")).size(), 1);
  EXPECT_EQ(ContactsOnDisk(), (std::vector<std::string>{"Nagy Péter", "Kovács Béla", "Zöld Ede", "Kiss Anna"}));
  ExpectBrowsingMode();
  ExpectCurrentInOrder("Kiss Anna", 0);
}

// Without a photo side table, the delete shows its question only and the photo button stays off.
TEST_F(EditingTest, DeleteWithoutThePhotoFileSaysNothing) {
  std::filesystem::remove(SideTable(PhotoTablePath));
  Start(kContacts);
  dialogs_.yes_answers = {true};
  register_.TorlesGomb->click();
  EXPECT_EQ(dialogs_.calls.size(), 1u);  // the question only
  EXPECT_EQ(ContactsOnDisk().size(), 3u);
  EXPECT_FALSE(form_.Photo().KepGomb->isEnabled());
}

// The window never shows a contact the file does not hold: a refused write
// is told naming the database, and the window stays with what was typed.
TEST_F(EditingTest, ARefusedWriteKeepsTheWindowEditingAndShowsOnlyWhatTheFileHolds) {
  Start(kContacts);
  const std::string before = ReadFileBytes(Database());
  ReadOnlyFolder read_only;
  // Swapping T1.Files for a ReadOnlyFolder makes every write of the register fail.
  state_.tables.T1.Files = &read_only;
  // Each refusal must be one error box of kind H naming the database itself, never a name
  // containing ~tmp. The calls are cleared so the next step counts from zero.
  const auto expect_refusal_told = [&] {
    ASSERT_EQ(dialogs_.calls.size(), 1u);
    EXPECT_EQ(dialogs_.calls[0].kind, 'H');
    EXPECT_TRUE(dialogs_.calls[0].text.startsWith(QStringLiteral("A(z) %1 file nem írható")
                                                      .arg(QString::fromStdString(Database()))))
        << dialogs_.calls[0].text.toStdString();
    EXPECT_FALSE(dialogs_.calls[0].text.contains(QStringLiteral("~tmp"))) << dialogs_.calls[0].text.toStdString();
    dialogs_.calls.clear();
  };

  // A refused new contact keeps the adding mode, the typed name and the count of 4. Cancelling
  // leaves four rows in the grid.
  Press(Qt::Key_F8);
  TypeText(register_.Nev_edit, QStringLiteral("Új Ember"));
  Press(Qt::Key_F12);
  expect_refusal_told();
  ExpectEditingMode(QStringLiteral("Új adat felvétele..."));
  EXPECT_EQ(register_.Nev_edit->text(), QStringLiteral("Új Ember"));
  EXPECT_EQ(form_.OsszRecPanel->text(), QStringLiteral("4"));
  register_.MegsemGomb->click();
  EXPECT_EQ(register_.RacsModel->rowCount(), 4);

  Press(Qt::Key_F2);
  FocusAndTypeOver(register_.Helyseg_edit, QStringLiteral("Szeged"));
  Press(Qt::Key_F12);
  expect_refusal_told();
  // Focus is not checked here because FocusAndTypeOver moved it to the town box.
  ExpectEditingMode(QStringLiteral("Módosítás..."), false);
  EXPECT_EQ(register_.Helyseg_edit->text(), QStringLiteral("Szeged"));
  register_.MegsemGomb->click();
  EXPECT_NE(Current("Helyseg"), "Szeged");

  dialogs_.yes_answers = {true};
  Press(Qt::Key_Delete);
  // The first call is the delete question. Removing it leaves the refusal at index 0 for the
  // shared check.
  dialogs_.calls.erase(dialogs_.calls.begin());  // the question
  expect_refusal_told();
  EXPECT_EQ(register_.RacsModel->rowCount(), 4);
  EXPECT_EQ(form_.OsszRecPanel->text(), QStringLiteral("4"));

  // None of the three refused actions changed a single byte of the file.
  EXPECT_EQ(ReadFileBytes(Database()), before);
  state_.tables.T1.Files = FileSystem::Default();
  // Once the folder takes files again, the same change goes through.
  Press(Qt::Key_F2);
  FocusAndTypeOver(register_.Helyseg_edit, QStringLiteral("Szeged"));
  Press(Qt::Key_F12);
  EXPECT_TRUE(dialogs_.calls.empty());
  ExpectBrowsingMode();
  EXPECT_EQ(Current("Helyseg"), "Szeged");
}

// A register cut short (a broken copy, a full disk) opens with the contacts
// that could be read; the user works on, and the original bytes survive.
TEST_F(EditingTest, ADamagedRegisterIsToldOnceAndWorkedOnWhileItsOriginalIsKept) {
  // Cutting five bytes leaves three rows readable, as the warning says, so Kiss Anna, the fourth
  // row written, is lost.
  WriteRows(Database(), TableRole::Contacts, kContacts);
  std::string damaged = ReadFileBytes(Database());
  damaged.resize(damaged.size() - 5);
  std::ofstream(Database(), std::ios::binary | std::ios::trunc) << damaged;
  form_.show();
  QApplication::setActiveWindow(&form_);
  QTRY_VERIFY(form_.FirstActivationDone());
  // The warning names a copy, the database path with .serult appended, where the original bytes
  // are kept before the first save.
  const QString copy = QString::fromStdString(Database()) + QStringLiteral(".serult");
  ASSERT_EQ(dialogs_.calls.size(), 1u) << Asked("Uzenet").join('|').toStdString();
  const FakeDialogs::Call& warning = dialogs_.calls[0];
  EXPECT_EQ(warning.what, QStringLiteral("MessageWithDetails"));
  EXPECT_EQ(warning.kind, 'F');
  EXPECT_EQ(warning.text, QStringLiteral("A(z) %1 file sérült: csak az első 3 bejegyzés olvasható be belőle, ezekkel "
                                         "dolgozhat tovább.\rA file eredeti tartalmát a program az első mentés előtt "
                                         "megőrzi itt: %2")
                              .arg(QString::fromStdString(Database()), copy));
  // The engine's own words only behind the box's details.
  EXPECT_EQ(warning.details, QStringLiteral("Unexpected end of buffer"));
  dialogs_.calls.clear();

  // The first save after the warning writes the three contacts that were read plus the new one.
  // The .serult copy still equals the truncated bytes.
  Press(Qt::Key_F8);
  TypeText(register_.Nev_edit, QStringLiteral("Bíró Őrs"));
  Press(Qt::Key_F12);
  EXPECT_TRUE(dialogs_.calls.empty()) << dialogs_.calls[0].text.toStdString();
  ExpectBrowsingMode();
  EXPECT_EQ(ContactsOnDisk(), (std::vector<std::string>{"Nagy Péter", "Kovács Béla", "Zöld Ede", "Bíró Őrs"}));
  EXPECT_EQ(ReadFileBytes(copy.toStdString()), damaged);
}

// Each test adds Bíró Őrs with F8, then ends through KilepesClick, giving one answer to the single
// yes/no/cancel question.
class EndWhileEditingTest : public EditingTest {
 protected:
  // F8, a name typed, then "Kilépés" answered with `answer`.
  void EndWhileTyping(Answer answer) {
    Start(kContacts);
    Press(Qt::Key_F8);
    TypeText(register_.Nev_edit, QStringLiteral("Bíró Őrs"));
    dialogs_.answers = {answer};
    form_.KilepesClick();
    EXPECT_EQ(Asked("AskYesNoCancel").size(), 1);
  }
  // The file order of kContacts, which ContactsOnDisk returns when nothing is saved.
  const std::vector<std::string> kNamesBefore = {"Nagy Péter", "Kovács Béla", "Zöld Ede", "Kiss Anna"};
};

// Yes saves the new contact at the end of the file and hides the window.
TEST_F(EndWhileEditingTest, YesSavesTheContactAndEnds) {
  EndWhileTyping(Answer::Yes);
  EXPECT_FALSE(form_.isVisible());
  std::vector<std::string> names = kNamesBefore;
  names.push_back("Bíró Őrs");
  EXPECT_EQ(ContactsOnDisk(), names);
}

TEST_F(EndWhileEditingTest, NoDropsTheContactAndEnds) {
  EndWhileTyping(Answer::No);
  EXPECT_FALSE(form_.isVisible());
  EXPECT_EQ(ContactsOnDisk(), kNamesBefore);
}

// Cancel keeps the window, the adding mode and the typed name, with nothing written.
TEST_F(EndWhileEditingTest, CancelStaysInTheProgramStillEditing) {
  EndWhileTyping(Answer::Cancel);
  EXPECT_TRUE(form_.isVisible());
  ExpectEditingMode(QStringLiteral("Új adat felvétele..."));
  EXPECT_EQ(register_.Nev_edit->text(), QStringLiteral("Bíró Őrs"));
  EXPECT_EQ(ContactsOnDisk(), kNamesBefore);
}

// With writes refused, closing and answering yes to saving keeps the form visible and still
// editing. The default file system is put back at the end.
TEST_F(EditingTest, ARefusedSaveAtTheEndKeepsTheProgramOpen) {
  Start(kContacts);
  ReadOnlyFolder read_only;
  state_.tables.T1.Files = &read_only;
  Press(Qt::Key_F2);
  FocusAndTypeOver(register_.Helyseg_edit, QStringLiteral("Szeged"));
  dialogs_.answers = {Answer::Yes};
  form_.close();
  EXPECT_TRUE(form_.isVisible());
  EXPECT_FALSE(register_.Browsing());
  state_.tables.T1.Files = FileSystem::Default();
}

// F12 while browsing does nothing. Once F2 has begun an edit, F8 and Delete are ignored and the
// table stays in dsEdit with no dialog. F12 then saves and browsing resumes, and F3 from the name
// box jumps to the quick search box.
TEST_F(EditingTest, FunctionKeysActOnlyInTheirMode) {
  Start(kContacts);
  Press(Qt::Key_F12);
  EXPECT_TRUE(register_.Browsing());
  Press(Qt::Key_F2);
  Press(Qt::Key_F8);  // no new contact while one is edited
  Press(Qt::Key_Delete);
  EXPECT_EQ(state_.tables.T1.State(), TDataSetState::dsEdit);
  EXPECT_TRUE(dialogs_.calls.empty());
  Press(Qt::Key_F12);
  EXPECT_TRUE(register_.Browsing());
  EXPECT_EQ(ContactsOnDisk().size(), 4u);
  register_.Nev_edit->setFocus();
  Press(Qt::Key_F3);
  EXPECT_TRUE(register_.Kereso->hasFocus());
}

TEST_F(EditingTest, F11MarksTheCurrentContactForPrinting) {
  Start(kContacts);
  state_.tables.T1.Locate("Azon", "7", 0);
  Press(Qt::Key_F11);
  ASSERT_EQ(dialogs_.calls.size(), 1u);
  EXPECT_EQ(dialogs_.calls[0].title, QStringLiteral("Információ"));
  EXPECT_EQ(dialogs_.calls[0].text, QStringLiteral("Az aktuális névjegy nyomtatásra jelölve!"));
  EXPECT_EQ(dialogs_.calls[0].kind, 'I');
  EXPECT_EQ(state_.print_mark, 7);
}

}  // namespace
}  // namespace qht
