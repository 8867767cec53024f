/*
 * Exercises TQhTable from end to end, mostly by writing small tables into a temporary folder,
 * reopening them from their files and checking records, states, error texts and file bytes. The
 * TableTest fixture builds a five-field table with a separate maker table, saves it and opens the
 * table under test from that file, so each test starts from what a read gives. Because every
 * MakeTable call writes to the same default file, a later call stands in for another writer
 * changing the file an open table reads. Two FileSystemWrapper subclasses are put into a table's
 * Files pointer: one counts the reads and writes of a Refresh, the other fails each write step of
 * a save in turn. FieldDefs or SetTableName must be set before Open, and clones must be closed
 * before their source.
 */
#include "tables/qh_table.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "tables/cp1250.h"
#include "tables/qh_database.h"
#include "tables/read_only_folder.h"
#include "tables/test_folder.h"
#include "tables/value_text.h"

namespace qht {
namespace {

namespace fs = std::filesystem;

// Each test gets its own TestFolder, so the files one test writes never reach another.
class TableTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  // A contacts-like table with the given names, Azon numbered from 1, saved and reopened from its file.
  void MakeTable(TQhTable& t, const std::vector<std::string>& names, const std::string& file = "t.qh") {
    // A separate table builds and saves the records, so the table under test holds only what
    // reading the file gives, with no posted changes pending.
    TQhTable maker;
    maker.FieldDefs = {{"Azon", TFieldType::ftInteger, 0},
                       {"Nev", TFieldType::ftString, 50},
                       {"Irsz", TFieldType::ftString, 8},
                       {"Datum", TFieldType::ftDate, 0},
                       {"Megjegyzes", TFieldType::ftMemo, 0}};
    maker.Open();
    int azon = 1;
    // Only Azon and Nev are given, so the other three fields get the absent-value rule; for
    // {"A","B"} Azon becomes 1 and 2.
    for (const std::string& name : names) maker.AppendRecord({std::to_string(azon++), name});
    // The default name is the same for every call, so a second MakeTable replaces the file an
    // earlier table was opened from.
    maker.SaveToFile(Path(file));
    t.SetTableName(Path(file));
    t.Open();
  }

  // Walks from First to Eof in the current view order, so an index set with SetIndexFieldNames
  // changes the order returned; it leaves the cursor at Eof.
  std::vector<std::string> Names(TQhTable& t) {
    std::vector<std::string> names;
    for (t.First(); !t.Eof(); t.Next()) names.push_back(t.FieldByName("Nev").AsString());
    return names;
  }

