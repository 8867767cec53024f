// The "File" menu's database commands in the real window: a new set, another
// set opened, and the import of a previous-generation file.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <filesystem>

#include "app/dataset_model.h"
#include "register/database_commands.h"
#include "frame/tests/main_window_test.h"

namespace qht {
namespace {

namespace fs = std::filesystem;

// The Azon values have a gap. Import numbering continues from the highest, 7, when the present
// contacts are kept.
const std::vector<Row> kContacts = {
    {{"Nev", "Nagy Péter"}, {"Azon", "1"}},
    {{"Nev", "Kovács Béla"}, {"Azon", "2"}},
    {{"Nev", "Zöld Ede"}, {"Azon", "7"}},
};

class DatabaseCommandsTest : public MainWindowTest {
 protected:
  DatabaseCommands& Commands() { return form_.Databases(); }
  std::string InFolder(const std::string& name) const { return folder_.File(name); }
  // The three side tables take their paths from the database's base path, so each set has its own
  // photo, attachment and reminder files.
  std::vector<std::string> SideFiles(const std::string& database) const {
    const std::string base = BasePath(database);
    return {PhotoTablePath(base), AttachmentTablePath(base), ReminderTablePath(base)};
  }
  // A previous-generation file of `count` contacts named "Régi 001" … in reverse order.
  std::string MakeImportSource(int count) {
    std::vector<Row> rows;
    // Rows are written from count down to 1, so file order is the reverse of name order. %03d
    // keeps byte order equal to number order up to 999. The rows carry no Azon.
    for (int i = count; i >= 1; --i) {
      char name[32];
      std::snprintf(name, sizeof name, "Régi %03d", i);
      rows.push_back({{"Nev", name}, {"Helyseg", "Pécs"}});
    }
    const std::string path = InFolder("regi.qh");
    WriteRows(path, TableRole::ImportSource, rows);
    return path;
  }
  // Both lists are sorted, so only the name and number pairs are compared, not the order of rows
  // in the file.
  void ExpectNumbers(const std::vector<std::pair<std::string, std::string>>& name_and_azon) {
    std::vector<std::pair<std::string, std::string>> on_disk;
    for (const Row& row : ReadRows(state_.database_path, {"Nev", "Azon"})) on_disk.emplace_back(row.at("Nev"), row.at("Azon"));
    std::sort(on_disk.begin(), on_disk.end());
    auto expected = name_and_azon;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(on_disk, expected);
  }
};

// Both the bare name and uj.txt end up as uj.qh. Each pass starts its own window, then deletes the
// made files and closes the window, so the second pass begins from the same state.
TEST_F(DatabaseCommandsTest, NewMakesAnEmptySetUnderTheNameWithQh) {
  for (const char* typed : {"uj", "uj.txt"}) {
    SCOPED_TRACE(typed);
    Start(kContacts);
    dialogs_.file_names = {QString::fromStdString(InFolder(typed))};
    Commands().UjClick();
    const std::string made = InFolder("uj.qh");
    EXPECT_EQ(state_.database_path, made);
    EXPECT_TRUE(ReadRows(made, {"Nev"}).empty());
    for (const std::string& side : SideFiles(made)) EXPECT_TRUE(fs::exists(side)) << side;
    EXPECT_EQ(form_.LablecPanel(2)->text(), QStringLiteral("Adatbázis: uj.qh"));
    EXPECT_EQ(form_.OsszRecPanel->text(), QString());
    EXPECT_EQ(register_.RacsModel->rowCount(), 0);
    EXPECT_TRUE(state_.tables.PhotosInUse() && state_.tables.AttachmentsInUse() && state_.tables.RemindersInUse());
    // Nothing of the open set is touched.
    EXPECT_EQ(ReadRows(Database(), {"Nev"}).size(), 3u);
    fs::remove(made);
    for (const std::string& side : SideFiles(made)) fs::remove(side);
    form_.close();
  }
}

// Answering no to the overwrite question leaves the existing file byte for byte. The open set, its
// name in the footer and its three records are all kept.
TEST_F(DatabaseCommandsTest, NewOverAnExistingFileAnsweredNoChangesNothing) {
  Start(kContacts);
  const std::string existing = InFolder("van.qh");
  WriteRows(existing, TableRole::Contacts, {{{"Nev", "Megmarad"}, {"Azon", "1"}}});
  const std::string bytes = ReadFileBytes(existing);
  dialogs_.file_names = {QString::fromStdString(existing)};
  dialogs_.yes_answers = {false};
  Commands().UjClick();
  ASSERT_EQ(Asked("Uzenet").size(), 1);
  EXPECT_EQ(Asked("Uzenet")[0], QString::fromStdString(existing) +
                                    QStringLiteral(" file már létezik!\rFelülírja? (A file tartalma elveszik)"));
  EXPECT_EQ(ReadFileBytes(existing), bytes);
  EXPECT_EQ(state_.database_path, Database());
  EXPECT_EQ(form_.LablecPanel(2)->text(), QStringLiteral("Adatbázis: Qht_zox.qh"));
  EXPECT_EQ(state_.tables.T1.RecordCount(), 3);
}

// Answering yes with the open database itself chosen empties that file, its attachment side table,
// and the table in memory.
TEST_F(DatabaseCommandsTest, NewOverTheOpenDatabaseItselfEmptiesItAndItsSideFiles) {
  WriteRows(SideTable(AttachmentTablePath), TableRole::Attachments, {{{"Azon", "1"}, {"FileName", "level.txt"}}});
  Start(kContacts);
  dialogs_.file_names = {QString::fromStdString(Database())};
  dialogs_.yes_answers = {true};
  Commands().UjClick();
  EXPECT_TRUE(ContactsOnDisk().empty());
  EXPECT_TRUE(ReadRows(SideTable(AttachmentTablePath), {"Azon"}).empty());
  EXPECT_EQ(state_.tables.T1.RecordCount(), 0);
}

// With the reminder side file removed before start, reminders are not in use. New writes a fresh
// reminder table, which opens in its role with no records, and reminders are in use afterwards.
TEST_F(DatabaseCommandsTest, NewMakesASideFileThatWasNeverInUseFromItsSchema) {
  fs::remove(SideTable(ReminderTablePath));
  Start(kContacts);
  ASSERT_FALSE(state_.tables.RemindersInUse());
  dialogs_.file_names = {QString::fromStdString(InFolder("uj.qh"))};
  Commands().UjClick();
  EXPECT_TRUE(state_.tables.RemindersInUse());
  TQhTable made;
  DatabaseTables::OpenInRole(made, ReminderTablePath(BasePath(InFolder("uj.qh"))), TableRole::Reminders);
  EXPECT_EQ(made.RecordCount(), 0);
  EXPECT_TRUE(form_.TS_e->isEnabled());
}

// A directory at the reminder path makes that one table unwritable. The database and the two side
// files already made are removed again, and the message names the blocked path. No overwrite
// question is asked, since uj.qh did not exist.
TEST_F(DatabaseCommandsTest, ANewSetThatCannotBeMadeWholeIsRemovedAndTheFailedFileNamed) {
  Start(kContacts);
  const std::string made = InFolder("uj.qh");
  const std::string blocked = ReminderTablePath(BasePath(made));
  fs::create_directory(blocked);  // no table file can be written there
  dialogs_.file_names = {QString::fromStdString(made)};
  Commands().UjClick();
  for (const std::string& file : {made, PhotoTablePath(BasePath(made)), AttachmentTablePath(BasePath(made))})
    EXPECT_FALSE(fs::exists(file)) << file;
  EXPECT_TRUE(Asked("Uzenet").isEmpty());
  const QStringList said = Asked("MessageWithDetails");
  ASSERT_EQ(said.size(), 1);
  EXPECT_TRUE(said[0].startsWith(QStringLiteral("A(z) %1 file").arg(QString::fromStdString(blocked)))) << said[0].toStdString();
  EXPECT_EQ(state_.database_path, Database());
  EXPECT_EQ(state_.tables.T1.RecordCount(), 3);
  EXPECT_TRUE(state_.tables.RemindersInUse());
}

// The previous-generation file has five rows and no Azon. Both signals record the highest row
// count the grid ever reaches. Staying at 3 shows the five rows were never shown, even briefly,
// before the refusal.
TEST_F(DatabaseCommandsTest, ADatabaseWithoutAzonIsRefusedInHungarianAloneAndNeverShown) {
  Start(kContacts);
  const std::string old_file = MakeImportSource(5);  // the previous generation's contacts have no Azon
  int most_rows = 0;
  QObject::connect(register_.RacsModel, &QAbstractItemModel::modelReset, [&] {
    most_rows = std::max(most_rows, register_.RacsModel->rowCount());
  });
  QObject::connect(register_.RacsModel, &QAbstractItemModel::rowsInserted, [&] {
    most_rows = std::max(most_rows, register_.RacsModel->rowCount());
  });
  dialogs_.file_names = {QString::fromStdString(old_file)};
  Commands().MegnyitasClick();
  EXPECT_EQ(Asked("Uzenet"), QStringList{QStringLiteral("Nem megfelelő file formátum!")});
  EXPECT_LE(most_rows, 3);
  EXPECT_EQ(state_.database_path, Database());
  EXPECT_EQ(register_.RacsModel->rowCount(), 3);
}

// The side files are copied from the open set, so opening raises no missing-side-file messages.
// The single message left says the next start will not reopen this set, although it is opened now.
TEST_F(DatabaseCommandsTest, ADatabaseTheSettingsCannotRememberIsSaidSoWhenOpened) {
  Start(kContacts);
  fs::create_directory(InFolder("Москва"));
  const std::string moscow = InFolder("Москва/ugyfelek.qh");
  WriteRows(moscow, TableRole::Contacts, {{{"Nev", "Ivan"}, {"Azon", "1"}}});
  const std::vector<std::string> sides = SideFiles(moscow);
  const std::vector<std::string> open_sides = SideFiles(Database());
  for (std::size_t i = 0; i < sides.size(); ++i) fs::copy_file(open_sides[i], sides[i]);
  dialogs_.file_names = {QString::fromStdString(moscow)};
  Commands().MegnyitasClick();
  EXPECT_EQ(state_.database_path, moscow);
  const QStringList said = Asked("Uzenet");
  ASSERT_EQ(said.size(), 1);
  EXPECT_TRUE(said[0].endsWith(QStringLiteral("A program a következő indításkor nem ezt az adatbázist nyitja meg.")));
}

// A plain text file named .qh. Only the file dialog and an error box of kind H are recorded, and
// the previous set stays open with its photo side table.
TEST_F(DatabaseCommandsTest, OpeningAFileThatIsNoTableKeepsThePreviousDatabase) {
  Start(kContacts);
  const std::string not_a_table = InFolder("level.qh");
  std::ofstream(not_a_table) << "Kedves Béla!";
  dialogs_.file_names = {QString::fromStdString(not_a_table)};
  Commands().MegnyitasClick();
  ASSERT_EQ(dialogs_.calls.size(), 2u);  // the file dialog, then the message
  EXPECT_EQ(dialogs_.calls[1].title, QStringLiteral("HIBA"));
  EXPECT_EQ(dialogs_.calls[1].text, QStringLiteral("Nem megfelelő file formátum!"));
  EXPECT_EQ(dialogs_.calls[1].kind, 'H');
  EXPECT_EQ(state_.database_path, Database());
  EXPECT_EQ(state_.tables.T1.RecordCount(), 3);
  EXPECT_TRUE(state_.tables.PhotosInUse());
}

// The Helyseg order and the marked column are set before opening, and the other set opens in that
// same order.
TEST_F(DatabaseCommandsTest, OpenSwitchesToTheOtherSetInTheSameOrder) {
  Start(kContacts);
  const std::string other = InFolder("Ugyfelek.qh");
  WriteRows(other, TableRole::Contacts, {{{"Nev", "Bíró Őrs"}, {"Helyseg", "Eger"}, {"Azon", "1"}},
                                         {{"Nev", "Ács Ádám"}, {"Helyseg", "Zalaegerszeg"}, {"Azon", "2"}}});
  state_.tables.T1.SetIndexFieldNames("Helyseg");
  register_.MarkOrderingColumn(11);
  dialogs_.file_names = {QString::fromStdString(other)};
  Commands().MegnyitasClick();
  EXPECT_EQ(state_.database_path, other);
  EXPECT_EQ(form_.LablecPanel(2)->text(), QStringLiteral("Adatbázis: Ugyfelek.qh"));
  EXPECT_EQ(form_.OsszRecPanel->text(), QStringLiteral("2"));
  EXPECT_EQ(Current("Nev"), "Bíró Őrs");  // Eger comes first
  // The side files of the new set are missing, and say so.
  EXPECT_EQ(Asked("Uzenet").size(), 3);
  EXPECT_FALSE(state_.tables.PhotosInUse());
}

// yes_answers feeds two confirmations; the second yes empties the register first, and the next
// test answers it no. The 120 rows are written in reverse yet get Azon 1 to 120 in name order, so
// Régi 001, last in the file, is 1. The photo row of the emptied contact 1 goes too, and Helyseg
// is carried over.
TEST_F(DatabaseCommandsTest, ImportAfterEmptyingNumbersTheContactsInNameOrder) {
  WriteRows(SideTable(PhotoTablePath), TableRole::Photos, {{{"Azonosito", "1"}}});
  Start(kContacts);
  const std::string source = MakeImportSource(120);
  dialogs_.yes_answers = {true, true};
  dialogs_.file_names = {QString::fromStdString(source)};
  Commands().ImportClick();
  std::vector<std::pair<std::string, std::string>> expected;
  for (int i = 1; i <= 120; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "Régi %03d", i);
    expected.emplace_back(name, std::to_string(i));
  }
  ExpectNumbers(expected);
  EXPECT_TRUE(ReadRows(SideTable(PhotoTablePath), {"Azonosito"}).empty());
  EXPECT_EQ(form_.OsszRecPanel->text(), QStringLiteral("120"));
  EXPECT_EQ(ReadRows(state_.database_path, {"Helyseg"})[0].at("Helyseg"), "Pécs");
}

// The kept contacts keep 1, 2 and 7. The imported ones go on from the highest, 7, in name order:
// Régi 001 is 8 and Régi 002 is 9.
TEST_F(DatabaseCommandsTest, ImportWithoutEmptyingKeepsTheNumbersOfThePresentContacts) {
  Start(kContacts);
  const std::string source = MakeImportSource(2);
  dialogs_.yes_answers = {true, false};
  dialogs_.file_names = {QString::fromStdString(source)};
  Commands().ImportClick();
  ExpectNumbers({{"Nagy Péter", "1"}, {"Kovács Béla", "2"}, {"Zöld Ede", "7"}, {"Régi 001", "8"}, {"Régi 002", "9"}});
}

// Without Start, the first activation asks about importing and takes one yes. The database it
// begins with holds Minta Elek as 1, and the three imported contacts follow as 2 to 4.
TEST_F(DatabaseCommandsTest, ImportOfferedAtStartKeepsTheSampleAsNumberOne) {
  const std::string source = MakeImportSource(3);
  dialogs_.yes_answers = {true};
  dialogs_.file_names = {QString::fromStdString(source)};
  form_.show();
  QTRY_VERIFY(form_.FirstActivationDone());
  ExpectNumbers({{"Minta Elek", "1"}, {"Régi 001", "2"}, {"Régi 002", "3"}, {"Régi 003", "4"}});
}

// Two cases are tried: an empty file name and a file that is no table. Both leave the register on
// disk and in memory, and the photo side table, as they were, even though both confirmations would
// be answered yes.
TEST_F(DatabaseCommandsTest, AnImportThatDoesNotHappenEmptiesNothing) {
  WriteRows(SideTable(PhotoTablePath), TableRole::Photos, {{{"Azonosito", "1"}}});
  Start(kContacts);
  const std::string not_a_table = InFolder("level.qh");
  std::ofstream(not_a_table) << "Kedves Béla!";
  for (const QString& answer : {QString(), QString::fromStdString(not_a_table)}) {
    dialogs_.yes_answers = {true, true};
    dialogs_.file_names = {answer};
    Commands().ImportClick();
    EXPECT_EQ(state_.tables.T1.RecordCount(), 3);
    EXPECT_EQ(ContactsOnDisk().size(), 3u);
    EXPECT_EQ(ReadRows(SideTable(PhotoTablePath), {"Azonosito"}).size(), 1u);
  }
}

// A row an interrupted action left behind is told once at each opening, and
// no new contact comes to own it.
TEST_F(DatabaseCommandsTest, ASetWhoseTablesDisagreeIsToldOnceAtOpening) {
  // The attachment row for Azon 9 belongs to no contact. The window is shown and activated so that
  // the first activation runs, and exactly one warning lists the mismatch.
  WriteRows(SideTable(AttachmentTablePath), TableRole::Attachments, {{{"Azon", "9"}, {"FileName", "a.pdf"}}});
  WriteRows(Database(), TableRole::Contacts, kContacts);
  form_.show();
  QApplication::setActiveWindow(&form_);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form_));
  QTRY_VERIFY(form_.FirstActivationDone());
  ASSERT_EQ(dialogs_.calls.size(), 1u);
  EXPECT_EQ(dialogs_.calls[0].title, QStringLiteral("Figyelmeztetés"));
  EXPECT_EQ(dialogs_.calls[0].kind, 'F');
  EXPECT_EQ(dialogs_.calls[0].text,
            QStringLiteral("Az adatbázis fileai nem egyeznek egymással:\r"
                           "A(z) Qht_zox_Csat.qh file 1 sora nem létező névjegyhez tartozik (azonosító: 9).\r"
                           "A program így is használható. A névjegy nélküli sorokat és képeket a „qhtable check-set ") +
                QString::fromStdString(Database()) + QStringLiteral(" --repair” parancs félreteszi, törlés nélkül."));

  // The next number is 10: one past the orphan row's 9, not past the highest contact 7, so the new
  // contact does not take over the attachment. Cancelling raises no second warning.
  register_.FelvetelGomb->click();
  EXPECT_EQ(register_.Azon->text(), QStringLiteral("10"));
  register_.MegsemGomb->click();
  EXPECT_EQ(dialogs_.calls.size(), 1u);
}

}  // namespace
}  // namespace qht
