// Ranges of a table and the master/detail link that drives them.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "tables/test_tables.h"

namespace qht {
namespace {

using testing::Column;
using testing::OpenWith;
using testing::Row;

// Each row has Azon i and Nev "nev" followed by i, for i = 1..count.
std::vector<Row> NumberedRows(int count) {
  std::vector<Row> rows;
  for (int i = 1; i <= count; ++i) rows.push_back({std::to_string(i), "nev" + std::to_string(i)});
  return rows;
}

// Column returns texts, so expected integers are turned into strings to compare with it.
std::vector<std::string> Numbers(std::initializer_list<int> values) {
  std::vector<std::string> texts;
  for (int v : values) texts.push_back(std::to_string(v));
  return texts;
}

const std::vector<FieldDefinition> kFields = {{"Azon", TFieldType::ftInteger, 0}, {"Nev", TFieldType::ftString, 40}};

TEST(TableRangeTest, BothEndsAreInclusiveOverTheFieldsInUse) {
  struct Case {
    const char* low;
    const char* high;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"3\t", "5\t", Numbers({3, 4, 5})},
      {"5\t", "5\t", Numbers({5})},
      {"6\t", "5\t", {}},
      {"8\t", "", Numbers({8, 9, 10})},  // a key without values bounds nothing
      {"", "", Numbers({1, 2, 3, 4, 5, 6, 7, 8, 9, 10})},
      {"x\t", "2\t", Numbers({1, 2})},  // a key text that is not a number is 0
  };
  // Each case gets a fresh table, so no range carries over from one case to the next. Last moves
  // off the first record before the range is set.
  for (const Case& c : cases) {
    TQhTable t;
    OpenWith(t, kFields, NumberedRows(10));
    t.SetRangeFieldNames("Azon");
    t.Last();
    t.SetRange(c.low, c.high);
    // RangeApplied is true even when the keys hold no values and every record passes.
    EXPECT_TRUE(t.RangeApplied());
    EXPECT_EQ(Column(t, "Azon"), c.expected) << c.low << " .. " << c.high;
  }
}

// The index on Azon fixes the order. SetRange moves from 10 to 3, Next goes to 4, and the cancel
// keeps 4 while showing all 10 records.
TEST(TableRangeTest, ApplyingMovesToTheFirstRecordAndCancellingKeepsTheCurrentOne) {
  TQhTable t;
  OpenWith(t, kFields, NumberedRows(10));
  t.SetIndexFieldNames("Azon");
  t.SetRangeFieldNames("Azon");
  t.Last();
  t.SetRange("3\t", "6\t");
  EXPECT_EQ(t.FieldByName("Azon").AsInteger(), 3);
  t.Next();
  t.CancelRange();
  EXPECT_FALSE(t.RangeApplied());
  EXPECT_EQ(t.RecordCount(), 10);
  EXPECT_EQ(t.FieldByName("Azon").AsInteger(), 4);
}

TEST(TableRangeTest, FewerValuesThanRangeFieldsCompareOnlyTheFirstFields) {
  TQhTable t;
  OpenWith(t, {{"Honap", TFieldType::ftSmallint, 0}, {"Nap", TFieldType::ftSmallint, 0}},
           {{"2", "28"}, {"3", "1"}, {"3", "15"}, {"3", "31"}, {"4", "1"}});
  t.SetIndexFieldNames("Honap;Nap");
  t.SetRangeFieldNames("Honap;Nap");
  // Only Honap is compared, so all of March is shown.
  t.SetRange("3\t", "3\t");
  EXPECT_EQ(Column(t, "Nap"), Numbers({1, 15, 31}));
  // (3,1) falls below the low end (3,10), while (4,1) equals the high end and is kept. The order
  // follows the Honap;Nap index.
  t.SetRange("3\t10\t", "4\t1\t");
  EXPECT_EQ(Column(t, "Nap"), Numbers({15, 31, 1}));
}

TEST(TableRangeTest, TextRangesAreCaseSensitive) {
  TQhTable t;
  OpenWith(t, kFields, {{"1", "Kiss"}, {"2", "kovacs"}, {"3", "Kovacs"}, {"4", "Lakatos"}, {"5", "K"}});
  t.SetRangeFieldNames("Nev");
  // Kiss and Kovacs fall between K and Kz, and K equals the low end. Lowercase kovacs and Lakatos
  // fall outside.
  t.SetRange("K\t", "Kz\t");
  EXPECT_EQ(Column(t, "Azon"), Numbers({1, 3, 5}));
}

TEST(TableRangeTest, NewRangeFieldsClearTheOldKeys) {
  TQhTable t;
  OpenWith(t, kFields, NumberedRows(10));
  t.SetRangeFieldNames("Azon");
  t.SetRange("3\t", "4\t");
  ASSERT_EQ(t.RecordCount(), 2);
  // New range fields clear the keys and cancel the applied range, so every record is shown again.
  t.SetRangeFieldNames("Nev");
  EXPECT_EQ(t.RecordCount(), 10);
  // The unknown name throws, and the names set before it stay.
  EXPECT_THROW(t.SetRangeFieldNames("Nincs"), EDatabaseError);
  EXPECT_EQ(t.RangeFieldNames(), "Nev");
}

TEST(TableRangeTest, RangesNeedAStore) {
  // The name is prefixed to the error text, giving "T1: ...".
  TQhTable t("T1");
  t.FieldDefs = kFields;
  EXPECT_NO_THROW(t.SetRange("1\t", "2\t"));
  EXPECT_FALSE(t.RangeApplied());
  for (const auto& call : std::vector<std::function<void()>>{[&] { t.ApplyRange(); }, [&] { t.CancelRange(); }}) {
    try {
      call();
      // Reached only when the call did not throw.
      FAIL();
    } catch (const EDatabaseError& e) {
      EXPECT_STREQ(e.what(), "T1: Cannot do this operation on closed dataset");
    }
  }
}

TEST(TableRangeTest, AnUnknownRangeFieldFailsTheOpen) {
  TQhTable t;
  t.FieldDefs = kFields;
  // Stored unchecked because the table is closed; the open then resolves it and fails.
  t.SetRangeFieldNames("Nincs");
  EXPECT_THROW(t.Open(), EDatabaseError);
  EXPECT_FALSE(t.Active());
}

// Contacts and their reminders, linked by Azon = NAzon.
class MasterDetailTest : public ::testing::Test {
 protected:
  // The reminders have NAzon 2, 1, 2, 0, 1. Master 1 owns a1 and a2, master 2 owns b1 and b2,
  // master 3 owns none, and the record with 0 matches no master.
  void SetUp() override {
    OpenWith(master_, kFields, {{"1", "Anna"}, {"2", "Bela"}, {"3", "Cecil"}});
    OpenReminders(reminders_);
  }