  // folder_ is declared before dir_, so it is built first; dir_ is a reference to the path folder_
  // holds and would dangle if the order were swapped.
  TestFolder folder_{"qht_table_test"};
  const fs::path& dir_ = folder_.path();
};

// One record sets a value in every field type and a second sets none, so the reread file shows
// both the stored values and which types read back as null when nothing was set.
TEST_F(TableTest, EveryTypeRoundTripsThroughTheFileWithItsNullRule) {
  TQhTable t;
  t.FieldDefs = {{"Kicsi", TFieldType::ftSmallint, 0},  {"Egesz", TFieldType::ftInteger, 0},
                 {"Jelzo", TFieldType::ftBoolean, 0},   {"Tort", TFieldType::ftFloat, 0},
                 {"Penz", TFieldType::ftCurrency, 0},   {"Nap", TFieldType::ftDate, 0},
                 {"Ido", TFieldType::ftTime, 0},        {"Pont", TFieldType::ftDateTime, 0},
                 {"Szamlalo", TFieldType::ftAutoInc, 0}, {"Rovid", TFieldType::ftString, 8},
                 {"Hosszu", TFieldType::ftString, 60},  {"Adat", TFieldType::ftBlob, 0},
                 {"Memo", TFieldType::ftMemo, 0}};
  t.Open();
  t.Append();  // a record with every field set
  t.FieldByName("Kicsi").SetAsInteger(-12);
  t.FieldByName("Egesz").SetAsInteger(123456789);
  t.FieldByName("Jelzo").SetAsBoolean(true);
  t.FieldByName("Tort").SetAsFloat(3.25);
  t.FieldByName("Penz").SetAsFloat(-0.5);
  t.FieldByName("Nap").SetAsDateTime(*EncodeDate(2026, 12, 15));
  t.FieldByName("Ido").SetAsDateTime(*EncodeTime(13, 45, 30, 250));
  // Pont adds a date and a time; the reread checks one part of each, second 1 and month 2.
  t.FieldByName("Pont").SetAsDateTime(*EncodeDate(1999, 2, 28) + *EncodeTime(8, 0, 1, 0));
  t.FieldByName("Szamlalo").SetAsInteger(99);  // ignored: the engine never numbers AutoInc fields
  t.FieldByName("Rovid").SetAsString("1011");
  t.FieldByName("Hosszu").SetAsString("Kov\xE1" "cs \xC1" "d\xE1m");
  t.FieldByName("Adat").SetAsBytes(std::string("\0\1\2", 3));
  t.FieldByName("Memo").SetAsString("els\xF5\r\nm\xE1sodik");
  t.Post();
  t.Append();  // a record with nothing set
  t.Post();
  // The file is saved and read back by a second table, so every value below has passed through the
  // file format.
  t.SaveToFile(Path("types.qh"));

  TQhTable r;
  r.SetTableName(Path("types.qh"));
  r.Open();
  ASSERT_EQ(r.RecordCount(), 2);
  r.First();
  EXPECT_EQ(r.FieldByName("Kicsi").AsInteger(), -12);
  EXPECT_EQ(r.FieldByName("Egesz").AsInteger(), 123456789);
  EXPECT_TRUE(r.FieldByName("Jelzo").AsBoolean());
  EXPECT_EQ(r.FieldByName("Tort").AsFloat(), 3.25);
  EXPECT_EQ(r.FieldByName("Penz").AsFloat(), -0.5);
  EXPECT_EQ(DecodeDate(r.FieldByName("Nap").AsDateTime()).day, 15);
  EXPECT_EQ(DecodeTime(r.FieldByName("Ido").AsDateTime()).millisecond, 250);
  EXPECT_EQ(DecodeTime(r.FieldByName("Pont").AsDateTime()).second, 1);
  EXPECT_EQ(DecodeDate(r.FieldByName("Pont").AsDateTime()).month, 2);
  // The 99 set above reads back as 0.
  EXPECT_EQ(r.FieldByName("Szamlalo").AsInteger(), 0);
  EXPECT_EQ(r.FieldByName("Rovid").AsString(), "1011");
  EXPECT_EQ(r.FieldByName("Hosszu").AsString(), "Kov\xE1" "cs \xC1" "d\xE1m");
  EXPECT_EQ(r.FieldByName("Adat").AsBytes(), std::string("\0\1\2", 3));
  EXPECT_EQ(r.FieldByName("Memo").AsString(), "els\xF5\r\nm\xE1sodik");

  // The second record had nothing set: numbers, the boolean, the currency and the time field read
  // as zero and not null, while the date, date-time, string, blob and memo fields read as null.
  r.Next();
  const std::vector<std::string> zero_not_null = {"Kicsi", "Egesz", "Jelzo", "Tort", "Penz", "Ido", "Szamlalo"};
  const std::vector<std::string> null_when_absent = {"Nap", "Pont", "Rovid", "Hosszu", "Adat", "Memo"};
  for (const auto& name : zero_not_null) EXPECT_FALSE(r.FieldByName(name).IsNull()) << name;
  for (const auto& name : null_when_absent) EXPECT_TRUE(r.FieldByName(name).IsNull()) << name;
  // A zero that is not null still prints, as "0" for the integer and "False" for the boolean.
  EXPECT_EQ(r.FieldByName("Egesz").AsString(), "0");
  EXPECT_EQ(r.FieldByName("Jelzo").AsString(), "False");
}

TEST_F(TableTest, FieldNamesMatchWithoutRegardToCase) {
  TQhTable t;
  MakeTable(t, {"Kiss Anna"});
  // Comparing addresses shows that both spellings resolve to the same TField object.
  EXPECT_EQ(&t.FieldByName("AZON"), &t.FieldByName("azon"));
  // FindField reports a missing name with nullptr, while FieldByName throws; this table has no
  // component name, so the message has no prefix.
  EXPECT_EQ(t.FindField("nincs"), nullptr);
  try {
    t.FieldByName("nincs");
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_STREQ(e.what(), "Field 'nincs' not found");
  }
}

// Setting a longer string cuts it to the declared size: 9000 characters become the 50 of Nev and
// 12 digits become the 8 of Irsz, so the saved file opens without error.
TEST_F(TableTest, StringValuesAreCutToTheFieldSizeSoTheFileAlwaysReadsBack) {
  TQhTable t("T1");
  MakeTable(t, {"x"});
  t.Edit();
  t.FieldByName("Nev").SetAsString(std::string(9000, 'a'));
  t.FieldByName("Irsz").SetAsString("123456789012");
  t.Post();
  t.SaveToFile(Path("t.qh"));
  TQhTable r;
  r.SetTableName(Path("t.qh"));
  ASSERT_NO_THROW(r.Open());
  EXPECT_EQ(r.FieldByName("Nev").AsString(), std::string(50, 'a'));
  EXPECT_EQ(r.FieldByName("Irsz").AsString(), "12345678");
}

// One record after another is made in the same edit buffer: each value set
// replaces the one before whole, however long either was.
TEST_F(TableTest, EachRecordMadeTakesOnlyItsOwnValues) {
  // An empty names list gives an open table with no records, so every record below comes from the
  // same Append buffer.
  TQhTable t("T1");
  MakeTable(t, {});
  const std::string memo_with_zero("a\0b", 3);
  struct Value {
    std::string nev, irsz, memo;
    bool as_bytes;
  };
  // The rows alternate SetAsString and SetAsBytes: the first overlong values are cut to the field
  // sizes, the second row keeps a zero byte inside the memo through SetAsBytes, and the third
  // shows SetAsString ending the text at its zero byte ("Cs") and cutting "123456789" to eight.
  const Value values[] = {{std::string(60, 'a'), "12345678", std::string(300, 'm'), false},
                          {"Bo", "1", memo_with_zero, true},
                          {std::string("Cs\0rejtett", 10), "123456789", "", false},
                          {"", "", "x", true}};
  // Each value is shorter or longer than the one before it in the same field, for example Irsz
  // goes from "12345678" to "1", so a tail left from an earlier record would show in the expected
  // rows.
  for (const Value& v : values) {
    t.Append();
    const auto set = [&](const char* field, const std::string& value) {
      if (v.as_bytes) {
        t.FieldByName(field).SetAsBytes(value);
      } else {
        t.FieldByName(field).SetAsString(value);
      }
    };
    set("Nev", v.nev);
    set("Irsz", v.irsz);
    set("Megjegyzes", v.memo);
    t.Post();
  }
  t.SaveToFile(Path("t.qh"));
  TQhTable r;
  r.SetTableName(Path("t.qh"));
  ASSERT_NO_THROW(r.Open());
  const std::vector<std::vector<std::string>> expected = {{std::string(50, 'a'), "12345678", std::string(300, 'm')},
                                                          {"Bo", "1", memo_with_zero},
                                                          {"Cs", "12345678", ""},
                                                          {"", "", "x"}};
  std::vector<std::vector<std::string>> read;
  // AsBytes is read rather than AsString, so a zero byte kept in a memo is compared whole.
  for (r.First(); !r.Eof(); r.Next())
    read.push_back({std::string(r.FieldByName("Nev").AsBytes()), std::string(r.FieldByName("Irsz").AsBytes()),
                    std::string(r.FieldByName("Megjegyzes").AsBytes())});
  EXPECT_EQ(read, expected);
}

// A stamp stands for the records: whatever changes one gives another stamp,
// and what leaves them as they are keeps it.
TEST_F(TableTest, TheRecordsStampChangesWithTheRecordsAndOnlyWithThem) {
  // The steps run in order on one table, each starting from the state the one before it left, and
  // each says whether the records stamp must change.
  const struct {
    const char* step;
    std::function<void(TQhTable&)> act;
    bool changes;
  } steps[] = {
      {"opened anew after an open that failed", [&](TQhTable& t) {
         // The failed Open in between is followed by a successful one on the same file, and that
         // reopening alone gives a new stamp.
         const std::string file = t.TableName();
         t.SetTableName(Path("missing.qh"));
         EXPECT_THROW(t.Open(), EDatabaseError);
         t.SetTableName(file);
         t.Open();
       }, true},
      {"moved and ordered", [](TQhTable& t) { t.Last(); t.SetIndexFieldNames("Nev"); t.First(); }, false},
      {"searched", [](TQhTable& t) { t.Locate("Nev", "Bela", 0); }, false},
      {"edit begun and cancelled", [](TQhTable& t) { t.Edit(); t.FieldByName("Irsz").SetAsString("1111"); t.Cancel(); }, false},
      {"saved and refreshed unchanged", [&](TQhTable& t) { t.SaveToFile(t.FilePath()); t.Refresh(); }, false},
      {"a value posted", [](TQhTable& t) { t.Edit(); t.FieldByName("Irsz").SetAsString("2222"); t.Post(); }, true},
      {"a record appended", [](TQhTable& t) { t.AppendRecord({"9", "Denes"}); }, true},
      {"a record deleted", [](TQhTable& t) { t.Last(); t.Delete(); }, true},
      {"the unsaved changes cancelled", [](TQhTable& t) { t.CancelChanges(); }, true},
      {"the file changed and read again", [&](TQhTable& t) {
         // Rewriting the shared file with other records gives Refresh a changed file to read.
         TQhTable other;
         MakeTable(other, {"Anna", "Bela"});
         t.Refresh();
       }, true},
      {"closed and opened", [](TQhTable& t) { t.Close(); t.Open(); }, true},
      {"emptied", [](TQhTable& t) { t.EmptyTable(); }, true},
  };
  TQhTable table;
  MakeTable(table, {"Anna", "Bela", "Cecil"});
  for (const auto& [step, act, changes] : steps) {
    // Stamp returns an optional that is empty only while the table is closed, as the check after
    // the loop shows.
    const std::optional<TQhDataset::RecordsStamp> before = table.Stamp();
    ASSERT_TRUE(before) << step;
    act(table);
    // Comparing the optional stamps covers both a changed value and a missing one.
    EXPECT_EQ(table.Stamp() != before, changes) << step;
  }
  table.Close();
  EXPECT_FALSE(table.Stamp()) << "a closed table has no records to stand for";
}

// Each open error starts with the component name, here "T1: " or "P1: ", and a failed open leaves
// the table inactive.
TEST_F(TableTest, OpeningErrorsCarryTheComponentName) {
  TQhTable missing("T1");
  missing.SetTableName(Path("nincs.qh"));
  try {
    missing.Open();
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(std::string(e.what()), "T1: Error opening file " + Path("nincs.qh"));
  }
  EXPECT_FALSE(missing.Active());

  // A file too short to hold a table fails while its structure is read, and HasStore shows that no
  // record store is kept after the failure.
  std::ofstream(Path("rossz.qh"), std::ios::binary) << "garbage that is too short";
  TQhTable bad("P1");
  bad.SetTableName(Path("rossz.qh"));
  try {
    bad.Open();
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_STREQ(e.what(), "P1: Error opening table: Buffer structure corruption!");
  }
  EXPECT_FALSE(bad.Active());
  EXPECT_FALSE(bad.HasStore());

  TQhTable empty;
  // A table with neither field definitions nor a file name cannot open.
  EXPECT_THROW(empty.Open(), EDatabaseError);  // no field definitions
  TQhTable clone;
  TQhTable source;
  // A clone of a source that was never opened fails with a message that has no component prefix.
  clone.SetCloneDS(&source);
  try {
    clone.Open();
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_STREQ(e.what(), "Cloned table is not active!");
  }
  TQhTable stream;
  // Stream load mode with nothing set to read from also refuses to open.
  stream.SetLoadMode(TQhLoadMode::lmStream);
  EXPECT_THROW(stream.Open(), EDatabaseError);
}

// A file whose last record is cut short fails a strict open, while PartialOpen gives the same
// message to OnLoadWarning and keeps the records read before the cut.
TEST_F(TableTest, PartialOpenHandsTheWarningToTheCallerAndKeepsTheRecords) {
  TQhTable maker;
  MakeTable(maker, {"Egy", "Kett\xF5", "H\xE1rom"});
  std::string bytes = ReadAll(Path("t.qh"));
  // Dropping three bytes damages only the third record, so a partial open keeps two.
  bytes.resize(bytes.size() - 3);  // the last record is cut short
  std::ofstream(Path("cut.qh"), std::ios::binary) << bytes;

  TQhTable strict("T1");
  strict.SetTableName(Path("cut.qh"));
  try {
    strict.Open();
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_STREQ(e.what(), "T1: Error opening table: Unexpected end of buffer");
  }

  TQhTable partial("T1");
  partial.PartialOpen = true;
  std::string warning;
  partial.OnLoadWarning = [&](TQhTable&, const std::string& w) { warning = w; };
  partial.SetTableName(Path("cut.qh"));
  partial.Open();
  EXPECT_EQ(warning, "Unexpected end of buffer");
  EXPECT_EQ(partial.RecordCount(), 2);
}

// ChangeCount counts every posted edit, insert and delete: after an edit, an append and the delete
// of that appended record it stands at 3, and CancelChanges puts it back to 0.
TEST_F(TableTest, EditingCycleFollowsTheStatusTable) {
  TQhTable t;
  MakeTable(t, {"A", "B", "C"});
  const auto status = [&] { return t.UpdateStatus(); };
  int notices = 0;
  // OnNeedToSaveChange fires once for the first posted change; only one more notice follows across
  // the append, the delete and CancelChanges.
  t.OnNeedToSaveChange = [&](TQhDataset&) { ++notices; };

  t.First();
  EXPECT_EQ(status(), TUpdateStatus::usUnmodified);
  t.Edit();
  t.FieldByName("Nev").SetAsString("A2");
  t.Post();
  EXPECT_EQ(status(), TUpdateStatus::usModified);
  EXPECT_EQ(t.ChangeCount(), 1);
  EXPECT_EQ(notices, 1);

  t.Append();
  t.FieldByName("Nev").SetAsString("D");
  t.Post();
  EXPECT_EQ(status(), TUpdateStatus::usInserted);
  EXPECT_EQ(t.RecNo(), 4);  // a posted new record is last and current
  EXPECT_EQ(t.ChangeCount(), 2);

  // Deleting a record that was inserted and not yet committed removes it from the records but
  // still counts as a change.
  t.Delete();  // the inserted record is discarded
  EXPECT_EQ(t.RecordCount(), 3);
  EXPECT_EQ(t.ChangeCount(), 3);

  t.CancelChanges();
  EXPECT_EQ(t.ChangeCount(), 0);
  EXPECT_EQ(notices, 2);
  EXPECT_EQ(Names(t), (std::vector<std::string>{"A", "B", "C"}));

  t.First();
  t.Delete();
  // CommitChanges keeps the deletion and clears the pending state, so the current record reads as
  // unmodified.
  t.CommitChanges();
  EXPECT_EQ(Names(t), (std::vector<std::string>{"B", "C"}));
  EXPECT_EQ(status(), TUpdateStatus::usUnmodified);
}

// A second edit that is cancelled brings back the value from the file, not the value posted by the
// first edit, and ChangeCount falls from 2 to 1.
TEST_F(TableTest, EditPostEditCancelReturnsToTheLoadedValues) {
  TQhTable t;
  MakeTable(t, {"Eredeti"});
  t.Edit();
  t.FieldByName("Nev").SetAsString("Elso");
  t.Post();
  t.Edit();
  t.FieldByName("Nev").SetAsString("Masodik");
  t.Cancel();
  EXPECT_EQ(t.FieldByName("Nev").AsString(), "Eredeti");
  EXPECT_EQ(t.UpdateStatus(), TUpdateStatus::usUnmodified);
  EXPECT_EQ(t.ChangeCount(), 1);  // two edits less one cancel
}

// Cancelling an Insert removes the unposted record and counts no change.
TEST_F(TableTest, InsertThenCancelLeavesNothing) {
  TQhTable t;
  MakeTable(t, {"A"});
  t.Insert();
  t.FieldByName("Nev").SetAsString("B");
  t.Cancel();
  EXPECT_EQ(t.RecordCount(), 1);
  EXPECT_EQ(t.ChangeCount(), 0);
}

// The view of a table just read is a copy of its records; once a record
// added since is cancelled, the view is made of the live ones alone.
TEST_F(TableTest, CancelledNewRecordsLeaveTheViewWithTheLoadedOnes) {
  TQhTable t;
  MakeTable(t, {"B", "A"});
  t.Append();
  t.FieldByName("Nev").SetAsString("C");
  t.Post();
  // CancelChanges removes the appended record "C", and sorting by Nev afterwards shows that the
  // view has no trace of it.
  t.CancelChanges();
  EXPECT_EQ(Names(t), (std::vector<std::string>{"B", "A"}));
  t.SetIndexFieldNames("Nev");
  EXPECT_EQ(Names(t), (std::vector<std::string>{"A", "B"}));
}

// Deleting a record moves the cursor to the record after it; deleting the last record moves it to
// the new last one.
TEST_F(TableTest, DeleteMakesTheFollowingRecordCurrent) {
  TQhTable t;
  MakeTable(t, {"A", "B", "C", "D"});
  t.First();
  t.Next();
  t.Delete();
  EXPECT_EQ(t.FieldByName("Nev").AsString(), "C");
  t.Next();
  // After a delete the cursor is already on the next record, so an extra Next moves past it.
  EXPECT_EQ(t.FieldByName("Nev").AsString(), "D");  // Delete then Next skips one
  t.Delete();
  EXPECT_EQ(t.FieldByName("Nev").AsString(), "C");  // the new last record
  t.SaveToFile(Path("t.qh"));
  TQhTable r;
  r.SetTableName(Path("t.qh"));
  r.Open();
  EXPECT_EQ(Names(r), (std::vector<std::string>{"A", "C"}));
}

// Azon is edited while walking in Nev order; because Nev stays the same, no record moves within
// the walk, and the three visits show that no record is visited twice or skipped.
TEST_F(TableTest, EditingInAWalkVisitsEveryRecordOnce) {
  TQhTable t;
  MakeTable(t, {"C", "A", "B"});
  t.SetIndexFieldNames("Nev");
  int visits = 0;
  for (t.First(); !t.Eof(); t.Next()) {
    t.Edit();
    t.FieldByName("Azon").SetAsInteger(100 + visits++);
    t.Post();
  }
  EXPECT_EQ(visits, 3);
}

// The message lambda returns the text of an EDatabaseError, or an empty string when the action
// does not throw.
TEST_F(TableTest, ReadOnlyAndStateErrors) {
  TQhTable t("T1");
  MakeTable(t, {"A"});
  const auto message = [](auto action) {
    try {
      action();
    } catch (const EDatabaseError& e) {
      return std::string(e.what());
    }
    return std::string();
  };
  // Setting a field while browsing fails before any read-only check applies.
  EXPECT_EQ(message([&] { t.FieldByName("Nev").SetAsString("x"); }), "T1: Table is not in edit or insert mode");
  // A field's ReadOnly flag does not stop Edit; it is checked only when the value is set.
  t.FieldByName("Nev").ReadOnly = true;
  t.Edit();
  EXPECT_EQ(message([&] { t.FieldByName("Nev").SetAsString("x"); }), "T1: Field 'Nev' is read only!");
  t.Cancel();
  t.FieldByName("Nev").ReadOnly = false;
  // With the whole table read-only, Edit, Append and Delete each fail with their own message.
  t.SetReadOnly(true);
  EXPECT_EQ(message([&] { t.Edit(); }), "T1: Read-only record cannot be changed");
  EXPECT_EQ(message([&] { t.Append(); }), "T1: You have read only access, you can not add records!");
  EXPECT_EQ(message([&] { t.Delete(); }), "T1: Read-only record cannot be deleted");
  t.SetReadOnly(false);
  t.Edit();
  // Text set on an integer field is parsed at once, so invalid text fails at the set and not at
  // Post.
  EXPECT_EQ(message([&] { t.FieldByName("Azon").SetAsString("abc"); }), "T1: 'abc' is not a valid integer value");
}

// Close keeps the record store, so SaveToFile still writes the posted change; a table that was
// never opened has no store and writes no file.
TEST_F(TableTest, ClosedTableStillSavesItsRecordsIncludingPostedChanges) {
  TQhTable t;
  MakeTable(t, {"A", "B"});
  t.Edit();
  t.FieldByName("Nev").SetAsString("A2");
  t.Post();
  t.Close();
  t.SaveToFile(Path("uj.qh"));
  TQhTable r;
  r.SetTableName(Path("uj.qh"));
  r.Open();
  EXPECT_EQ(Names(r), (std::vector<std::string>{"A2", "B"}));

  TQhTable never_opened;
  never_opened.SaveToFile(Path("semmi.qh"));
  EXPECT_FALSE(fs::exists(Path("semmi.qh")));
}

// EmptyTable removes records but not definitions, so the saved file reopens with all five fields
// from MakeTable.
TEST_F(TableTest, EmptyTableKeepsTheFields) {
  TQhTable t;
  MakeTable(t, {"A", "B"});
  t.EmptyTable();
  EXPECT_EQ(t.RecordCount(), 0);
  EXPECT_TRUE(t.FieldByName("Nev").IsNull());
  t.SaveToFile(Path("ures.qh"));
  TQhTable r;
  r.SetTableName(Path("ures.qh"));
  r.Open();
  EXPECT_EQ(r.RecordCount(), 0);
  EXPECT_EQ(r.FieldCount(), 5);
}

// HoldsEmptyFile compares the store with the table's own file: it needs both no records and no
// difference from that file.
TEST_F(TableTest, HoldsAnEmptyFileOnlyWhileItsFileHasNoRecordAndIsAsItWasRead) {
  TQhTable t;
  MakeTable(t, {});
  EXPECT_TRUE(t.HoldsEmptyFile());
  t.AppendRecord({"1", "A"});
  EXPECT_FALSE(t.HoldsEmptyFile());  // not yet written
  t.SaveToFile(t.FilePath());
  EXPECT_FALSE(t.HoldsEmptyFile());
  t.EmptyTable();
  // The store is empty now, but the file still holds the record saved above until the next save.
  EXPECT_FALSE(t.HoldsEmptyFile());  // the file still holds the record
  t.SaveToFile(t.FilePath());
  EXPECT_TRUE(t.HoldsEmptyFile());
  // Saving to another path leaves the table's own file, and with it the result, as they were.
  t.SaveToFile(Path("masik.qh"));
  EXPECT_TRUE(t.HoldsEmptyFile());  // a copy elsewhere leaves its own file as it is

  TQhTable writer;
  // Another table rewrites the file with a record, so the flag turns false with no call on t.
  MakeTable(writer, {"B"}, "t.qh");  // another writer puts a record into the file
  EXPECT_FALSE(t.HoldsEmptyFile());

  TQhTable closed;
  // A table that was never opened holds no file, so the answer is false.
  EXPECT_FALSE(closed.HoldsEmptyFile());
}

// Refresh posts the edit in progress and writes it to the file before reading, so both t and a
// fresh reader see "C2".
TEST_F(TableTest, RefreshWritesPendingChangesAndReturnsByUniqueFields) {
  TQhTable t;
  MakeTable(t, {"A", "B", "C"});
  t.Last();
  t.Edit();
  t.FieldByName("Nev").SetAsString("C2");
  // Without UniqueFieldNames Refresh cannot find the old record again and goes to the first one.
  t.Refresh();  // no unique fields: the first record
  EXPECT_EQ(t.FieldByName("Nev").AsString(), "A");
  EXPECT_EQ(Names(t), (std::vector<std::string>{"A", "B", "C2"}));
  TQhTable r;
  r.SetTableName(Path("t.qh"));
  r.Open();
  EXPECT_EQ(Names(r), (std::vector<std::string>{"A", "B", "C2"}));

  // With Azon named as unique, Refresh goes back to the record with the same Azon, here the last
  // one.
  t.UniqueFieldNames = "Azon";
  t.Last();
  t.Refresh();
  EXPECT_EQ(t.FieldByName("Nev").AsString(), "C2");
}

// Counts the files a table opens for reading and the files it writes.
class CountingFileSystem : public FileSystemWrapper {
 public:
  // Every call is passed on to the default file system; only the number of sequential opens and
  // exclusive file creations is recorded.
  CountingFileSystem() : FileSystemWrapper(*FileSystem::Default()) {}
  int reads = 0;
  int writes = 0;

