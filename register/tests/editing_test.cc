#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

#include "app/dataset_model.h"
#include "register/tests/register_window.h"

namespace qht {
namespace {

const std::vector<Row> kContacts = {
    {{"Nev", "Nagy Péter"}, {"Helyseg", "Pécs"}, {"Azon", "1"}},
    {{"Nev", "Kovács Béla"}, {"Helyseg", "Budapest"}, {"Azon", "2"}},
    {{"Nev", "Zöld Ede"}, {"Helyseg", "Abony"}, {"Azon", "7"}},
    {{"Nev", "Kiss Anna"}, {"Helyseg", "Gyula"}, {"Azon", "3"}},
};

class EditingTest : public RegisterWindowTest {
 protected:
  // The grid shows the current contact, on the row of its place in the order.
  void ExpectCurrentInOrder(const std::string& name, int row_in_order) {
    EXPECT_EQ(Current("Nev"), name);
    EXPECT_EQ(form_.Tables().T1.RecNo(), row_in_order + 1);
    EXPECT_EQ(form_.Racs->currentIndex().row(), row_in_order);
  }
  void ExpectBrowsingMode() {
    EXPECT_EQ(form_.LablecPanel(0)->text(), QStringLiteral("Böngészés..."));
    EXPECT_TRUE(form_.Browsing());
    for (QWidget* enabled :
         std::initializer_list<QWidget*>{form_.TC1, form_.Racs, form_.Kereso, form_.DBN1, form_.FelvetelGomb,
                                         form_.ModositasGomb, form_.TorlesGomb, form_.KepGomb})
      EXPECT_TRUE(enabled->isEnabled()) << enabled->objectName().toStdString();
    EXPECT_FALSE(form_.RendbenGomb->isEnabled());
    EXPECT_FALSE(form_.MegsemGomb->isEnabled());
    EXPECT_TRUE(form_.Nev_edit->isReadOnly());
    for (QLineEdit* link : {form_.Email_edit, form_.Web_edit})
      EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
  }
  void ExpectEditingMode(const QString& status) {
    EXPECT_EQ(form_.LablecPanel(0)->text(), status);
    EXPECT_FALSE(form_.Browsing());
    for (QWidget* disabled :
         std::initializer_list<QWidget*>{form_.TC1, form_.Racs, form_.Kereso, form_.DBN1, form_.FelvetelGomb,
                                         form_.ModositasGomb, form_.TorlesGomb, form_.KepGomb})
      EXPECT_FALSE(disabled->isEnabled()) << disabled->objectName().toStdString();
    EXPECT_TRUE(form_.RendbenGomb->isEnabled());
    EXPECT_TRUE(form_.MegsemGomb->isEnabled());
    EXPECT_TRUE(form_.Nev_edit->hasFocus());
    EXPECT_FALSE(form_.Nev_edit->isReadOnly());
    for (QLineEdit* link : {form_.Email_edit, form_.Web_edit})
      EXPECT_NE(link->cursor().shape(), Qt::PointingHandCursor);
  }
};

// The typical event: find by a few letters, change the town, and the file holds it at once.
TEST_F(EditingTest, FoundContactIsChangedWrittenAndStaysCurrent) {
  Start(kContacts);
  form_.Kereso->setFocus();
  TypeText(form_.Kereso, QStringLiteral("kov"));
  ExpectCurrentInOrder("Kovács Béla", 1);

  Press(Qt::Key_F2);
  ExpectEditingMode(QStringLiteral("Módosítás..."));
  FocusAndTypeOver(form_.Helyseg_edit, QStringLiteral("Szőreg"));
  Press(Qt::Key_F12);

  ExpectBrowsingMode();
  const std::vector<Row> on_disk = ReadRows(Database(), {"Nev", "Helyseg", "Azon"});
  ASSERT_EQ(on_disk.size(), 4u);
  EXPECT_EQ(on_disk[1], (Row{{"Nev", "Kovács Béla"}, {"Helyseg", "Szőreg"}, {"Azon", "2"}}));
  EXPECT_EQ(form_.Tables().T1.IndexFieldNames(), "Nev");
  ExpectCurrentInOrder("Kovács Béla", 1);
  EXPECT_EQ(form_.Helyseg_edit->text(), QStringLiteral("Szőreg"));
  EXPECT_TRUE(form_.Kereso->hasFocus());
  EXPECT_EQ(form_.OsszRecPanel->text(), QStringLiteral("4"));
}

TEST_F(EditingTest, NewContactTakesTheNextNumberWhateverTheOrder) {
  for (const std::string order : {"Nev", "Helyseg", "Azon"}) {
    SCOPED_TRACE(order);
    TestProgramFolder folder;
    TMainForm form(shell_);
    form.SetProgramFolder(folder.Path());
    WriteRows(DefaultDatabasePath(folder.Path()), TableRole::Contacts, kContacts);
    form.FirstActivation();
    form.Tables().T1.SetIndexFieldNames(order);
    form.Tables().T1.First();

    form.FelvetelGombClick();
    EXPECT_EQ(form.Azon->text(), QStringLiteral("8"));
    form.RendbenGombClick();
    EXPECT_EQ(Column(ReadRows(DefaultDatabasePath(folder.Path()), {"Azon"}), "Azon"),
              (std::vector<std::string>{"1", "2", "7", "3", "8"}));
    EXPECT_EQ(form.Tables().T1.IndexFieldNames(), order);
    EXPECT_EQ(form.Tables().T1.FieldByName("Azon").AsInteger(), 8);
  }
}

TEST_F(EditingTest, NewContactIsTypedInAndWrittenByKeys) {
  Start(kContacts);
  form_.Tables().T1.Last();
  Press(Qt::Key_F8);
  ExpectEditingMode(QStringLiteral("Új adat felvétele..."));
  EXPECT_EQ(form_.Azon->text(), QStringLiteral("8"));
  EXPECT_EQ(form_.Nev_edit->text(), QString());
  EXPECT_EQ(form_.Helyseg_edit->text(), QString());
  TypeText(form_.Nev_edit, QStringLiteral("Bíró Őrs"));
  Press(Qt::Key_F12);

  ExpectBrowsingMode();
  EXPECT_EQ(ContactsOnDisk(),
            (std::vector<std::string>{"Nagy Péter", "Kovács Béla", "Zöld Ede", "Kiss Anna", "Bíró Őrs"}));
  ExpectCurrentInOrder("Bíró Őrs", 0);
  EXPECT_EQ(form_.OsszRecPanel->text(), QStringLiteral("5"));
}

TEST_F(EditingTest, FirstContactOfAnEmptyRegisterIsNumberOne) {
  Start({});
  Press(Qt::Key_F2);
  Press(Qt::Key_Delete);
  EXPECT_TRUE(form_.Browsing());
  EXPECT_TRUE(dialogs_.calls.empty());  // Modify and Delete have nothing to act on
  Press(Qt::Key_F8);
  EXPECT_EQ(form_.Azon->text(), QStringLiteral("1"));
}

TEST_F(EditingTest, CancelReturnsToTheContactOfTheTypedName) {
  Start(kContacts);
  form_.Tables().T1.Last();
  Press(Qt::Key_F8);
  TypeText(form_.Nev_edit, QStringLiteral("Kiss Anna"));
  Press(Qt::Key_Escape);

  ExpectBrowsingMode();
  EXPECT_TRUE(form_.isVisible());
  EXPECT_EQ(ContactsOnDisk(), (std::vector<std::string>{"Nagy Péter", "Kovács Béla", "Zöld Ede", "Kiss Anna"}));
  EXPECT_EQ(form_.Tables().T1.RecordCount(), 4);
  ExpectCurrentInOrder("Kiss Anna", 0);
  EXPECT_TRUE(form_.Kereso->hasFocus());
}

TEST_F(EditingTest, CancelDropsTheChangesOfAnEdit) {
  Start(kContacts);
  form_.Tables().T1.SetRecNo(3);
  form_.ModositasGomb->click();
  FocusAndTypeOver(form_.Helyseg_edit, QStringLiteral("Szeged"));
  form_.MegsemGomb->click();

  ExpectBrowsingMode();
  ExpectCurrentInOrder("Nagy Péter", 2);
  EXPECT_EQ(form_.Helyseg_edit->text(), QStringLiteral("Pécs"));
  EXPECT_EQ(ContactsOnDisk("Helyseg"), (std::vector<std::string>{"Pécs", "Budapest", "Abony", "Gyula"}));
}

TEST_F(EditingTest, DeleteRemovesTheContactWithItsPhotoAttachmentsAndReminders) {
  WriteRows(SideTable(PhotoTablePath), TableRole::Photos,
            {{{"Azonosito", "2"}, {"Foto", "/kepek/bela.jpg"}}, {{"Azonosito", "3"}, {"Foto", "/kepek/anna.jpg"}}});
  WriteRows(SideTable(AttachmentTablePath), TableRole::Attachments,
            {{{"Azon", "2"}, {"FileName", "a.pdf"}},
             {{"Azon", "3"}, {"FileName", "anna.doc"}},
             {{"Azon", "2"}, {"FileName", "b.pdf"}},
             {{"Azon", "2"}, {"FileName", "c.pdf"}}});
  WriteRows(SideTable(ReminderTablePath), TableRole::Reminders,
            {{{"NEV", "CETLI_1"}, {"AZON", "1"}, {"NAZON", "2"}},
             {{"NEV", "CETLI_2"}, {"AZON", "2"}, {"NAZON", "0"}},
             {{"NEV", "CETLI_3"}, {"AZON", "3"}, {"NAZON", "2"}},
             {{"NEV", "CETLI_4"}, {"AZON", "4"}, {"NAZON", "3"}}});
  Start(kContacts);
  form_.Tables().T1.Last();
  form_.Kereso->setFocus();
  TypeText(form_.Kereso, QStringLiteral("Kov"));
  dialogs_.yes_answers = {true};
  Press(Qt::Key_Delete);  // in the quick search box, as anywhere while browsing

  EXPECT_EQ(Asked(QStringLiteral("ConfirmDelete")),
            QStringList({QStringLiteral("Valóban törölni kívánja az aktuális bejegyzést?")}));
  EXPECT_EQ(form_.Kereso->text(), QStringLiteral("Kov"));
  EXPECT_EQ(ContactsOnDisk(), (std::vector<std::string>{"Nagy Péter", "Zöld Ede", "Kiss Anna"}));
  EXPECT_EQ(Column(ReadRows(SideTable(PhotoTablePath), {"Azonosito"}), "Azonosito"), (std::vector<std::string>{"3"}));
  EXPECT_EQ(Column(ReadRows(SideTable(AttachmentTablePath), {"FileName"}), "FileName"),
            (std::vector<std::string>{"anna.doc"}));
  EXPECT_EQ(Column(ReadRows(SideTable(ReminderTablePath), {"NEV"}), "NEV"),
            (std::vector<std::string>{"CETLI_2", "CETLI_4"}));
  ExpectBrowsingMode();
  ExpectCurrentInOrder("Kiss Anna", 0);
  EXPECT_EQ(form_.OsszRecPanel->text(), QStringLiteral("3"));
  EXPECT_TRUE(form_.Kereso->hasFocus());

  // Once the highest is deleted, numbers go on from the highest left.
  form_.Tables().T1.Locate("Azon", "7", 0);
  dialogs_.yes_answers = {true};
  form_.TorlesGomb->click();
  form_.FelvetelGomb->click();
  EXPECT_EQ(form_.Azon->text(), QStringLiteral("4"));
}

TEST_F(EditingTest, DeclinedDeleteStillWritesTheRegisterAndReturnsToTheFirst) {
  Start(kContacts);
  form_.Tables().T1.SetRecNo(3);
  // Another program has changed the file meanwhile; the window's contacts are written over it.
  WriteRows(Database(), TableRole::Contacts, {{{"Nev", "Idegen"}, {"Azon", "1"}}});
  dialogs_.yes_answers = {false};
  form_.TorlesGomb->click();

  EXPECT_EQ(Asked(QStringLiteral("ConfirmDelete")).size(), 1);
  EXPECT_EQ(ContactsOnDisk(), (std::vector<std::string>{"Nagy Péter", "Kovács Béla", "Zöld Ede", "Kiss Anna"}));
  ExpectBrowsingMode();
  ExpectCurrentInOrder("Kiss Anna", 0);
}

TEST_F(EditingTest, DeleteWithoutThePhotoFileSaysNothing) {
  std::filesystem::remove(SideTable(PhotoTablePath));
  Start(kContacts);
  dialogs_.yes_answers = {true};
  form_.TorlesGomb->click();
  EXPECT_EQ(dialogs_.calls.size(), 1u);  // the question only
  EXPECT_EQ(ContactsOnDisk().size(), 3u);
  EXPECT_FALSE(form_.KepGomb->isEnabled());
}

TEST_F(EditingTest, FailedSaveIsShownAndTheChangeStaysInTheWindow) {
  Start(kContacts);
  // A folder where the file was: the write cannot put the file in its place.
  std::filesystem::remove(Database());
  std::filesystem::create_directory(Database());
  Press(Qt::Key_F2);
  FocusAndTypeOver(form_.Helyseg_edit, QStringLiteral("Szeged"));
  Press(Qt::Key_F12);

  ASSERT_EQ(dialogs_.calls.size(), 1u);
  EXPECT_EQ(dialogs_.calls[0].title, QStringLiteral("Hiba"));
  EXPECT_EQ(dialogs_.calls[0].kind, 'H');
  EXPECT_TRUE(dialogs_.calls[0].text.contains(QString::fromStdString(Database())))
      << dialogs_.calls[0].text.toStdString();
  ExpectBrowsingMode();
  EXPECT_EQ(Current("Helyseg"), "Szeged");
}

TEST_F(EditingTest, FunctionKeysActOnlyInTheirMode) {
  Start(kContacts);
  Press(Qt::Key_F12);
  EXPECT_TRUE(form_.Browsing());
  Press(Qt::Key_F2);
  Press(Qt::Key_F8);  // no new contact while one is edited
  Press(Qt::Key_Delete);
  EXPECT_EQ(form_.Tables().T1.State(), TDataSetState::dsEdit);
  EXPECT_TRUE(dialogs_.calls.empty());
  Press(Qt::Key_F12);
  EXPECT_TRUE(form_.Browsing());
  EXPECT_EQ(ContactsOnDisk().size(), 4u);
  form_.Nev_edit->setFocus();
  Press(Qt::Key_F3);
  EXPECT_TRUE(form_.Kereso->hasFocus());
}

TEST_F(EditingTest, F11MarksTheCurrentContactForPrinting) {
  Start(kContacts);
  form_.Tables().T1.Locate("Azon", "7", 0);
  Press(Qt::Key_F11);
  ASSERT_EQ(dialogs_.calls.size(), 1u);
  EXPECT_EQ(dialogs_.calls[0].title, QStringLiteral("Információ"));
  EXPECT_EQ(dialogs_.calls[0].text, QStringLiteral("Az aktuális névjegy nyomtatásra jelölve!"));
  EXPECT_EQ(dialogs_.calls[0].kind, 'I');
  EXPECT_EQ(form_.PrintMark, 7);
}

}  // namespace
}  // namespace qht