  static void OpenReminders(TQhTable& t) {
    // Set before the open, so the names are resolved as the table opens.
    t.SetRangeFieldNames("NAzon");
    OpenWith(t, {{"NAzon", TFieldType::ftInteger, 0}, {"Szoveg", TFieldType::ftString, 40}},
             {{"2", "b1"}, {"1", "a1"}, {"2", "b2"}, {"0", "fuggetlen"}, {"1", "a2"}});
  }

  void Link(TQhTable& detail) {
    detail.SetMasterSource(&master_);
    // Once the fields are set the detail narrows at once; the test checks a1 and a2 straight after
    // Link.
    detail.SetMasterFields("Azon");
  }

  TQhTable master_;
  TQhTable reminders_;
};

TEST_F(MasterDetailTest, TheDetailFollowsTheMastersCurrentRecord) {
  Link(reminders_);
  EXPECT_EQ(Column(reminders_, "Szoveg"), (std::vector<std::string>{"a1", "a2"}));
  master_.Next();
  EXPECT_EQ(Column(reminders_, "Szoveg"), (std::vector<std::string>{"b1", "b2"}));
  master_.Locate("Nev", "Cecil", 0);
  EXPECT_TRUE(reminders_.IsEmpty());
  // The detail is re-ranged as soon as the master's field changes, before any Post.
  master_.Edit();
  master_.FieldByName("Azon").SetAsInteger(1);
  EXPECT_EQ(Column(reminders_, "Szoveg"), (std::vector<std::string>{"a1", "a2"})) << "an edited master field";
  master_.Cancel();
  master_.Close();
  // Closing the master cancels the detail's range rather than leaving it empty.
  EXPECT_FALSE(reminders_.RangeApplied()) << "a closed master shows every detail record";
  EXPECT_EQ(reminders_.RecordCount(), 5);
}

TEST_F(MasterDetailTest, ADetailOpenedLaterStartsWithTheMastersRange) {
  // The master sits on Cecil, which has no reminders, so the detail opens empty because it takes
  // the master's range at open.
  master_.Last();
  TQhTable detail;  // shares the records of the reminders
  detail.SetCloneDS(&reminders_);
  detail.SetRangeFieldNames("NAzon");
  Link(detail);
  detail.Open();
  EXPECT_TRUE(detail.IsEmpty());
  master_.First();
  EXPECT_EQ(detail.RecordCount(), 2);
}

TEST_F(MasterDetailTest, ANewDetailRecordTakesTheMastersValuesBeforeOnNewRecord) {
  Link(reminders_);
  master_.Next();
  int seen = -1;
  // NAzon already holds 2 when OnNewRecord runs, so the master's value is written before the
  // handler.
  reminders_.OnNewRecord = [&](TQhDataset& d) { seen = d.FieldByName("NAzon").AsInteger(); };
  reminders_.Append();
  EXPECT_EQ(seen, 2);
  reminders_.FieldByName("Szoveg").SetAsString("b3");
  reminders_.Post();
  // Moving the master away and back rebuilds the detail view, which now includes the posted b3.
  master_.First();
  master_.Next();
  EXPECT_EQ(Column(reminders_, "Szoveg"), (std::vector<std::string>{"b1", "b2", "b3"}));
}

TEST_F(MasterDetailTest, ARefreshedDetailKeepsTheMastersRange) {
  const std::string path = ::testing::TempDir() + "qht_master_detail_refresh.qh";
  reminders_.SaveToFile(path);
  TQhTable detail;
  // A file-backed detail, so that Refresh has a store to reload from.
  detail.SetTableName(path);
  detail.SetRangeFieldNames("NAzon");
  Link(detail);
  detail.Open();
  ASSERT_EQ(detail.RecordCount(), 2);
  // The refresh must keep only Anna's reminders rather than showing all five.
  detail.Refresh();
  EXPECT_EQ(Column(detail, "Szoveg"), (std::vector<std::string>{"a1", "a2"}));
  std::remove(path.c_str());
}

TEST_F(MasterDetailTest, APendingDetailEditIsPostedWhenTheMasterMoves) {
  Link(reminders_);
  reminders_.Edit();
  reminders_.FieldByName("Szoveg").SetAsString("a1 uj");
  master_.Next();
  // The master's move has posted the pending edit, leaving the detail in browse state.
  EXPECT_EQ(reminders_.State(), TDataSetState::dsBrowse);
  master_.First();
  EXPECT_EQ(Column(reminders_, "Szoveg"), (std::vector<std::string>{"a1 uj", "a2"}));
}

TEST_F(MasterDetailTest, WithoutMasterFieldsTheRangeIsCancelled) {
  Link(reminders_);
  ASSERT_EQ(reminders_.RecordCount(), 2);
  // Empty master fields make the link inactive, so the range is cancelled. Restoring the fields
  // narrows it again, and a null source widens it again.
  reminders_.SetMasterFields("");
  EXPECT_EQ(reminders_.RecordCount(), 5);
  reminders_.SetMasterFields("Azon");
  EXPECT_EQ(reminders_.RecordCount(), 2);
  reminders_.SetMasterSource(nullptr);
  EXPECT_EQ(reminders_.RecordCount(), 5);
}

TEST_F(MasterDetailTest, ALinkBackToTheTableItselfIsRefused) {
  TQhTable a("A"), b("B"), c("C");
  b.SetMasterSource(&a);
  c.SetMasterSource(&b);
  // With b linked to a and c linked to b, linking a to a, to b or to c would each close a loop
  // back to a.
  for (const auto& [detail, master] : std::vector<std::pair<TQhTable*, TQhTable*>>{{&a, &a}, {&a, &b}, {&a, &c}}) {
    try {
      detail->SetMasterSource(master);
      FAIL() << master->Name();
    } catch (const EDatabaseError& e) {
      EXPECT_STREQ(e.what(), "A: Circular data link");
    }
    // The refused link leaves a with no master.
    EXPECT_EQ(detail->MasterSource(), nullptr);
  }
}

TEST_F(MasterDetailTest, EitherSideMayGoFirst) {
  auto master = std::make_unique<TQhTable>();
  OpenWith(*master, kFields, {{"1", "Anna"}, {"2", "Bela"}});
  {
    TQhTable detail;
    OpenReminders(detail);
    detail.SetMasterSource(master.get());
    detail.SetMasterFields("Azon");
  }
  master->Next();  // the gone detail no longer listens

  TQhTable detail;
  OpenReminders(detail);
  detail.SetMasterSource(master.get());
  detail.SetMasterFields("Azon");
  ASSERT_EQ(detail.RecordCount(), 2);
  // Destroying the master clears the detail's link and cancels its range, so all five reminders
  // show.
  master.reset();
  EXPECT_EQ(detail.MasterSource(), nullptr);
  EXPECT_EQ(detail.RecordCount(), 5);
}

}  // namespace
}  // namespace qht