  FsStatus OpenSequential(const std::string& path, std::uint64_t* size,
                          std::unique_ptr<SequentialFile>* file) override {
    ++reads;
    return FileSystemWrapper::OpenSequential(path, size, file);
  }
  FsStatus NewExclusiveFile(const std::string& path, const std::string& like,
                            std::unique_ptr<WritableFile>* file) override {
    ++writes;
    return FileSystemWrapper::NewExclusiveFile(path, like, file);
  }
};

// A refresh writes only changes the file lacks, and reads the file only when
// it may hold what the store does not.
TEST_F(TableTest, ARefreshWritesAndReadsOnlyWhatTheStoreAndTheFileDoNotShare) {
  const auto post_c = [](TQhTable& t) {
    t.Append();
    t.FieldByName("Nev").SetAsString("C");
    t.Post();
  };
  struct Case {
    const char* what;
    std::function<void(TQhTable&)> before;
    int writes;
    int reads;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"nothing changed since the open", [](TQhTable&) {}, 0, 0, {"A", "B"}},
      {"a change saved",
       [&](TQhTable& t) {
         t.Append();
         t.FieldByName("Nev").SetAsString("C");
         t.PostAndSave(Path("t.qh"));
       },
       0, 0, {"A", "B", "C"}},
      {"a record deleted and saved", [&](TQhTable& t) { t.DeleteAndSave(Path("t.qh")); }, 0, 0, {"B"}},
      {"a change posted only", post_c, 1, 0, {"A", "B", "C"}},
      {"a change saved to another file",
       [&](TQhTable& t) {
         post_c(t);
         t.SaveToFile(Path("masik.qh"));
       },
       1, 0, {"A", "B", "C"}},
      {"the file written by another table", [&](TQhTable&) { TQhTable other; MakeTable(other, {"X"}); }, 0, 1,
       {"X"}},
  };
  for (const Case& c : cases) {
    TQhTable t;
    MakeTable(t, {"A", "B"});
    c.before(t);
    // The counter is put in after the case's setup, so only the operations of Refresh are counted.
    CountingFileSystem counting;
    t.Files = &counting;
    t.Refresh();
    EXPECT_EQ(counting.writes, c.writes) << c.what;
    EXPECT_EQ(counting.reads, c.reads) << c.what;
    EXPECT_EQ(Names(t), c.names) << c.what;
    TQhTable file;
    file.SetTableName(Path("t.qh"));
    file.Open();
    EXPECT_EQ(Names(file), c.names) << c.what;
  }
}

