// Records made away from a table and appended to it at once.
#include "tables/record_batch.h"

#include <gtest/gtest.h>

#include <functional>

#include "tables/record_codec.h"
#include "tables/test_tables.h"

namespace qht {
namespace {

using enum TFieldType;
using testing::Column;
using testing::OpenWith;
using testing::QuietAndHeardTables;
using testing::Row;
using testing::W;

const std::vector<FieldDefinition> kFields = {{"Sorszam", ftAutoInc, 0}, {"Nev", ftString, 6},
                                              {"Azon", ftInteger, 0},    {"Megj", ftMemo, 0},
                                              {"Irsz", ftString, 4}};

// Values as a caller gives them, one per field: too long for their field, a
// memo with a zero byte, a number's value bytes (once not at its field's
// width), a value for the numbering field.
std::vector<std::vector<std::string>> SampleRecords() {
  const std::string zero_inside("ab\0cd", 5);
  return {{"", W("Kovács Éva"), IntegerValue(TQhFieldType::Integer, 7), zero_inside, "1011"},
          {IntegerValue(TQhFieldType::AutoInc, 5), "ab", IntegerValue(TQhFieldType::Integer, -3), "", ""},
          {"", "", std::string(2, '\x09'), W("első\r\nsor"), "9999x"}};
}

TQhRecordBatch BatchOf(const TQhTable& table, const std::vector<std::vector<std::string>>& records) {
  TQhRecordBatch batch(table);
  for (const std::vector<std::string>& record : records) batch.Add({record.begin(), record.end()});
  return batch;
}

// A table that hears of each record as it is posted takes them one by one;
// one that does not has them added at once. Both must end the same, whatever
// the table held before.
TEST(RecordBatchTest, RecordsAddedAtOnceEqualRecordsPostedOneByOne) {
  struct Case {
    const char* name;
    std::function<void(TQhTable&)> prepare;
  };
  const std::vector<Case> cases = {
      {"empty", [](TQhTable&) {}},
      {"ordered, with a record", [](TQhTable& t) {
         t.SetIndexFieldNames("Nev");
         t.AppendRecord({std::nullopt, "Aladar"});
       }},
      {"saved records", [](TQhTable& t) {
         t.AppendRecord({std::nullopt, "Zoltan"});
         t.CommitChanges();
       }},
      {"a pending insert", [](TQhTable& t) {
         t.Append();
         t.FieldByName("Nev").SetAsString("Uj");
       }},
      {"a range", [](TQhTable& t) {
         t.AppendRecord({std::nullopt, "Bela"});
         t.SetIndexFieldNames("Nev");
         t.SetRangeFieldNames("Nev");
         t.SetRange("A\t", "L\t");
       }},
  };
  for (const Case& c : cases) {
    QuietAndHeardTables tables(kFields, c.prepare);
    int notices = 0;
    tables.quiet.AddObserver([&](DataEvent, TField*) { ++notices; });
    EXPECT_EQ(tables.quiet.AppendBatch(BatchOf(tables.quiet, SampleRecords())), 3) << c.name;
    EXPECT_EQ(tables.heard.AppendBatch(BatchOf(tables.heard, SampleRecords())), 3) << c.name;
    EXPECT_EQ(tables.posts, 3 + (std::string(c.name) == "a pending insert")) << c.name;
    EXPECT_EQ(notices, 1) << c.name;
    EXPECT_FALSE(tables.quiet.ControlsDisabled()) << c.name;
    tables.ExpectAlike(c.name);
  }

  TQhTable t;
  OpenWith(t, kFields, {});
  t.AppendBatch(BatchOf(t, SampleRecords()));
  EXPECT_EQ(t.RecNo(), 3);
  EXPECT_EQ(Column(t, "Nev"), (std::vector<std::string>{W("Kovács"), "ab", ""}));
  EXPECT_EQ(Column(t, "Azon"), (std::vector<std::string>{"7", "-3", "2313"}));
  EXPECT_EQ(Column(t, "Megj"), (std::vector<std::string>{std::string("ab\0cd", 5), "", W("első\r\nsor")}));
  EXPECT_EQ(Column(t, "Irsz"), (std::vector<std::string>{"1011", "", "9999"}));
  EXPECT_EQ(Column(t, "Sorszam"), (std::vector<std::string>{"0", "0", "0"}));
}

// Records enough to fill several buffers keep their order and their bytes.
TEST(RecordBatchTest, ManyRecordsArriveWholeAndInOrder) {
  TQhTable t;
  OpenWith(t, kFields, {});
  TQhRecordBatch batch(t);
  const std::string remark(700, 'm');
  const int count = 5000;  // over 3 MB
  for (int i = 1; i <= count; ++i) {
    const std::string azon = IntegerValue(TQhFieldType::Integer, i);
    batch.Add({"", "", azon, remark + std::to_string(i), ""});
  }
  EXPECT_EQ(t.AppendBatch(std::move(batch)), count);
  ASSERT_EQ(t.RecordCount(), count);
  const std::vector<std::string> azon = Column(t, "Azon");
  for (int i = 0; i < count; ++i) ASSERT_EQ(azon[i], std::to_string(i + 1));
  t.SetRecNo(count);
  EXPECT_EQ(t.FieldByName("Megj").AsString(), remark + std::to_string(count));

  const std::string path = ::testing::TempDir() + "qht_batch_" + std::to_string(::getpid()) + ".qh";
  t.SaveToFile(path);
  TQhTable reloaded;
  reloaded.SetTableName(path);
  reloaded.Open();
  EXPECT_EQ(Column(reloaded, "Azon"), azon);
  // Written a piece at a time, no record is cut or doubled where one piece ends.
  EXPECT_EQ(Column(reloaded, "Megj"), Column(t, "Megj"));
  std::remove(path.c_str());
}

TEST(RecordBatchTest, RefusedBatches) {
  TQhTable t;
  OpenWith(t, kFields, {{std::nullopt, "Megvolt"}});

  TQhRecordBatch for_other_fields = BatchOf(t, SampleRecords());
  t.Close();
  t.FieldDefs = {{"Nev", ftString, 6}};
  t.Open();
  EXPECT_THROW(t.AppendBatch(std::move(for_other_fields)), EDatabaseError);
  EXPECT_TRUE(t.IsEmpty());

  t.Close();
  t.FieldDefs = kFields;
  t.Open();
  t.FieldByName("Irsz").ReadOnly = true;
  try {
    t.AppendBatch(BatchOf(t, SampleRecords()));
    ADD_FAILURE() << "a value for a read-only field was taken";
  } catch (const EDatabaseError& error) {
    EXPECT_STREQ(error.what(), "Field 'Irsz' is read only!");
  }
  EXPECT_TRUE(t.IsEmpty());
  EXPECT_EQ(t.State(), TDataSetState::dsBrowse);
  EXPECT_FALSE(t.ControlsDisabled());
}

// One by one, a record that fails leaves the ones before it in the table.
TEST(RecordBatchTest, AFailingRecordLeavesTheOnesBeforeIt) {
  TQhTable t;
  OpenWith(t, kFields, {});
  t.OnNewRecord = [](TQhDataset& d) {
    if (d.RecordCount() == 2) d.Raise("third refused");
  };
  EXPECT_THROW(t.AppendBatch(BatchOf(t, SampleRecords())), EDatabaseError);
  EXPECT_EQ(Column(t, "Nev"), (std::vector<std::string>{W("Kovács"), "ab"}));
  EXPECT_EQ(t.State(), TDataSetState::dsBrowse);
  EXPECT_FALSE(t.ControlsDisabled());
}

}  // namespace
}  // namespace qht
