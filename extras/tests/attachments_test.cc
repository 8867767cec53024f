/*
 * Drives the contact attachments pane of the main window through its buttons, mouse and the fake
 * dialogs and shell of ExtrasWindowTest, then checks both the list shown and the attachment table
 * read back from disk. Each test writes its side tables and files first, then calls Start with
 * contacts that GoTo finds by Azon. Dialog answers such as file_names and yes_answers are queued
 * before the clicks that use them, and the messages shown are compared through Asked("Uzenet").
 */
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QTableView>
#include <QToolButton>

#include "extras/attachment_list.h"
#include "extras/contact_attachments.h"
#include "notes/reminder_notes.h"
#include "extras/tests/extras_window.h"

namespace qht {
namespace {

// Two contacts told apart by Azon, the key each attachment row carries.
const std::vector<Row> kTwoContacts = {{{"Nev", "Kiss Anna"}, {"Azon", "1"}}, {{"Nev", "Nagy Béla"}, {"Azon", "2"}}};

class AttachmentsTest : public ExtrasWindowTest {
 protected:
  // References into the form's pane, taken once when the fixture is built, so every helper works
  // on the same list.
  ContactAttachments& attachments_ = form_.Attachments();
  AttachmentList& list_ = *attachments_.LView;

  // One column's texts from top to bottom as the list holds them; the sorting test relies on this
  // order following the current sort.
  QStringList Listed(int column = AttachmentList::kName) const {
    QStringList texts;
    for (int row = 0; row < list_.RowCount(); ++row) texts << list_.Cell(row, column);
    return texts;
  }
  void ClickTitle(int column) {
    QHeaderView* header = list_.Details->horizontalHeader();
    // Clicks the middle of the title's section in viewport coordinates, so the header's own click
    // handling runs as it does for a user.
    const QPoint centre(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre);
  }
  void DoubleClickRow(int row) {
    // A single click first selects the row, as a user's would, before the double click on the same
    // cell's centre.
    const QRect cell = list_.Details->visualRect(list_.Details->model()->index(row, 0));
    QTest::mouseClick(list_.Details->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(list_.Details->viewport(), Qt::LeftButton, {}, cell.center());
  }
};

TEST_F(AttachmentsTest, ANameIsAttachedOnceToAContactAndAgainToAnother) {
  const std::string first = MakeFile(Folder("egyik"), "a.txt");
  const std::string second = MakeFile(Folder("masik"), "a.txt");
  Start(kTwoContacts);

  // Three queued answers: an empty name (the dialog called off), the first file, then a file of
  // the same name from another folder.
  dialogs_.file_names = {QString(), QString::fromStdString(first), QString::fromStdString(second)};
  attachments_.File_hozzaad->click();  // called off: nothing changes
  EXPECT_TRUE(AttachmentsOnDisk().empty());
  EXPECT_EQ(dialogs_.last_file_request.title, QStringLiteral("Hívótár [Csatolás]"));
  EXPECT_EQ(dialogs_.last_file_request.folder, shell_.documents_folder);

  attachments_.File_hozzaad->click();
  // The second a.txt, from folder masik, is refused for the same contact because its name is
  // taken, even though its folder differs.
  attachments_.File_hozzaad->click();
  EXPECT_EQ(Asked("Uzenet"), QStringList{QStringLiteral("Már van ilyen nevű csatolt file! (a.txt)")});
  EXPECT_EQ(Listed(), QStringList{QStringLiteral("a.txt")});

  // Contact 2 may attach its own a.txt; the table then holds one row per contact, each with its
  // own folder.
  GoTo(2);
  dialogs_.file_names = {QString::fromStdString(second)};
  attachments_.File_hozzaad->click();
  EXPECT_EQ(AttachmentsOnDisk(),
            (std::vector<Row>{{{"Azon", "1"}, {"FileName", "a.txt"}, {"FileDir", Folder("egyik")}},
                              {{"Azon", "2"}, {"FileName", "a.txt"}, {"FileDir", Folder("masik")}}}));
  EXPECT_EQ(Listed(AttachmentList::kFolder), QStringList{QString::fromStdString(Folder("masik"))});
}

// The table keeps a name and a folder only as Windows-1250 text of up to 255
// characters; any other would be stored as another path.
TEST_F(AttachmentsTest, APathTheTableCannotKeepWholeIsRefused) {
  // One path with characters outside Windows-1250, and one whose name of 260 characters is longer
  // than the field.
  const QString cases[] = {QStringLiteral("/home/anna/日本/a.txt"),
                           QStringLiteral("/home/anna/") + QString(256, u'n') + QStringLiteral(".txt")};
  Start(kTwoContacts);
  for (const QString& path : cases) {
    // Cleared each round, so exactly one message is counted for each path.
    dialogs_.calls.clear();
    dialogs_.file_names = {path};
    attachments_.File_hozzaad->click();
    const QStringList told = Asked("Uzenet");
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].startsWith(QStringLiteral("A(z) ") + path + QStringLiteral(" file nem csatolható.\r")));
  }
  EXPECT_TRUE(AttachmentsOnDisk().empty());
}

TEST_F(AttachmentsTest, AFileGoneFromItsPlaceIsNotListedButItsNameStaysTaken) {
  const std::string folder = Folder("iratok");
  MakeFile(folder, "b.txt");
  // The a.txt row points at a folder never made, so its file is missing while b.txt exists.
  WriteAttachments({{{"Azon", "1"}, {"FileName", "a.txt"}, {"FileDir", Folder("elkoltozott")}},
                    {{"Azon", "1"}, {"FileName", "b.txt"}, {"FileDir", folder}}});
  Start(kTwoContacts);
  EXPECT_EQ(Listed(), QStringList{QStringLiteral("b.txt")});

  // A real a.txt in another folder is still refused by its name alone, and the table keeps both
  // rows.
  dialogs_.file_names = {QString::fromStdString(MakeFile(folder, "a.txt"))};
  attachments_.File_hozzaad->click();
  EXPECT_EQ(Asked("Uzenet"), QStringList{QStringLiteral("Már van ilyen nevű csatolt file! (a.txt)")});
  EXPECT_EQ(AttachmentsOnDisk().size(), 2u);
}

TEST_F(AttachmentsTest, AnEmptyFolderIsTheProgramFolder) {
  MakeFile(ProgramFolder(), "jegyzet.txt");
  WriteAttachments({{{"Azon", "1"}, {"FileName", "jegyzet.txt"}, {"FileDir", ""}}});
  Start(kTwoContacts);
  // An empty FileDir is listed as the program folder, without the trailing separator that
  // ProgramFolder strips.
  EXPECT_EQ(Listed(AttachmentList::kFolder), QStringList{QString::fromStdString(ProgramFolder())});
  // The extension column keeps the leading dot.
  EXPECT_EQ(Listed(AttachmentList::kExtension), QStringList{QStringLiteral(".txt")});
}

TEST_F(AttachmentsTest, RemovalWritesAndReadsBackTheTableWhateverTheAnswer) {
  const std::string folder = Folder("iratok");
  const std::string file = MakeFile(folder, "a.txt");
  const std::vector<Row> attached = {{{"Azon", "1"}, {"FileName", "a.txt"}, {"FileDir", folder}}};
  WriteAttachments(attached);
  Start(kTwoContacts);
  WriteAttachments({});  // behind the program's back: only its write brings the row back

  list_.SelectRow(0);
  // Answering no still writes the table, which restores the row deleted behind the program's back,
  // and reads it back into the list.
  dialogs_.yes_answers = {false};
  attachments_.File_elvesz->click();
  EXPECT_EQ(Asked("Uzenet"), QStringList{QStringLiteral("Valóban megszünteti a csatolást?\r(a.txt)")});
  EXPECT_EQ(AttachmentsOnDisk(), attached);
  EXPECT_EQ(Listed(), QStringList{QStringLiteral("a.txt")});

  list_.SelectRow(0);
  dialogs_.yes_answers = {true};
  attachments_.File_elvesz->click();
  EXPECT_TRUE(AttachmentsOnDisk().empty());
  EXPECT_TRUE(Listed().isEmpty());
  // Detaching removes only the table row; the file itself stays on disk.
  EXPECT_TRUE(std::filesystem::exists(file));
}

TEST_F(AttachmentsTest, ColumnTitlesOrderTheRowsAndTurnTheDirection) {
  const std::string folder = Folder("iratok");
  std::vector<Row> rows;
  for (const char* name : {"b.pdf", "C.txt", "a.doc"}) {
    MakeFile(folder, name);
    rows.push_back({{"Azon", "1"}, {"FileName", name}, {"FileDir", folder}});
  }
  WriteAttachments(rows);
  Start(kTwoContacts);
  EXPECT_EQ(Listed(), QStringList({"b.pdf", "C.txt", "a.doc"}));  // the table's order

  // The first click on a title sorts descending, as .txt, .pdf, .doc shows; a second click on the
  // same title turns it ascending.
  ClickTitle(AttachmentList::kExtension);
  EXPECT_EQ(Listed(AttachmentList::kExtension), QStringList({".txt", ".pdf", ".doc"}));
  ClickTitle(AttachmentList::kExtension);
  EXPECT_EQ(Listed(AttachmentList::kExtension), QStringList({".doc", ".pdf", ".txt"}));
  ClickTitle(AttachmentList::kName);  // another column keeps the direction
  // Names sort without regard to case, so "C.txt" falls after "b.pdf".
  EXPECT_EQ(Listed(), QStringList({"a.doc", "b.pdf", "C.txt"}));
}

TEST_F(AttachmentsTest, DoubleClickOpensTheSelectedFileAndTellsWhenItCannot) {
  const std::string folder = Folder("iratok");
  const std::string file = MakeFile(folder, "a.txt");
  WriteAttachments({{{"Azon", "1"}, {"FileName", "a.txt"}, {"FileDir", folder}}});
  Start(kTwoContacts);

  // With no row selected, the double-click handler opens nothing.
  list_.Details->clearSelection();
  attachments_.LViewDblClick();
  EXPECT_TRUE(shell_.opened.empty());

  // The shell reports success for the first open and failure for the second, so exactly one
  // message follows, naming the full path.
  shell_.open_results = {true, false};
  DoubleClickRow(0);
  DoubleClickRow(0);
  ASSERT_EQ(shell_.opened.size(), 2u);
  EXPECT_EQ(shell_.opened[0].item, QString::fromStdString(file));
  EXPECT_EQ(shell_.opened[0].mode, ShowMode::Normal);
  EXPECT_EQ(Asked("Uzenet"),
            QStringList{QStringLiteral(" A csatolt file (") + QString::fromStdString(file) +
                        QStringLiteral(" már nem található\rvagy nem társítható futtatható alkalmazással!")});
}

TEST_F(AttachmentsTest, TheListAndThePictureFollowTheCurrentContact) {
  const std::string folder = Folder("iratok");
  const std::string with_icon = MakeFile(folder, "level.odt");
  MakeFile(folder, "jegyzet.txt");
  // Only level.odt gets an icon from the fake shell; jegyzet.txt gets none.
  shell_.icons[QString::fromStdString(with_icon)] = QApplication::style()->standardIcon(QStyle::SP_DirIcon);
  WriteAttachments({{{"Azon", "2"}, {"FileName", "jegyzet.txt"}, {"FileDir", folder}},
                    {{"Azon", "2"}, {"FileName", "level.odt"}, {"FileDir", folder}}});
  Start(kTwoContacts);
  EXPECT_TRUE(Listed().isEmpty());

  GoTo(2);
  EXPECT_EQ(Listed(), QStringList({"jegyzet.txt", "level.odt"}));
  EXPECT_FALSE(form_.Image1->pixmap().isNull());  // the icon of the last file listed

  // Moving to a contact with no attachments empties both the list and the picture.
  GoTo(1);
  EXPECT_TRUE(Listed().isEmpty());
  EXPECT_TRUE(form_.Image1->pixmap().isNull());
}

TEST_F(AttachmentsTest, TheViewButtonsSwitchBetweenDetailsAndIcons) {
  Start(kTwoContacts);
  // The details view is the default, and the two buttons act as mutually exclusive toggles.
  EXPECT_TRUE(attachments_.ListaNezetGomb->isChecked());
  EXPECT_FALSE(list_.ShowingIcons());
  attachments_.IkonNezetGomb->click();
  EXPECT_TRUE(list_.ShowingIcons());
  EXPECT_FALSE(attachments_.ListaNezetGomb->isChecked());
  attachments_.ListaNezetGomb->click();
  EXPECT_FALSE(list_.ShowingIcons());
}

TEST_F(AttachmentsTest, TheHintNamesTheCellUnderTheMouseOutsideTheFirstColumn) {
  const std::string folder = Folder("iratok");
  MakeFile(folder, "a.txt");
  WriteAttachments({{{"Azon", "1"}, {"FileName", "a.txt"}, {"FileDir", folder}}});
  Start(kTwoContacts);
  const QString first_hint = list_.toolTip();
  EXPECT_EQ(first_hint, QStringLiteral("Dupla kattintás: csatolt file futtatása a társított alkalmazással..."));

  // Over the name column the hint stays the general one; the other columns give the row's name
  // followed by that column's title and value.
  attachments_.LViewMouseMove(0, AttachmentList::kName);
  EXPECT_EQ(list_.toolTip(), first_hint);
  attachments_.LViewMouseMove(0, AttachmentList::kExtension);
  EXPECT_EQ(list_.toolTip(), QStringLiteral("Name: a.txt, Tip. : .txt"));
  attachments_.LViewMouseMove(0, AttachmentList::kFolder);
  EXPECT_EQ(list_.toolTip(), QStringLiteral("Name: a.txt, Elérési út : ") + QString::fromStdString(folder));
}

// The reminders follow the attachment table's row as well: a reminder marked
// as shown comes back on screen when the attachments of a contact are listed.
TEST_F(AttachmentsTest, ListingTheAttachmentsBringsUpTheCurrentShownReminder) {
  const std::string folder = Folder("iratok");
  MakeFile(folder, "a.txt");
  WriteAttachments({{{"Azon", "2"}, {"FileName", "a.txt"}, {"FileDir", folder}}});
  // A single active reminder with AZON 1; it is absent while contact 1, which has no attachment
  // row, is shown, and found once contact 2's one attachment is listed.
  WriteRows(SideTable(ReminderTablePath), TableRole::Reminders,
            {{{"NEV", "CETLI_1"},
              {"AZON", "1"},
              {"NAZON", "0"},
              {"SZIN", "clInfoBK"},
              {"ATLATSZO", "200"},
              {"DATUM", "2024-03-10"},
              {"TOP", "100"},
              {"LEFT", "120"},
              {"WIDTH", "210"},
              {"HEIGHT", "200"},
              {"AKTIV", "True"}}});
  Start(kTwoContacts);
  ReminderNotes& notes = form_.Notes();
  GoTo(1);  // no attachment row passes
  EXPECT_EQ(notes.FindNote(1), nullptr);
  GoTo(2);
  EXPECT_NE(notes.FindNote(1), nullptr);
}

}  // namespace
}  // namespace qht
