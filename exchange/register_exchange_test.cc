/*
 * Tests the exchange between a register's tables and address book files. A register must come back
 * whole through vCard and CSV. ContactImport must number new contacts, fit text to the code page
 * and its fields, skip contacts already held and handle photos; when a file cannot be put in
 * place, the register must end as the tests expect. The fixture writes a contacts table and a
 * photo table into a test folder and feeds cards or file bytes to ContactImport; OnDisk reads a
 * table back from its file, so each check sees what was saved rather than what is in memory. Two
 * FileSystemWrapper classes make chosen renames fail.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "app/database_set.h"
#include "exchange/address_book_file.h"
#include "exchange/import_summary.h"
#include "exchange/register_import.h"
#include "tables/cp1250.h"
#include "tables/test_folder.h"

namespace qht {
namespace {

namespace fs = std::filesystem;

using Contact = std::map<std::string, std::string>;  // field → UTF-8 text

// Begins with the same three bytes as the image/jpeg signature in kKinds, so it is stored as a
// .jpg; the length 11 keeps the zero bytes in its head.
const std::string kJpeg = std::string("\xFF\xD8\xFF\xE0\0\x10JFIF\0", 11) + std::string(500, '\x7F') + "\xFF\xD9";

// Every field of a contact, with letters such as ő and ű, a company holding a comma and a
// semicolon, a remark with a blank line, a backslash, a semicolon and a comma, and a web address
// with commas: characters the files must escape or quote. Mobil2 holds a name, not a number.
const Contact kEveryField = {
    {"Nev", "Dr. Kőszegi Győző"}, {"Titulus", "főorvos"}, {"Ceg", "Szent Imre Kórház, Belgyógyászat; II."},
    {"Telefon", "+36 1 464 8600"}, {"Mobil1", "+36 30 123 4567"}, {"Mobil2", "koszegi.gyozo"},
    {"Fax", "+36 1 464 8601"}, {"Email", "gyozo@koszegi.hu"}, {"Orszag", "Magyarország"}, {"Irsz", "1115"},
    {"Helyseg", "Budapest"}, {"Utca", "Tétényi út 12-16."}, {"Megjegyzes", "Első sor\r\n\r\nHarmadik sor: \\ ; ,"},
    {"Web", "https://koszegi.hu/?a=1,b=2"}};
// Only the second mobile is set, so the round trip must keep the first mobile empty.
const Contact kOnlySecondMobile = {{"Nev", "Ács Ödön"}, {"Mobil2", "06 20 987 6543"}};

class RegisterExchangeTest : public testing::Test {
 protected:
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }

  // A database set `stem`.qh with its photo table, the contacts numbered 1, 2 … unless they carry an Azon.
  void Open(TQhTable& contacts, TQhTable& photos, const std::string& stem, const std::vector<Contact>& rows) {
    MakeTable(contacts, TableRole::Contacts, Path(stem + ".qh"));
    MakeTable(photos, TableRole::Photos, PhotoTablePath(Path(stem)));
    int azon = 0;
    for (const Contact& row : rows) {
      contacts.Append();
      // Azon is set first and the row's own fields after it, so a row with an Azon key overrides
      // the count.
      contacts.FieldByName("Azon").SetAsInteger(++azon);
      // Each value is converted to the code page and dereferenced, so rows may hold only text the
      // code page has.
      for (const auto& [field, value] : row) contacts.FieldByName(field).SetAsString(*Utf8ToCp1250(value));
      contacts.Post();
    }
    // Saved so that an import and OnDisk find the rows in the file.
    contacts.SaveToFile(contacts.FilePath());
  }

  static void MakeTable(TQhTable& table, TableRole role, const std::string& path) {
    TQhTable maker;
    maker.FieldDefs = FieldDefinitions(TableFields(role));
    maker.Open();
    maker.SaveToFile(path);
    table.SetTableName(path);
    table.Open();
  }

  // Writes the picture file and a photo row that links the contact's Azon in Azonosito to the
  // picture's path in Foto, then saves the photo table.
  void AttachPhoto(TQhTable& photos, int azon, const std::string& picture, const std::string& bytes) {
    WriteAll(picture, bytes);
    photos.Append();
    photos.FieldByName("Azonosito").SetAsInteger(azon);
    photos.FieldByName("Foto").SetAsString(*Utf8ToCp1250(picture));
    photos.Post();
    photos.SaveToFile(photos.FilePath());
  }

  RegisterTables Tables(TQhTable& contacts, TQhTable& photos, const std::string& stem) {
    // The contacts table, its file, the photo table (other tests pass nullptr for none) and the
    // picture folder derived from the stem.
    return {contacts, contacts.FilePath(), &photos, PhotoFolder(Path(stem))};
  }

  static ImportResult Import(const std::vector<AddressCard>& cards, const RegisterTables& tables) {
    ContactImport import(tables, *FileSystem::Default());
    for (const AddressCard& card : cards) import.Add(card);
    return import.Finish();
  }

  static ImportResult Import(std::string_view file, const RegisterTables& tables) {
    ContactImport import(tables, *FileSystem::Default());
    // A file the reader refuses fails the test here, but the import still finishes.
    EXPECT_TRUE(ReadAddressBook(file, [&import](const AddressCard& card) { import.Add(card); }));
    return import.Finish();
  }

  // The contacts as their file holds them now, each with every field.
  static std::vector<Contact> OnDisk(const std::string& path) {
    TQhTable table;
    table.SetTableName(path);
    table.Open();
    std::vector<Contact> rows;
    for (table.First(); !table.Eof(); table.Next()) {
      Contact row;
      for (int i = 0; i < table.FieldCount(); ++i)
        row[table.Fields(i).FieldName()] = Cp1250ToUtf8(table.Fields(i).AsString());
      rows.push_back(std::move(row));
    }
    return rows;
  }

  static std::string PictureOf(const std::string& photo_table, const std::string& azon) {
    for (const Contact& row : OnDisk(photo_table))
      if (row.at("Azonosito") == azon) return ReadAll(row.at("Foto"));
    return {};
  }

  static Contact WithAzon(Contact contact, int azon) {
    contact["Azon"] = std::to_string(azon);
    // try_emplace adds an empty entry only for a card field the contact lacks, to match OnDisk
    // rows, which hold every field.
    for (const CardField& field : kCardFields) contact.try_emplace(field.name);
    return contact;
  }

  TestFolder test_folder_{"qht_exchange"};
  // Declared after test_folder_ because members are built in that order, and the reference needs a
  // folder that already exists.
  const fs::path& folder_ = test_folder_.path();
  TQhTable source_{"T1"}, source_photos_{"K1"}, target_{"T1"}, target_photos_{"K1"};
};

TEST_F(RegisterExchangeTest, ARegisterComesBackThroughVCard40WithEveryFieldAndThePhoto) {
  Open(source_, source_photos_, "forras", {kEveryField, kOnlySecondMobile});
  AttachPhoto(source_photos_, 1, Path("győző.jpg"), kJpeg);
  const WrittenAddressBook exported =
      WriteAddressBook(source_, &source_photos_, *FileSystem::Default(), AddressBookFormat::kVCard40);
  // The picture file exists, so no photo is reported missing.
  ASSERT_EQ(exported.photos_missing, 0);

  Open(target_, target_photos_, "cel", {});
  const ImportResult result = Import(exported.bytes, Tables(target_, target_photos_, "cel"));
  ASSERT_FALSE(result.failure) << result.failure->message;
  EXPECT_EQ(result.report.imported, 2);
  EXPECT_TRUE(result.report.changed.empty());
  // In an empty register the contacts are numbered 1 and 2 in the file's order; nothing needed
  // fitting, so changed is empty.
  EXPECT_EQ(OnDisk(Path("cel.qh")), (std::vector<Contact>{WithAzon(kEveryField, 1), WithAzon(kOnlySecondMobile, 2)}));
  EXPECT_EQ(PictureOf(PhotoTablePath(Path("cel")), "1"), kJpeg);
  // The picture goes into the photo folder, named by the contact's Azon with the ending
  // PictureExtension gives.
  EXPECT_EQ(OnDisk(PhotoTablePath(Path("cel"))).at(0).at("Foto"), Path("cel_Fotok/1.jpg"));
}

TEST_F(RegisterExchangeTest, ARegisterComesBackThroughCsvWithEveryField) {
  Open(source_, source_photos_, "forras", {kEveryField, kOnlySecondMobile});
  // CSV carries no photos, so only the contacts are compared.
  const WrittenAddressBook csv =
      WriteAddressBook(source_, &source_photos_, *FileSystem::Default(), AddressBookFormat::kCsv);
  Open(target_, target_photos_, "cel", {});
  const ImportResult result = Import(csv.bytes, Tables(target_, target_photos_, "cel"));
  ASSERT_FALSE(result.failure);
  EXPECT_EQ(OnDisk(Path("cel.qh")), (std::vector<Contact>{WithAzon(kEveryField, 1), WithAzon(kOnlySecondMobile, 2)}));
}

TEST_F(RegisterExchangeTest, ImportedContactsAreNumberedAfterTheHighestAndTheSummaryTellsWhatChanged) {
  Open(target_, target_photos_, "cel", {{{"Nev", "Első"}}, {{"Nev", "Második"}}});
  target_.Last();
  target_.Edit();
  // The last contact's Azon becomes 7, so the new ones get 8 and 9: after the highest number, not
  // after the count of rows.
  target_.FieldByName("Azon").SetAsInteger(7);
  target_.Post();
  AddressCard chinese;
  chinese.nev = "王力 (Wang Li)";
  AddressCard long_company;
  long_company.nev = "Ștefan Pop";
  long_company.ceg = std::string(45, 'x') + " Kft. Bukarest";
  long_company.megjegyzes = "megjegyzés";
  const ImportResult result = Import({chinese, long_company}, Tables(target_, target_photos_, "cel"));
  ASSERT_FALSE(result.failure);

  const std::vector<Contact> stored = OnDisk(Path("cel.qh"));
  ASSERT_EQ(stored.size(), 4u);
  EXPECT_EQ(stored[2].at("Azon"), "8");
  // Each Chinese character has no near letter and becomes "?".
  EXPECT_EQ(stored[2].at("Nev"), "?? (Wang Li)");
  EXPECT_EQ(stored[3].at("Azon"), "9");
  EXPECT_EQ(stored[3].at("Nev"), "Ştefan Pop");
  // The company did not fit and was cut; its whole text follows the existing remark on a new line
  // after "Cég: ".
  EXPECT_EQ(stored[3].at("Ceg"), std::string(45, 'x') + " Kft.");
  EXPECT_EQ(stored[3].at("Megjegyzes"), "megjegyzés\r\nCég: " + long_company.ceg);
  EXPECT_EQ(ImportSummaryLines(result.report),
            (std::vector<std::string>{
                "2 névjegy beolvasva, 2 módosítással.",
                "A Windows-1250 kódlapban nem szereplő karakterek helyére a legközelebbi betű került, ha nincs ilyen, "
                "\"?\"; a mezőjébe nem férő szöveg levágva, teljes alakja a megjegyzésben:",
                "• 王力 (Wang Li) — Név: 王 (U+738B) → ?, 力 (U+529B) → ?",
                "• Ștefan Pop — Név: Ș → Ş; Cég: nem fért el, teljes szövege a megjegyzésben"}));
}

// Each value is stored as setting the field's text would store it: a text up
// to a zero byte, a remark whole, the number in whatever number field the
// register has.
TEST_F(RegisterExchangeTest, ValuesAreStoredAsTheirFieldsTakeText) {
  std::vector<FieldDefinition> fields = FieldDefinitions(TableFields(TableRole::Contacts));
  // A different number type for Azon checks that the number is stored whatever number field the
  // register has.
  for (FieldDefinition& field : fields)
    if (field.name == "Azon") field.type = TFieldType::ftSmallint;
  TQhTable maker;
  maker.FieldDefs = fields;
  maker.Open();
  maker.SaveToFile(Path("cel.qh"));
  target_.SetTableName(Path("cel.qh"));
  target_.Open();
  AddressCard card;
  // The lengths include the zero bytes: the name is kept up to its zero, the remark whole.
  card.nev = std::string("Kiss\0Béla", 10);
  card.megjegyzes = std::string("első\0második", 15);
  const ImportResult result = Import({card}, {target_, target_.FilePath(), nullptr, PhotoFolder(Path("cel"))});
  ASSERT_FALSE(result.failure) << result.failure->message;
  target_.First();
  EXPECT_EQ(target_.FieldByName("Nev").AsString(), "Kiss");
  EXPECT_EQ(target_.FieldByName("Megjegyzes").AsString(), *Utf8ToCp1250(card.megjegyzes));
  EXPECT_EQ(target_.FieldByName("Azon").AsInteger(), 1);
  const std::string file = ReadAll(Path("cel.qh"));
  // The name's second word, in the code page, must be absent from the file, while the remark's
  // second word must be there.
  EXPECT_EQ(file.find("B\xE9la"), std::string::npos);
  EXPECT_NE(file.find("m\xE1sodik"), std::string::npos);
}

// A text cut to its field ends without a blank, so that a second round trip
// through a file stores what the first did.
TEST_F(RegisterExchangeTest, ATextCutToItsFieldEndsWithoutABlank) {
  Open(target_, target_photos_, "cel", {});
  AddressCard card;
  card.nev = "Hosszú Cég";
  card.ceg = std::string(49, 'x') + " Kft.";
  ASSERT_FALSE(Import({card}, Tables(target_, target_photos_, "cel")).failure);
  // The blank before "Kft." is not kept at the end of the cut text.
  EXPECT_EQ(OnDisk(Path("cel.qh")).at(0).at("Ceg"), std::string(49, 'x'));
}

TEST_F(RegisterExchangeTest, AContactTheRegisterHoldsIsNotAddedAgainUnlessChosen) {
  Open(target_, target_photos_, "cel",
       {{{"Nev", "Kiss Anna"}, {"Mobil1", "+36 30 111 2222"}}, {{"Nev", "Nagy Béla"}, {"Email", "Bela@Example.hu"}},
        {{"Nev", "Tóth Ede"}}});
  const std::string file =
      "Name,Mobile Phone,E-mail Address\r\n"
      "kiss  anna,06 30 111 2222,\r\n"        // the same name and mobile, written otherwise
      "Nagy Béla,,bela@example.hu\r\n"        // the same e-mail address
      "Tóth Ede,,\r\n"                         // neither has a phone or an e-mail address
      "Kiss Anna,+36 30 999 9999,\r\n"        // another number: another Kiss Anna
      "Szabó Éva,+36 30 111 2222,\r\n";       // another name
  // Rows 0 to 2 match held contacts; the other Kiss Anna has another mobile and Szabó Éva another
  // name, so both come in.
  const ImportResult first = Import(file, Tables(target_, target_photos_, "cel"));
  ASSERT_FALSE(first.failure);
  EXPECT_EQ(first.report.imported, 2);
  EXPECT_EQ(first.report.skipped, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(ImportSummaryLines(first.report),
            (std::vector<std::string>{"2 névjegy beolvasva, 0 módosítással.",
                                      "3 névjegy kimaradt, mert már szerepel a nyilvántartásban (azonos név és "
                                      "telefonszám vagy e-mail cím)."}));
  // Imported a second time, all five are skipped, since the two added before are now held as well.
  const ImportResult again = Import(file, Tables(target_, target_photos_, "cel"));
  EXPECT_EQ(again.report.imported, 0);
  EXPECT_EQ(again.report.skipped.size(), 5u);

  // The list {1} chooses the file's second contact, Nagy Béla, to be added even though it is held.
  ContactImport chosen(Tables(target_, target_photos_, "cel"), *FileSystem::Default(), {false, std::vector<int>{1}});
  ReadAddressBook(file, [&chosen](const AddressCard& card) { chosen.Add(card); });
  EXPECT_EQ(chosen.Finish().report.imported, 1);
  const std::vector<Contact> stored = OnDisk(Path("cel.qh"));
  ASSERT_EQ(stored.size(), 6u);
  EXPECT_EQ(stored.back().at("Nev"), "Nagy Béla");
}

TEST_F(RegisterExchangeTest, APhotoWithoutAPhotoTableIsCountedAndTheContactStillComes) {
  Open(target_, target_photos_, "cel", {});
  AddressCard card;
  card.nev = "Kép Elek";
  card.photo = CardPhoto{kJpeg, "image/jpeg"};
  // Without a photo table (nullptr) the photo is only counted and no photo folder is made, but the
  // contact is still stored.
  const ImportResult result = Import({card}, {target_, target_.FilePath(), nullptr, PhotoFolder(Path("cel"))});
  ASSERT_FALSE(result.failure);
  EXPECT_EQ(result.report.imported, 1);
  EXPECT_EQ(result.report.photos_without_table, 1);
  EXPECT_FALSE(fs::exists(PhotoFolder(Path("cel"))));
  EXPECT_EQ(ImportSummaryLines(result.report).back(),
            "1 fénykép nem került át: az adatbázis fénykép táblája nincs használatban.");
}

// Refuses to put a file in place of the one whose name ends with `name`.
class RefusingRename : public FileSystemWrapper {
 public:
  explicit RefusingRename(std::string name) : FileSystemWrapper(*FileSystem::Default()), name_(std::move(name)) {}
  // Renames to any other file go through unchanged.
  FsStatus RenameFile(const std::string& from, const std::string& to) override {
    if (to.ends_with(name_)) return FsStatus::Failure("Cannot rename file", to, "No space left on device");
    return FileSystemWrapper::RenameFile(from, to);
  }

 private:
  std::string name_;
};

TEST_F(RegisterExchangeTest, AFileThatCannotBeWrittenLeavesTheRegisterAndItsFilesAsTheyWere) {
  // Runs once for each table, starting from an emptied folder so the previous run leaves nothing
  // behind.
  for (const std::string failing : {"cel.qh", "cel_Foto.qh"}) {
    SCOPED_TRACE(failing);
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    TQhTable contacts{"T1"}, photos{"K1"};
    Open(contacts, photos, "cel", {{{"Nev", "Megmarad"}}});
    RefusingRename refusing(failing);
    // Both tables write through the wrapper, so the refused rename hits whichever file is named.
    contacts.Files = &refusing;
    photos.Files = &refusing;
    AddressCard card;
    card.nev = "Új Névjegy";
    card.photo = CardPhoto{kJpeg, "image/jpeg"};

    const ImportResult result = Import({card, card}, Tables(contacts, photos, "cel"));
    ASSERT_TRUE(result.failure);
    EXPECT_EQ(result.failure->path, Path(failing));
    // The tables in memory are back to their rows before the import, and the files on disk and the
    // photo folder are as they were.
    EXPECT_EQ(contacts.RecordCount(), 1);
    EXPECT_EQ(photos.RecordCount(), 0);
    EXPECT_EQ(OnDisk(Path("cel.qh")).size(), 1u);
    EXPECT_TRUE(OnDisk(PhotoTablePath(Path("cel"))).empty());
    EXPECT_TRUE(fs::is_empty(PhotoFolder(Path("cel"))));
  }
}

// Refuses every rename to the photo table, and to the contacts table after the first.
class RefusingPhotosThenContacts : public FileSystemWrapper {
 public:
  RefusingPhotosThenContacts() : FileSystemWrapper(*FileSystem::Default()) {}
  FsStatus RenameFile(const std::string& from, const std::string& to) override {
    const bool contacts = to.ends_with("cel.qh");
    // The first rename to the contacts table passes and marks it written; every later one, and
    // each one to the photo table, is refused.
    if (to.ends_with("cel_Foto.qh") || (contacts && contacts_written_))
      return FsStatus::Failure("Cannot rename file", to, "No space left on device");
    contacts_written_ = contacts_written_ || contacts;
    return FileSystemWrapper::RenameFile(from, to);
  }

 private:
  bool contacts_written_ = false;
};

// When neither the photo rows nor the taking back of the contacts can be
// written, the contacts stay without photos: no photo row is left for a
// contact the register does not hold, which a later contact of its number
// would show as its own.
TEST_F(RegisterExchangeTest, WhenNothingCanBeTakenBackNoPhotoRowOutlivesItsContact) {
  TQhTable contacts{"T1"}, photos{"K1"};
  Open(contacts, photos, "cel", {{{"Nev", "Megmarad"}}});
  RefusingPhotosThenContacts refusing;
  contacts.Files = &refusing;
  photos.Files = &refusing;
  AddressCard card;
  card.nev = "Új Névjegy";
  card.photo = CardPhoto{kJpeg, "image/jpeg"};

  const ImportResult result = Import({card}, Tables(contacts, photos, "cel"));
  ASSERT_TRUE(result.failure);
  // The failure names the photo table, and its message names the contacts table that could not be
  // taken back. That table keeps the new contact, but no photo row or picture is left.
  EXPECT_EQ(result.failure->path, PhotoTablePath(Path("cel")));
  EXPECT_NE(result.failure->message.find(Path("cel.qh")), std::string::npos) << result.failure->message;
  EXPECT_EQ(OnDisk(Path("cel.qh")).size(), 2u);
  EXPECT_TRUE(OnDisk(PhotoTablePath(Path("cel"))).empty());
  EXPECT_TRUE(fs::is_empty(PhotoFolder(Path("cel"))));
}

TEST_F(RegisterExchangeTest, AnExportGoesWithoutAPhotoWhosePictureIsGone) {
  Open(source_, source_photos_, "forras", {kEveryField});
  AttachPhoto(source_photos_, 1, Path("kep.jpg"), kJpeg);
  // The picture file is removed after its row is saved, so the row points at nothing.
  fs::remove(Path("kep.jpg"));
  const WrittenAddressBook exported =
      WriteAddressBook(source_, &source_photos_, *FileSystem::Default(), AddressBookFormat::kVCard40);
  EXPECT_EQ(exported.photos_missing, 1);
  // The contact is written without a PHOTO property, and the missing picture is counted.
  EXPECT_EQ(exported.bytes.find("PHOTO"), std::string::npos);
  EXPECT_NE(exported.bytes.find("FN:Dr. Kőszegi Győző"), std::string::npos);
}

}  // namespace
}  // namespace qht
