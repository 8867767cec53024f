/*
 * Exercises the set check, its Hungarian findings, the repair that sets orphans aside, and the
 * tracking of the highest contact number, all on real table files in a test folder. Each test
 * writes a set's files with WriteRows under Base() and opens them into a DatabaseTables. It then
 * calls CheckSet, RepairSet, HighestAzonNamed or HighestNumbers, and compares the returned lines
 * or numbers, or reads the files back with ReadRows. MakeTangledSet builds one set holding every
 * kind of disagreement, so most tests start from it.
 */
#include "app/set_consistency.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "app/set_rows_for_tests.h"
#include "tables/test_folder.h"

namespace qht {
namespace {

namespace fs = std::filesystem;

class SetConsistencyTest : public ::testing::Test {
 protected:
  // The set's path without extension: the contacts file adds ".qh", and the side tables and the
  // photo folder are derived from it, so the expected lines name them "Ugyfelek…".
  std::string Base() const { return folder_.Path("Ugyfelek"); }
  std::string Database() const { return Base() + ".qh"; }

  // Creates the photo folder if needed and writes a file whose content names it, so a moved
  // picture can be recognised with ReadAll. Returns the full path, as photo rows hold it.
  std::string Picture(const std::string& name) {
    fs::create_directories(PhotoFolder(Base()));
    const std::string path = PhotoFolder(Base()) + name;
    WriteAll(path, "JFIF " + name);
    return path;
  }

  // Contacts 1, 2 and 2 again; a photo for 1 twice, one for 2 whose picture
  // is gone and one for 3, who is not there; an attachment of 2 and one of 7;
  // a reminder of no contact, one of 9 and two that share the number 2; a
  // picture in the photo folder that no row names.
  void MakeTangledSet() {
    WriteRows(Database(), TableRole::Contacts, {{{"Nev", "Kovács"}, {"Azon", "1"}},
                                           {{"Nev", "Szabó"}, {"Azon", "2"}},
                                           {{"Nev", "Szabó Éva"}, {"Azon", "2"}}});
    own_picture_ = Picture("1.jpg");
    orphan_picture_ = Picture("3.jpg");
    stray_picture_ = Picture("stray.jpg");
    // Contact 1 has two rows naming one picture, which gives a duplicate but no stray picture.
    // Contact 3's row is the only photo orphan, and 3.jpg counts as named while that row exists.
    WriteRows(PhotoTablePath(Base()), TableRole::Photos,
         {{{"Azonosito", "1"}, {"Foto", own_picture_}},
          {{"Azonosito", "3"}, {"Foto", orphan_picture_}},
          {{"Azonosito", "1"}, {"Foto", own_picture_}},
          {{"Azonosito", "2"}, {"Foto", folder_.Path("gone.jpg")}}});
    WriteRows(AttachmentTablePath(Base()), TableRole::Attachments,
         {{{"Azon", "2"}, {"FileName", "a.pdf"}}, {{"Azon", "7"}, {"FileName", "b.pdf"}}});
    // AZON is the reminder's own number and NAZON its contact. The row with NAZON 0 is no orphan
    // and the one with NAZON 9 is; KAPOCS1 marks that row so the repair test can see it arrive
    // whole.
    WriteRows(ReminderTablePath(Base()), TableRole::Reminders,
         {{{"AZON", "1"}, {"NAZON", "0"}, {"NEV", "CETLI_1"}},
          {{"AZON", "2"}, {"NAZON", "9"}, {"NEV", "CETLI_2"}, {"KAPOCS1", "megvan"}},
          {{"AZON", "2"}, {"NAZON", "1"}, {"NEV", "CETLI_2"}}});
  }

  // Reads the files as they are on disk now, so calling it again on the same tables reloads
  // rewritten files. The ASSERT leaves only this helper, not the calling test.
  void Open(DatabaseTables& tables) {
    tables.OpenContacts(Database(), "Nev");
    ASSERT_TRUE(tables.OpenSideTables(Base()).empty());
  }

  static std::vector<std::string> Column(const std::string& path, const char* field) {
    return qht::Column(ReadRows(path, {field}), field);
  }