// Not read again, the records are left as a read would give them: a change
// saved before the refresh is what a later cancel returns to.
TEST_F(TableTest, ARefreshWithoutAReadLeavesTheRecordsAsAReadWould) {
  TQhTable t;
  MakeTable(t, {"A", "B"});
  t.Edit();
  t.FieldByName("Nev").SetAsString("A2");
  t.PostAndSave(Path("t.qh"));
  t.Refresh();
  EXPECT_EQ(t.UpdateStatus(), TUpdateStatus::usUnmodified);
  t.Edit();
  t.FieldByName("Nev").SetAsString("A3");
  t.Cancel();
  EXPECT_EQ(Names(t), (std::vector<std::string>{"A2", "B"}));
  t.CancelChanges();
  EXPECT_EQ(Names(t), (std::vector<std::string>{"A2", "B"}));
}

// With savAutoBackup, saving over an existing file first keeps its old bytes in a file with the
// ".~d" extension next to it.
TEST_F(TableTest, AutoBackupKeepsThePreviousFile) {
  TQhTable t;
  MakeTable(t, {"A"});
  const std::string before = ReadAll(Path("t.qh"));
  t.SaveOptions = savAutoBackup;
  t.Append();
  t.FieldByName("Nev").SetAsString("B");
  t.Post();
  t.SaveToFile(Path("t.qh"));
  EXPECT_EQ(ReadAll(Path("t.~d")), before);
}

