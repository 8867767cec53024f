// The address book commands of the "File" menu in the real window: the import
// of vCard and CSV files with its summary, and the exports.
#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <filesystem>
#include <fstream>

#include "app/dataset_model.h"
#include "exchange/address_book_exchange.h"
#include "exchange/picture_data.h"
#include "frame/tests/main_window_test.h"

namespace qht {
namespace {

namespace fs = std::filesystem;

// The register starts with these two contacts; imported contacts continue the Azon numbers after
// the highest, 7, so the test expects new contacts to get 8 and 9.
const std::vector<Row> kContacts = {
    {{"Nev", "Nagy Péter"}, {"Helyseg", "Pécs"}, {"Azon", "1"}},
    {{"Nev", "Zöld Ede"}, {"Azon", "7"}},
};

// These bytes are written as a card's photo, and the test compares the saved picture with them
// byte for byte.
const std::string kJpeg = std::string("\xFF\xD8\xFF\xE0\0\x10JFIF\0", 11) + std::string(64, '\x33') + "\xFF\xD9";

// Runs the real window. dialogs_ returns the file names and yes/no answers set beforehand, and
// records each dialog it shows in calls.
class AddressBookExchangeTest : public MainWindowTest {
 protected:
  // Binary mode keeps the CRLF line ends exactly as given. Returns the full path inside the test
  // folder.
  std::string WriteFile(const std::string& name, const std::string& bytes) {
    const std::string path = folder_.File(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // The next file dialog returns only this path.
  void Choose(const std::string& path) { dialogs_.file_names = {QString::fromStdString(path)}; }
  // Gives the text of the last dialog shown, or an empty QString when none was shown.
  QString Said() const { return dialogs_.calls.empty() ? QString() : dialogs_.calls.back().text; }
};

// Only the first card has a photo, so only contact 8 gets a row in the photo table, and its file
// is named after that Azon. Mobil1 takes the TEL of TYPE CELL, and rows without one stay empty.
TEST_F(AddressBookExchangeTest, AVCardWithAccentedNamesAndAPhotoComesIntoTheRegister) {
  Start(kContacts);
  Choose(WriteFile("telefon.vcf",
                   "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Árvíztűrő Tükörfúrógép\r\nTEL;TYPE=CELL:+36 30 111 2222\r\n"
                   "PHOTO;ENCODING=b;TYPE=JPEG:" + EncodeBase64(kJpeg) + "\r\nEND:VCARD\r\n"
                   "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Őrs Ödön\r\nEND:VCARD\r\n"));
  form_.Commands().AddressBookImportMenu->trigger();

  EXPECT_EQ(ReadRows(Database(), {"Nev", "Mobil1", "Azon"}),
            (std::vector<Row>{{{"Nev", "Nagy Péter"}, {"Mobil1", ""}, {"Azon", "1"}},
                              {{"Nev", "Zöld Ede"}, {"Mobil1", ""}, {"Azon", "7"}},
                              {{"Nev", "Árvíztűrő Tükörfúrógép"}, {"Mobil1", "+36 30 111 2222"}, {"Azon", "8"}},
                              {{"Nev", "Őrs Ödön"}, {"Mobil1", ""}, {"Azon", "9"}}}));
  const std::string picture = folder_.File("Qht_zox_Fotok/8.jpg");
  EXPECT_EQ(ReadRows(SideTable(PhotoTablePath), {"Azonosito", "Foto"}),
            (std::vector<Row>{{{"Azonosito", "8"}, {"Foto", picture}}}));
  EXPECT_EQ(ReadFileBytes(picture), kJpeg);
  EXPECT_EQ(Asked(QStringLiteral("Uzenet")),
            QStringList{QStringLiteral("2 névjegy beolvasva, 0 módosítással.\r1 fénykép a(z) %1 mappába mentve.")
                            .arg(QString::fromStdString(folder_.File("Qht_zox_Fotok/")))});
  // The grid and the record count panel both show the two added rows, while the current record
  // stays on the first.
  EXPECT_EQ(register_.RacsModel->rowCount(), 4);
  EXPECT_EQ(form_.OsszRecPanel->text(), QStringLiteral("4"));
  EXPECT_EQ(state_.tables.T1.RecNo(), 1);
}

TEST_F(AddressBookExchangeTest, TheImportDialogStartsInTheDatabasesFolder) {
  Start(kContacts);
  form_.Commands().AddressBookImportMenu->trigger();
  EXPECT_EQ(dialogs_.last_file_request.folder, QFileInfo(QString::fromStdString(Database())).absolutePath());
}

TEST_F(AddressBookExchangeTest, TheSummaryNamesTheContactsWhoseLettersWereReplaced) {
  Start(kContacts);
  Choose(WriteFile("kinai.csv", "Name;Company\r\n王力;Ștefan SRL\r\nKiss Anna;\r\n"));
  form_.Commands().AddressBookImportMenu->trigger();
  EXPECT_EQ(ContactsOnDisk(), (std::vector<std::string>{"Nagy Péter", "Zöld Ede", "??", "Kiss Anna"}));
  EXPECT_EQ(Said(), QStringLiteral("2 névjegy beolvasva, 1 módosítással.\r"
                                   "A Windows-1250 kódlapban nem szereplő karakterek helyére a legközelebbi betű "
                                   "került, ha nincs ilyen, \"?\"; a mezőjébe nem férő szöveg levágva, teljes alakja "
                                   "a megjegyzésben:\r"
                                   "• 王力 — Név: 王 (U+738B) → ?, 力 (U+529B) → ?; Cég: Ș → Ş"));
}

// Nagy Péter without a phone matches the register's Nagy Péter. In the first run the answer is no,
// so only Új Ember is added. In the second run both rows match, and answering yes adds them
// anyway, so 2 are counted as read.
TEST_F(AddressBookExchangeTest, ContactsTheRegisterHoldsAreSkippedAndAddedOnlyWhenAsked) {
  Start(kContacts);
  const std::string file = WriteFile("ujra.csv", "Name;Mobile Phone\r\nNagy Péter;\r\nÚj Ember;+36 30 1\r\n");
  const QString summary = QStringLiteral(
      "1 névjegy beolvasva, 0 módosítással.\r"
      "1 névjegy kimaradt, mert már szerepel a nyilvántartásban (azonos név és telefonszám vagy e-mail cím).\r\r"
      "Felveszi mégis a kimaradt 1 névjegyet?");
  Choose(file);
  dialogs_.yes_answers = {false};
  form_.Commands().AddressBookImportMenu->trigger();
  EXPECT_EQ(Said(), summary);
  EXPECT_EQ(ContactsOnDisk(), (std::vector<std::string>{"Nagy Péter", "Zöld Ede", "Új Ember"}));

  Choose(file);
  dialogs_.yes_answers = {true};
  form_.Commands().AddressBookImportMenu->trigger();
  EXPECT_EQ(ContactsOnDisk(),
            (std::vector<std::string>{"Nagy Péter", "Zöld Ede", "Új Ember", "Nagy Péter", "Új Ember"}));
  EXPECT_EQ(Said(), QStringLiteral("2 névjegy beolvasva, 0 módosítással."));
}

// The header names no address book column. Two dialogs are recorded, the second titled HIBA and
// naming the file, and the register keeps its 2 contacts.
TEST_F(AddressBookExchangeTest, AFileOfNoAddressBookChangesNothing) {
  Start(kContacts);
  const std::string path = WriteFile("lista.csv", "alma,körte\r\n1,2\r\n");
  Choose(path);
  form_.Commands().AddressBookImportMenu->trigger();
  EXPECT_EQ(ContactsOnDisk().size(), 2u);
  ASSERT_EQ(dialogs_.calls.size(), 2u);
  EXPECT_EQ(dialogs_.calls[1].title, QStringLiteral("HIBA"));
  EXPECT_TRUE(Said().startsWith(QStringLiteral("Nem megfelelő file formátum!\r(%1)").arg(QString::fromStdString(path))));
}

// The 4.0 export puts Helyseg as the ADR locality. The 3.0 export to the same path asks before
// replacing the file, and answering no leaves the earlier bytes as they were. The CSV starts with
// a UTF-8 byte order mark.
TEST_F(AddressBookExchangeTest, TheExportsWriteTheRegisterAndAskBeforeReplacingAFile) {
  Start(kContacts);
  const std::string vcf = folder_.File("Qht_zox.vcf");
  Choose(vcf);
  form_.Commands().VCardExportMenu->trigger();
  EXPECT_EQ(dialogs_.last_file_request.file_name, QStringLiteral("Qht_zox.vcf"));
  const std::string written = ReadFileBytes(vcf);
  EXPECT_NE(written.find("VERSION:4.0\r\nFN:Nagy Péter\r\n"), std::string::npos);
  EXPECT_NE(written.find("ADR:;;;Pécs;;;\r\n"), std::string::npos);
  EXPECT_EQ(Said(), QStringLiteral("2 névjegy exportálva.\r(%1)").arg(QString::fromStdString(vcf)));

  dialogs_.calls.clear();
  Choose(vcf);
  dialogs_.yes_answers = {false};
  form_.Commands().VCard3ExportMenu->trigger();
  EXPECT_EQ(ReadFileBytes(vcf), written);
  EXPECT_EQ(Said(), QStringLiteral("Már létező file! (%1)\rFelülírja a létező file-t?").arg(QString::fromStdString(vcf)));

  const std::string csv = folder_.File("Qht_zox.csv");
  Choose(csv);
  form_.Commands().CsvExportMenu->trigger();
  EXPECT_TRUE(ReadFileBytes(csv).starts_with("\xEF\xBB\xBFName,Title,First Name,Last Name,"));
}

// The dialog offers the database, then a symlink to it, then a new name. Each of the first two is
// refused and another name asked, giving three save dialogs. The database and the link stay
// untouched.
TEST_F(AddressBookExchangeTest, AnExportOverTheDatabaseIsRefusedAndAnotherNameAsked) {
  Start(kContacts);
  const std::string database_bytes = ReadFileBytes(Database());
  const std::string link = folder_.File("link.vcf");
  fs::create_symlink(Database(), link);
  const std::string vcf = folder_.File("jo.vcf");
  dialogs_.file_names = {QString::fromStdString(Database()), QString::fromStdString(link), QString::fromStdString(vcf)};
  form_.Commands().VCardExportMenu->trigger();

  EXPECT_EQ(ReadFileBytes(Database()), database_bytes);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_NE(ReadFileBytes(vcf).find("FN:Zöld Ede"), std::string::npos);
  EXPECT_EQ(Asked(QStringLiteral("SaveFileName")).size(), 3);
  const QStringList said = Asked(QStringLiteral("Uzenet"));
  ASSERT_EQ(said.size(), 3);
  EXPECT_EQ(said[0], QStringLiteral("A(z) %1 file egy adatbázis táblája: az export felülírná, és az adatok "
                                    "elvesznének.\rAdjon meg más nevet!")
                         .arg(QString::fromStdString(Database())));
}

// All four commands turn off after ModositasGombClick and come back on after MegsemGombClick.
TEST_F(AddressBookExchangeTest, TheCommandsAreOffWhileAContactIsEdited) {
  Start(kContacts);
  const QList<QAction*> commands = {form_.Commands().AddressBookImportMenu, form_.Commands().VCardExportMenu,
                                    form_.Commands().VCard3ExportMenu, form_.Commands().CsvExportMenu};
  for (QAction* command : commands) EXPECT_TRUE(command->isEnabled());
  register_.ModositasGombClick();
  for (QAction* command : commands) EXPECT_FALSE(command->isEnabled()) << command->text().toStdString();
  register_.MegsemGombClick();
  for (QAction* command : commands) EXPECT_TRUE(command->isEnabled());
}

}  // namespace
}  // namespace qht