  TestFolder folder_{"qht_set_consistency"};
  FileSystem& files_ = *FileSystem::Default();
  std::string own_picture_, orphan_picture_, stray_picture_;
};

TEST_F(SetConsistencyTest, EveryKindOfDisagreementIsFoundAndToldOnce) {
  MakeTangledSet();
  DatabaseTables tables;
  Open(tables);
  const SetProblems problems = CheckSet(tables, Database(), files_);
  // Order: orphans of photo, attachment and reminder tables, then pictures without a row, rows
  // without a picture, and duplicates. Only stray.jpg lacks a row, since 1.jpg and 3.jpg are both
  // named.
  EXPECT_EQ(DescribeSetProblems(problems),
            (std::vector<std::string>{
                "A(z) Ugyfelek_Foto.qh file 1 sora nem létező névjegyhez tartozik (azonosító: 3).",
                "A(z) Ugyfelek_Csat.qh file 1 sora nem létező névjegyhez tartozik (azonosító: 7).",
                "A(z) Ugyfelek_Pim.qh file 1 sora nem létező névjegyhez tartozik (azonosító: 9).",
                "A(z) " + stray_picture_ + " kép egyik névjegyhez sem tartozik.",
                "A(z) 2 azonosítójú névjegy képe nem található: " + folder_.Path("gone.jpg"),
                "A(z) 2 azonosító 2 névjegynél szerepel.",
                "A(z) 1 azonosítójú névjegynek 2 fénykép sora van.",
                "A(z) 2 számú emlékeztető 2 sorban szerepel.",
            }));

  // A picture reached by another spelling of its path is still the row's own.
  WriteRows(PhotoTablePath(Base()), TableRole::Photos,
       {{{"Azonosito", "1"}, {"Foto", folder_.Path("./Ugyfelek_Fotok/../Ugyfelek_Fotok/1.jpg")}},
        {{"Azonosito", "2"}, {"Foto", orphan_picture_}},
        {{"Azonosito", "1"}, {"Foto", stray_picture_}}});
  fs::remove(folder_.Path("gone.jpg"));
  // The reload makes all three pictures named, one of them through a path spelled with "." and
  // "..".
  Open(tables);
  EXPECT_TRUE(CheckSet(tables, Database(), files_).pictures_without_row.empty());
}

// The numbers come in any order, close together or far apart; the check
// counts them in a table of their range or sorts them, and finds the same.
TEST_F(SetConsistencyTest, OwnersAndNumbersGivenTwiceAreFoundWhateverOrderAndRangeTheNumbersHave) {
  // Contacts 2 (twice), 5 and one more, whose attachment is owned; attachments of 3 and 1 are not.
  const struct {
    // The four contact numbers in file order, and the fourth one's number, which owns an
    // attachment. The int extremes and a negative number widen the range the numbers span.
    std::vector<std::string> numbers;
    std::string more;
  } cases[] = {{{"2", "2", "5", "9"}, "9"},
               {{"9", "2", "5", "2"}, "9"},
               {{"5", "2", "9", "2"}, "9"},
               {{"2147483647", "2", "5", "2"}, "2147483647"},
               {{"5", "2", "-2147483648", "2"}, "-2147483648"},
               {{"2", "5", "2", "-40"}, "-40"}};
  for (const auto& [numbers, more] : cases) {
    std::vector<Row> contacts;
    for (const std::string& azon : numbers) contacts.push_back({{"Nev", "Név " + azon}, {"Azon", azon}});
    WriteRows(Database(), TableRole::Contacts, contacts);
    // Every file is written anew for each case, so no case sees rows left by the one before.
    WriteRows(PhotoTablePath(Base()), TableRole::Photos, {});
    WriteRows(AttachmentTablePath(Base()), TableRole::Attachments,
              {{{"Azon", more}, {"FileName", "a.pdf"}}, {{"Azon", "3"}, {"FileName", "b.pdf"}},
               {{"Azon", "5"}, {"FileName", "c.pdf"}}, {{"Azon", "1"}, {"FileName", "d.pdf"}}});
    WriteRows(ReminderTablePath(Base()), TableRole::Reminders, {});
    DatabaseTables tables;
    Open(tables);
    // Attachments of 3 and 1 lie in that file order, yet the line reads "1, 3": the description
    // orders the numbers.
    EXPECT_EQ(DescribeSetProblems(CheckSet(tables, Database(), files_)),
              (std::vector<std::string>{
                  "A(z) Ugyfelek_Csat.qh file 2 sora nem létező névjegyhez tartozik (azonosító: 1, 3).",
                  "A(z) 2 azonosító 2 névjegynél szerepel.",
              }))
        << "contact numbers in the file order " << testing::PrintToString(numbers);
  }
}

TEST_F(SetConsistencyTest, RepairMovesTheOrphansAsideWholeAndDeletesNothing) {
  MakeTangledSet();
  // Taking the first set-aside name makes the repair choose "_Csat_arva.2.qh" and leave this file
  // untouched.
  WriteAll(folder_.Path("Ugyfelek_Csat_arva.qh"), "an earlier repair's file");
  DatabaseTables tables;
  Open(tables);
  const std::vector<std::string> moved = RepairSet(tables, Database(), files_);
  EXPECT_EQ(moved, (std::vector<std::string>{
                       "A(z) Ugyfelek_Foto.qh file 1 árva sora átkerült ide: " + Base() + "_Foto_arva.qh",
                       "A(z) Ugyfelek_Csat.qh file 1 árva sora átkerült ide: " + Base() + "_Csat_arva.2.qh",
                       "A(z) Ugyfelek_Pim.qh file 1 árva sora átkerült ide: " + Base() + "_Pim_arva.qh",
                       "1 névjegy nélküli kép átkerült ide: " + SetAsidePictureFolder(Base()),
                   }));

  // Only contact 3's row left: the duplicate of 1 and the row of 2 whose picture is gone stay.
  EXPECT_EQ(Column(PhotoTablePath(Base()), "Azonosito"), (std::vector<std::string>{"1", "1", "2"}));
  EXPECT_EQ(Column(Base() + "_Foto_arva.qh", "Azonosito"), std::vector<std::string>{"3"});
  EXPECT_EQ(Column(Base() + "_Foto_arva.qh", "Foto"), std::vector<std::string>{orphan_picture_});
  EXPECT_EQ(Column(AttachmentTablePath(Base()), "FileName"), std::vector<std::string>{"a.pdf"});
  EXPECT_EQ(Column(Base() + "_Csat_arva.2.qh", "FileName"), std::vector<std::string>{"b.pdf"});
  EXPECT_EQ(ReadAll(folder_.Path("Ugyfelek_Csat_arva.qh")), "an earlier repair's file");
  // The reminder of no contact stays; the orphan of 9 moved, its KAPOCS1 with it.
  EXPECT_EQ(Column(ReminderTablePath(Base()), "NAZON"), (std::vector<std::string>{"0", "1"}));
  EXPECT_EQ(Column(Base() + "_Pim_arva.qh", "KAPOCS1"), std::vector<std::string>{"megvan"});
  EXPECT_EQ(FilesIn(PhotoFolder(Base())), (std::vector<std::string>{"1.jpg", "3.jpg"}))
      << "a picture named by a row set aside goes with the next repair, once its row is gone";
  EXPECT_EQ(ReadAll(SetAsidePictureFolder(Base()) + "stray.jpg"), "JFIF stray.jpg");

  // What is left is for the user to settle: which of two is right, where a picture went.
  const std::vector<std::string> left = DescribeSetProblems(CheckSet(tables, Database(), files_));
  // Left are 3.jpg without a row, the missing picture of 2, contact number 2 twice and the two
  // photo rows of 1. The reminder duplicate is gone because one of its rows was the orphan of 9.
  EXPECT_EQ(left.size(), 4u) << "the reminder number given twice went with the orphan";
  EXPECT_EQ(left[0], "A(z) " + orphan_picture_ + " kép egyik névjegyhez sem tartozik.");
}

TEST_F(SetConsistencyTest, ASetWithATableReadOnlyInPartIsNotRepaired) {
  MakeTangledSet();
  std::string damaged = ReadAll(AttachmentTablePath(Base()));
  damaged.resize(damaged.size() - 2);
  WriteAll(AttachmentTablePath(Base()), damaged);
  DatabaseTables tables;
  tables.OpenContacts(Database(), "Nev");
  tables.OpenSideTables(Base());
  ASSERT_TRUE(tables.C1.Damage());
  EXPECT_THROW(RepairSet(tables, Database(), files_), std::runtime_error);
  // The refusal comes before anything moves, so the photo table still holds its orphan among four
  // rows.
  EXPECT_EQ(Column(PhotoTablePath(Base()), "Azonosito").size(), 4u);
}

TEST_F(SetConsistencyTest, ANewNumberIsAboveEveryNumberAnyTableOfTheSetNames) {
  MakeTangledSet();
  DatabaseTables tables;
  Open(tables);
  EXPECT_EQ(HighestAzonNamed(tables), 9) << "the reminder of contact 9 outnumbers every contact";
  // Once that table is closed and named "-", the 9 it held no longer counts, and the attachment
  // orphan's 7 is highest.
  tables.P1.Close();
  tables.P1.SetTableName("-");
  EXPECT_EQ(HighestAzonNamed(tables), 7) << "a side table out of use names nothing";
}

// Each step changes the set in another way; the kept numbers must never miss a higher one.
TEST_F(SetConsistencyTest, TheKeptHighestNumberFollowsEveryChangeOfTheSet) {
  MakeTangledSet();
  DatabaseTables tables;
  Open(tables);
  const auto add = [](TQhTable& table, const char* field, int number) {
    table.Append();
    table.FieldByName(field).SetAsInteger(number);
    table.Post();
  };
  // Takes the contacts' stamp just before and just after one post and passes both, so NotePosted
  // can carry the kept number over.
  const auto posted = [&](HighestNumbers& highest, int number) {
    const std::optional<TQhDataset::RecordsStamp> before = tables.T1.Stamp();
    add(tables.T1, "Azon", number);
    highest.NotePosted(tables.T1, before, tables.T1.Stamp(), number);
  };
  const struct {
    const char* step;
    std::function<void(HighestNumbers&)> act;
    int expected;
  } steps[] = {
      {"as opened", [](HighestNumbers&) {}, 9},
      {"a reminder of a higher contact", [&](HighestNumbers&) { add(tables.P1, "NAZON", 12); }, 12},
      {"a contact added elsewhere", [&](HighestNumbers&) { add(tables.T1, "Azon", 20); }, 20},
      {"a contact posted and told", [&](HighestNumbers& h) { posted(h, 21); }, 21},
      {"a contact posted and told after one added unseen",
       [&](HighestNumbers& h) {
         // The unseen 40 changes the stamp before the post of 22 is told. The before-stamp then
         // differs from the kept one, so the number must be read again, giving 40 rather than 22.
         add(tables.T1, "Azon", 40);
         posted(h, 22);
       },
       40},
      {"the contacts opened again from a file with a higher one", [&](HighestNumbers&) {
         WriteRows(Database(), TableRole::Contacts, {{{"Nev", "Új"}, {"Azon", "50"}}});
         tables.OpenContacts(Database(), "Nev");
       }, 50},
      {"an attachment of a higher contact", [&](HighestNumbers&) { add(tables.C1, "Azon", 60); }, 60},
  };
  HighestNumbers highest;
  // Calling Of before each step settles the kept numbers on the set as it was, so only the
  // following of the change is tested. The fresh read must agree.
  for (const auto& [step, act, expected] : steps) {
    highest.Of(tables);
    act(highest);
    EXPECT_EQ(highest.Of(tables), expected) << step;
    EXPECT_EQ(HighestAzonNamed(tables), expected) << step << ", read afresh";
  }

  // The check of the set tells what it read on its way.
  add(tables.T1, "Azon", 70);
  // CheckSet notes each table's highest into this object as it reads, so Of must give the 70 just
  // added.
  HighestNumbers told;
  CheckSet(tables, Database(), files_, &told);
  EXPECT_EQ(told.Of(tables), 70);
}

}  // namespace
}  // namespace qht