// The save while sorted by Nev and the same save with savSlowMode must give identical bytes;
// savSortOnIndex then writes the records in Nev order, so a reader without an index sees them
// sorted.
TEST_F(TableTest, SlowModeAndSortOnIndexWriteTheSameBytesAsAFastSortedSave) {
  TQhTable t;
  MakeTable(t, {"Cecil", "Aladar", "Bela"});
  t.SetIndexFieldNames("Nev");
  t.SaveToFile(Path("fast.qh"));
  t.SaveOptions = savSlowMode;
  t.SaveToFile(Path("slow.qh"));
  EXPECT_EQ(ReadAll(Path("fast.qh")), ReadAll(Path("slow.qh")));

  t.SaveOptions = savSortOnIndex;
  t.SaveToFile(Path("sorted.qh"));
  TQhTable r;
  r.SetTableName(Path("sorted.qh"));
  r.Open();
  EXPECT_EQ(Names(r), (std::vector<std::string>{"Aladar", "Bela", "Cecil"}));
}

// Fails the k-th write operation of a save; counts them when k is 0.
class FailingFileSystem : public FileSystemWrapper {
 public:
  explicit FailingFileSystem(int fail_at) : FileSystemWrapper(*FileSystem::Default()), fail_at_(fail_at) {}
  int operations = 0;

  FsStatus NewExclusiveFile(const std::string& path, const std::string& like,
                            std::unique_ptr<WritableFile>* file) override {
    if (Fails()) return {"injected failure"};
    std::unique_ptr<WritableFile> inner;
    FsStatus status = FileSystemWrapper::NewExclusiveFile(path, like, &inner);
    if (status.ok()) *file = std::make_unique<File>(this, std::move(inner));
    return status;
  }
  FsStatus RenameFile(const std::string& from, const std::string& to) override {
    return Fails() ? FsStatus{"injected failure"} : FileSystemWrapper::RenameFile(from, to);
  }

 private:
  class File : public WritableFile {
   public:
    File(FailingFileSystem* fs, std::unique_ptr<WritableFile> inner) : fs_(fs), inner_(std::move(inner)) {}
    FsStatus Append(std::string_view data) override {
      if (!fs_->Fails()) return inner_->Append(data);
      // The failing Append writes half its data before reporting the error, leaving a torn partial
      // file that the save must never put in place of the old one.
      inner_->Append(data.substr(0, data.size() / 2));  // a torn write
      return {"injected failure"};
    }
    FsStatus WriteAt(std::uint64_t offset, std::string_view data) override {
      return fs_->Fails() ? FsStatus{"injected failure"} : inner_->WriteAt(offset, data);
    }
    FsStatus Sync() override { return fs_->Fails() ? FsStatus{"injected failure"} : inner_->Sync(); }
    FsStatus Close() override { return fs_->Fails() ? FsStatus{"injected failure"} : inner_->Close(); }

   private:
    FailingFileSystem* fs_;
    std::unique_ptr<WritableFile> inner_;
  };

  // The counter is increased before the comparison, so the first operation is 1 and a fail_at_ of
  // 0 never matches, which makes that object a counter only.
  bool Fails() { return ++operations == fail_at_; }

  int fail_at_;
};

// Both the default mode and savSlowMode are checked: a first save to count.qh counts the write
// operations, then the save onto t.qh is made to fail at each of them in turn.
TEST_F(TableTest, AFailedSaveAtAnyStepLeavesTheOldFileWhole) {
  for (const unsigned options : {0u, static_cast<unsigned>(savSlowMode)}) {
    TQhTable t("T1");
    MakeTable(t, {"A", "B"});
    const std::string before = ReadAll(Path("t.qh"));
    t.Append();
    t.FieldByName("Nev").SetAsString("C");
    t.Post();
    t.SaveOptions = options;

    FailingFileSystem counter(0);
    t.Files = &counter;
    t.SaveToFile(Path("count.qh"));
    // More than three operations show that creation, writing and replacing each take separate
    // steps to fail.
    ASSERT_GT(counter.operations, 3);

    for (int k = 1; k <= counter.operations; ++k) {
      FailingFileSystem failing(k);
      t.Files = &failing;
      try {
        t.SaveToFile(Path("t.qh"));
        ADD_FAILURE() << "step " << k << " did not fail";
      } catch (const EDatabaseError& e) {
        const std::string path = Path("t.qh");
        // The regex accepts any lower-case verb, because the step that fails (create, write, sync,
        // close or rename) names itself in the inner message.
        EXPECT_THAT(e.what(),
                    ::testing::MatchesRegex("T1: Cannot save file " + path + ": Cannot [a-z]+ file " + path +
                                            ": injected failure"));
      }
      EXPECT_EQ(ReadAll(Path("t.qh")), before) << "step " << k;
      // After every failure the folder holds only the two named files, so no temporary or partial
      // file is left behind.
      EXPECT_EQ(FilesIn(dir_), (std::vector<std::string>{"count.qh", "t.qh"})) << "step " << k;
    }
    t.Files = FileSystem::Default();
    t.SaveToFile(Path("t.qh"));
    // With the default file system back, the same records write the same bytes as the counting
    // save did.
    EXPECT_EQ(ReadAll(Path("t.qh")), ReadAll(Path("count.qh")));
    EXPECT_EQ(t.RecordCount(), 3);  // the records in memory are untouched by the failures
  }
}

// When the file cannot be created, PostAndSave and DeleteAndSave change nothing in memory: the
// table keeps its state and its typed value, and the store keeps the file's records.
TEST_F(TableTest, AChangeWhoseFileCannotBeWrittenIsNotMadeInMemory) {
  struct Case {
    const char* what;
    std::function<void(TQhTable&)> begin;  // the change, up to its write
    std::function<void(TQhTable&, const std::string&)> write;
    TDataSetState state_after_failure;
    std::vector<std::string> names_after_success;
  };
  const auto post = [](TQhTable& t, const std::string& file) { t.PostAndSave(file); };
  const auto remove = [](TQhTable& t, const std::string& file) { t.DeleteAndSave(file); };
  const Case cases[] = {
      {"edit", [](TQhTable& t) { t.First(); t.Edit(); t.FieldByName("Nev").SetAsString("A2"); }, post,
       TDataSetState::dsEdit, {"A2", "B"}},
      {"insert", [](TQhTable& t) { t.Append(); t.FieldByName("Nev").SetAsString("C"); }, post,
       TDataSetState::dsInsert, {"A", "B", "C"}},
      {"delete", [](TQhTable& t) { t.First(); }, remove, TDataSetState::dsBrowse, {"B"}},
  };
  for (const Case& c : cases) {
    TQhTable t("T1");
    MakeTable(t, {"A", "B"});
    const std::string before = ReadAll(Path("t.qh"));
    c.begin(t);
    const std::string typed = t.FieldByName("Nev").AsString();
    // ReadOnlyFolder makes the file creation fail with "Permission denied".
    ReadOnlyFolder read_only;
    t.Files = &read_only;
    try {
      c.write(t, Path("t.qh"));
      ADD_FAILURE() << c.what << " did not fail";
    } catch (const EDatabaseError& e) {
      EXPECT_EQ(std::string(e.what()),
                "T1: Cannot save file " + Path("t.qh") + ": Cannot create file " + Path("t.qh") + ": Permission denied")
          << c.what;
    }
    EXPECT_EQ(ReadAll(Path("t.qh")), before) << c.what;
    EXPECT_EQ(t.State(), c.state_after_failure) << c.what;
    EXPECT_EQ(t.FieldByName("Nev").AsString(), typed) << c.what << ": the typed value stays";
    EXPECT_EQ(t.RecordCount(), 2) << c.what;
    // Row 0, column 1 is Nev of the first stored record, which still holds the file's "A" even
    // after the edit case typed "A2".
    EXPECT_EQ(t.ValueAt(0, 1), "A") << c.what << ": the record stored is the one in the file";

    t.Files = FileSystem::Default();
    // Because the state and typed value were kept, the same call can be repeated once writing
    // works again.
    c.write(t, Path("t.qh"));
    EXPECT_EQ(Names(t), c.names_after_success) << c.what;
    TQhTable r;
    r.SetTableName(Path("t.qh"));
    r.Open();
    EXPECT_EQ(Names(r), c.names_after_success) << c.what;
  }
}

// With savSortOnIndex, PostAndSave writes the live records in index order and reorders the records
// in memory to match; a save after Close keeps the same order.
TEST_F(TableTest, SortOnIndexWritesTheLiveRecordsInOrderAlsoAfterAClose) {
  TQhTable t;
  MakeTable(t, {"B", "X", "A"});
  // The lower-case index name matches Nev because field names ignore case.
  t.SetIndexFieldNames("nev");
  t.SaveOptions = savSortOnIndex;
  ASSERT_TRUE(t.Locate("Nev", "X", 0));
  t.Delete();
  t.Append();
  t.FieldByName("Nev").SetAsString("C");
  t.PostAndSave(Path("sorted.qh"));
  // Clearing the index shows the order of the records themselves, which the sorted save
  // rearranged.
  t.SetIndexFieldNames("");
  EXPECT_EQ(Names(t), (std::vector<std::string>{"A", "B", "C"})) << "the records themselves take the file's order";
  t.SetIndexFieldNames("Nev");
  t.Close();
  t.SaveToFile(Path("closed.qh"));
  for (const char* file : {"sorted.qh", "closed.qh"}) {
    TQhTable r;
    r.SetTableName(Path(file));
    r.Open();
    EXPECT_EQ(Names(r), (std::vector<std::string>{"A", "B", "C"})) << file;
  }
}

// An index or range naming a field that does not exist makes Open fail after the file is read, and
// the table then keeps no store, so a later save writes no file.
TEST_F(TableTest, AFailedOpenLeavesTheTableClosedWithoutAStore) {
  TQhTable maker;
  MakeTable(maker, {"A"});
  const std::vector<std::pair<const char*, std::function<void(TQhTable&)>>> bad_names = {
      {"index", [](TQhTable& t) { t.SetIndexFieldNames("Nincs"); }},
      {"range", [](TQhTable& t) { t.SetRangeFieldNames("Nincs"); }},
  };
  for (const auto& [what, name_badly] : bad_names) {
    TQhTable t;
    t.SetTableName(Path("t.qh"));
    name_badly(t);
    EXPECT_THROW(t.Open(), EDatabaseError) << what;
    EXPECT_FALSE(t.Active()) << what;
    EXPECT_FALSE(t.HasStore()) << what;
    t.SaveToFile(Path("semmi.qh"));
    EXPECT_FALSE(fs::exists(Path("semmi.qh"))) << what;
  }
}

// Refreshing the source after another writer changed the file reloads the shared records, and the
// clone leaves its edit and shows the three new records.
TEST_F(TableTest, AReloadOfTheSourceReachesItsClones) {
  TQhTable source;
  MakeTable(source, {"A", "B"});
  TQhTable clone;
  clone.SetCloneDS(&source);
  clone.Open();
  clone.Edit();
  clone.FieldByName("Nev").SetAsString("valtozik");
  TQhTable other;
  MakeTable(other, {"A", "B", "C"});
  source.Refresh();
  EXPECT_EQ(clone.State(), TDataSetState::dsBrowse) << "the clone's edit of the old records is dropped";
  EXPECT_EQ(Names(clone), (std::vector<std::string>{"A", "B", "C"}));
}

// The file image is written by hand so that the stored Nev text has ten characters, while the
// reads expect five: every read path, Locate included, sees the cut value.
TEST_F(TableTest, AStoredTextLongerThanItsFieldIsReadCutToTheFieldSize) {
  std::string image = ImageHead("XXX.Nev s5\x12\x14", 1, "");
  image += std::string("\x04\x0A\x00\x00\x00", 5) + "abcdefghij";
  FinishImageHead(image.data(), 1, static_cast<std::uint32_t>(image.size()));
  std::ofstream(Path("hosszu.qh"), std::ios::binary) << image;
  TQhTable t;
  t.SetTableName(Path("hosszu.qh"));
  t.Open();
  EXPECT_EQ(t.FieldByName("Nev").AsString(), "abcde");
  EXPECT_EQ(t.FieldByName("Nev").AsBytes(), "abcde");
  EXPECT_EQ(t.TextAt(0, 0), "abcde");
  EXPECT_TRUE(t.Locate("Nev", "abcde", 0));
  EXPECT_TRUE(t.Locate("Nev", "ABCDE", loCaseInsensitive));
  t.Edit();
  EXPECT_EQ(t.FieldByName("Nev").AsString(), "abcde");
  t.Cancel();
  t.SaveToFile(Path("hosszu.qh"));
  // The store keeps the file's full bytes, so saving without a change writes the original image
  // back byte for byte.
  EXPECT_EQ(ReadAll(Path("hosszu.qh")), image) << "what the file stored is written back unchanged";
}

// The clone reads the source's store, and the source refuses to close while a clone is still open;
// the message carries the source's name.
TEST_F(TableTest, CloneSharesTheStoreAndTheSourceWaitsForIt) {
  TQhTable source("Forras");
  MakeTable(source, {"A", "B"});
  TQhTable clone;
  clone.SetCloneDS(&source);
  clone.Open();
  EXPECT_EQ(clone.RecordCount(), 2);
  try {
    source.Close();
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_STREQ(e.what(), "Forras: Cloned tables are not closed before source dataset is closed!");
  }
  clone.Close();
  EXPECT_NO_THROW(source.Close());
}

// A case-insensitive partial-key Locate must follow posts, a cancel, an append and a delete in the
// indexed view.
TEST_F(TableTest, QuickSearchSeesEveryChangeOfTheView) {
  TQhTable t;
  MakeTable(t, {"Kov\xE1" "cs Anna", "Nagy P\xE9ter", "Szab\xF3 Ilona"});
  t.SetIndexFieldNames("Nev");
  const unsigned quick = loCaseInsensitive | loPartialKey;
  ASSERT_TRUE(t.Locate("Nev", "kov", quick));
  t.Edit();
  t.FieldByName("Nev").SetAsString("Zeta Anna");
  t.Post();
  EXPECT_FALSE(t.Locate("Nev", "kov", quick));
  ASSERT_TRUE(t.Locate("Nev", "zet", quick));
  t.Edit();
  t.FieldByName("Nev").SetAsString("Kiss Anna");
  // Cancel drops "Kiss Anna", so the record keeps the posted "Zeta Anna" and a search for "kis"
  // finds nothing.
  t.Cancel();  // back to the posted value
  EXPECT_FALSE(t.Locate("Nev", "kis", quick));
  t.Append();
  t.FieldByName("Nev").SetAsString("Kiss \xC1" "d\xE1m");
  t.Post();
  ASSERT_TRUE(t.Locate("Nev", "kiss \xE1", quick));
  // The posted record is fourth in the view, after the three loaded ones, as with a posted Append
  // elsewhere.
  EXPECT_EQ(t.RecNo(), 4);
  t.Delete();
  EXPECT_FALSE(t.Locate("Nev", "kiss", quick));
  ASSERT_TRUE(t.Locate("Nev", "sza", quick));
  EXPECT_EQ(t.FieldByName("Nev").AsString(), "Szab\xF3 Ilona");
}

// A bookmark finds its record while it is in the view; once the record is deleted, GotoBookmark
// leaves the cursor where it was, on the last record.
TEST_F(TableTest, BookmarksReturnToTheRecord) {
  TQhTable t;
  MakeTable(t, {"A", "B", "C"});
  t.First();
  t.Next();
  const TBookmark mark = t.GetBookmark();
  t.Last();
  t.GotoBookmark(mark);
  EXPECT_EQ(t.FieldByName("Nev").AsString(), "B");
  t.Delete();
  t.Last();
  t.GotoBookmark(mark);  // no longer in the view: the position stays
  EXPECT_EQ(t.FieldByName("Nev").AsString(), "C");
}

// DisableControls holds back observer calls for the moves that follow, and EnableControls sends
// one kDataSetChange for all of them; after RemoveObserver no call reaches the removed callback.
TEST_F(TableTest, ObserversHearChangesAndDisabledControlsHearOneNoticeAtTheEnd) {
  TQhTable t;
  MakeTable(t, {"A", "B"});
  std::vector<DataEvent> events;
  const int id = t.AddObserver([&](DataEvent e, TField*) { events.push_back(e); });
  t.Next();
  EXPECT_EQ(events.back(), DataEvent::kRecordChange);
  events.clear();
  t.DisableControls();
  t.First();
  t.Next();
  EXPECT_TRUE(events.empty());
  t.EnableControls();
  EXPECT_EQ(events, std::vector<DataEvent>{DataEvent::kDataSetChange});
  t.RemoveObserver(id);
  t.First();
  EXPECT_EQ(events.size(), 1u);
}

// SetDatabasePath adds a trailing slash, and the bare name given to SetTableName is opened inside
// that folder; the database lists a table as open from Open to Close and as changed only while an
// edit is in progress.
TEST_F(TableTest, DatabaseFolderNamesTheFileAndKeepsTheLists) {
  TQhDatabase db;
  db.SetDatabasePath(dir_.string());
  EXPECT_EQ(db.DatabasePath().back(), '/');
  TQhTable maker;
  MakeTable(maker, {"A"}, "adat.qh");
  TQhTable t;
  t.SetTableName("adat.qh");
  t.SetDatabase(&db);
  t.Open();
  EXPECT_EQ(db.OpenTables(), std::vector<TQhTable*>{&t});
  t.Edit();
  EXPECT_EQ(db.ChangedTables(), std::vector<TQhTable*>{&t});
  t.Cancel();
  EXPECT_TRUE(db.ChangedTables().empty());
  t.Close();
  EXPECT_TRUE(db.OpenTables().empty());
}

}  // namespace
}  // namespace qht
