// Copying records and structure from another dataset into a table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>

#include "tables/test_tables.h"

namespace qht {
namespace {

using testing::Column;
using testing::OpenWith;
using testing::Row;
using testing::QuietAndHeardTables;
using testing::StateOf;
using testing::W;

// A dataset made in memory, not from a table file: its store is what
// `make_store` makes of a store of its fields.
class MadeDataset : public TQhDataset {
 public:
  explicit MadeDataset(std::function<void(TQhCursor&)> make_store) : make_store_(std::move(make_store)) {}

 protected:
  void LoadData() override {
    auto store = std::make_shared<TQhCursor>();
    LoadedImage image = *LoadImage(*NewTableImage(FieldDefs), false).image;
    store->fields = std::move(image.fields);
    store->field_section = std::move(image.field_section);
    make_store_(*store);
    AdoptStore(std::move(store));
  }
  void FreeData() override {}
  void SaveData() override {}

 private:
  std::function<void(TQhCursor&)> make_store_;
};

// A dataset whose field names hold spaces, as a source that is not a table file may have.
class SpacedNamesDataset : public MadeDataset {
 public:
  SpacedNamesDataset()
      : MadeDataset([](TQhCursor& store) {
          for (TQhField& field : store.fields) std::replace(field.Name.begin(), field.Name.end(), '_', ' ');
        }) {}
};

void OpenSource(TQhDataset& source, std::vector<FieldDefinition> fields, const std::vector<Row>& rows) {
  source.FieldDefs = std::move(fields);
  source.Open();
  for (const Row& row : rows) source.AppendRecord(row);
}

const std::vector<FieldDefinition> kContactFields = {{"Azon", TFieldType::ftInteger, 0},
                                                     {"Nev", TFieldType::ftString, 40}};

TEST(CopyFromTableTest, AppendMatchesFieldsByStoredNameIgnoringCase) {
  SpacedNamesDataset source;
  OpenSource(source,
             {{"Azon", TFieldType::ftInteger, 0},
              {"Kis Nev", TFieldType::ftString, 30},
              {"Extra", TFieldType::ftInteger, 0},
              {"Megj", TFieldType::ftMemo, 0}},
             {{"1", "Anna", "5", "els\xF5\r\nsor"}, {"2", W("Béla"), "6", std::nullopt}});
  source.First();
  source.Edit();
  source.FieldByName("Kis Nev").SetAsString("Anna2");  // a pending edit goes over too

  TQhTable t("T1");
  OpenWith(t,
           {{"Azon", TFieldType::ftInteger, 0},
            {"KIS_NEV", TFieldType::ftString, 30},
            {"Megj", TFieldType::ftMemo, 0},
            {"Datum", TFieldType::ftDate, 0}},
           {{"9", "Megvolt"}});
  t.Last();
  EXPECT_EQ(t.CopyFromTable(source, TQhCopyMode::cmAppend), 2);

  EXPECT_EQ(source.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(t.RecNo(), 1);
  EXPECT_FALSE(t.ControlsDisabled());
  EXPECT_FALSE(source.ControlsDisabled());
  EXPECT_EQ(Column(t, "Azon"), (std::vector<std::string>{"9", "1", "2"}));
  EXPECT_EQ(Column(t, "KIS_NEV"), (std::vector<std::string>{"Megvolt", "Anna2", W("Béla")}));
  EXPECT_EQ(Column(t, "Megj"), (std::vector<std::string>{"", "els\xF5\r\nsor", ""}));
  t.Last();
  EXPECT_TRUE(t.FieldByName("Megj").IsNull());
  EXPECT_TRUE(t.FieldByName("Datum").IsNull());
}

TEST(CopyFromTableTest, MergeUpdatesTheRecordsFoundByTheUniqueFieldsAndAppendsTheOthers) {
  TQhTable source;
  OpenSource(source, kContactFields, {{"2", "Bela2"}, {"3", "Cecil"}, {"3", "Cecil2"}});
  TQhTable t;
  t.UniqueFieldNames = "Azon";
  OpenWith(t, kContactFields, {{"1", "Anna"}, {"2", "Bela"}});
  EXPECT_EQ(t.CopyFromTable(source, TQhCopyMode::cmMerge), 3);
  EXPECT_EQ(Column(t, "Nev"), (std::vector<std::string>{"Anna", "Bela2", "Cecil2"}));
}

TEST(CopyFromTableTest, MergeWithoutUniqueFieldsInTheSourceAppends) {
  TQhTable source;
  OpenSource(source, kContactFields, {{"1", "Anna"}});
  TQhTable t;
  t.UniqueFieldNames = "Kod";
  OpenWith(t, {{"Kod", TFieldType::ftInteger, 0}, {"Azon", TFieldType::ftInteger, 0}, {"Nev", TFieldType::ftString, 40}},
           {{"7", "1", "Anna"}});
  EXPECT_EQ(t.CopyFromTable(source, TQhCopyMode::cmMerge), 1);
  EXPECT_EQ(Column(t, "Nev"), (std::vector<std::string>{"Anna", "Anna"}));
}

TEST(CopyFromTableTest, AValueTheTableCannotHoldIsLeftOutOfItsRecordOnly) {
  TQhTable source;
  OpenSource(source, {{"Szam", TFieldType::ftString, 10}, {"Nev", TFieldType::ftString, 10}},
             {{"sok", "Anna"}, {"7", "Bela"}});
  TQhTable t;
  OpenWith(t, {{"Szam", TFieldType::ftInteger, 0}, {"Nev", TFieldType::ftString, 10}}, {});
  EXPECT_EQ(t.CopyFromTable(source, TQhCopyMode::cmAppend), 2);
  EXPECT_EQ(Column(t, "Szam"), (std::vector<std::string>{"0", "7"}));
  EXPECT_EQ(Column(t, "Nev"), (std::vector<std::string>{"Anna", "Bela"}));
}

// What a target field reads after one source value went over, by the two fields' types:
// texts and blobs go over as their bytes, every other value as its text.
TEST(CopyFromTableTest, EachValueGoesOverAsItsText) {
  using enum TFieldType;
  const std::string memo_with_zero("els\xF5\0sor", 7);
  const std::string street = "Kossuth Lajos utca 112. 3. em. 4.";
  struct Case {
    TFieldType source_type;
    int source_size;
    std::optional<std::string> value;  // nothing: never set
    TFieldType target_type;
    int target_size;
    const char* target_default;  // or, when the target is read-only, nullptr
    std::string expected;        // as the target shows it
  };
  const std::vector<Case> cases = {
      {ftString, 25, W("Győri út 12."), ftString, 50, "", W("Győri út 12.")},
      {ftString, 50, street, ftString, 20, "", "Kossuth Lajos utca 1"},
      {ftString, 50, street, ftString, 40, "", street},
      {ftString, 40, street, ftString, 10, "", "Kossuth La"},
      {ftString, 20, std::nullopt, ftString, 20, "alap", "alap"},
      {ftString, 20, "", ftMemo, 0, "alap", "alap"},
      {ftString, 20, "Anna", ftString, 20, nullptr, ""},
      {ftInteger, 0, std::nullopt, ftString, 20, "alap", "0"},
      {ftInteger, 0, "-42", ftString, 2, "", "-4"},
      {ftInteger, 0, "42", ftSmallint, 0, "", "42"},
      {ftInteger, 0, "70000", ftSmallint, 0, "", "0"},
      {ftFloat, 0, "1.5", ftString, 20, "", "1.5"},
      {ftBoolean, 0, std::nullopt, ftString, 20, "alap", "False"},
      {ftDate, 0, std::nullopt, ftString, 20, "alap", "alap"},
      {ftDate, 0, "2024-03-15", ftString, 20, "", "2024-03-15"},
      {ftDate, 0, "2024-03-15", ftDate, 0, "", "2024-03-15"},
      {ftString, 20, "2024-03-15", ftDate, 0, "", "2024-03-15"},
      {ftMemo, 0, W("első\r\nsor"), ftString, 6, "", W("első\r\n")},
      {ftMemo, 0, memo_with_zero, ftString, 20, "", "els\xF5"},
      {ftMemo, 0, memo_with_zero, ftMemo, 0, "", memo_with_zero},
      {ftString, 20, "Anna", ftMemo, 0, "", "Anna"},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    TQhTable source;
    OpenSource(source, {{"Ertek", c.source_type, c.source_size}}, {{c.value}});
    TQhTable t;
    OpenWith(t, {{"ERTEK", c.target_type, c.target_size}}, {});
    TField& target = t.Fields(0);
    target.DefaultExpression = c.target_default ? c.target_default : "";
    target.ReadOnly = !c.target_default;
    EXPECT_EQ(t.CopyFromTable(source, TQhCopyMode::cmAppend), 1) << "case " << i;
    EXPECT_EQ(target.AsString(), c.expected) << "case " << i;
  }
}

// A table that hears of each record as it is posted takes every record one by
// one; one that cannot tell has them built and added at once. Both must end
// the same, whatever the values and whatever the table held before.
TEST(CopyFromTableTest, RecordsAddedAtOnceEqualRecordsPostedOneByOne) {
  using enum TFieldType;
  const std::string memo_with_zero("ab\0cd", 5);
  TQhTable source;
  OpenSource(source,
             {{"Nev", ftString, 60},
              {"Kis_Nev", ftString, 20},
              {"KIS_NEV", ftString, 20},  // goes into the same field: its null leaves the first value
              {"Szam", ftString, 10},
              {"Kor", ftInteger, 0},
              {"Datum", ftDate, 0},
              {"Megj", ftMemo, 0},
              {"Jegyzet", ftMemo, 0},
              {"Extra", ftString, 10},  // the table has no such field
              {"Sorszam", ftInteger, 0},
              {"Tilos", ftString, 10}},
             {{"Kossuth Lajos utca 112. 3. em. 4.", "Anna", std::nullopt, "12", "70000", "2024-03-15", memo_with_zero,
               memo_with_zero, "x", "5", "nem"},
              {std::nullopt, "Bela", "Bence", "sok", "-3", std::nullopt, std::nullopt, W("első"), std::nullopt, "6",
               std::nullopt},
              {W("Győr"), std::nullopt, "", std::nullopt, std::nullopt, "2000-01-01", "", "", "", "0", "igen"}});
  const std::vector<FieldDefinition> table_fields = {{"Sorszam", ftAutoInc, 0},  {"NEV", ftString, 12},
                                                     {"Kis_Nev", ftString, 3},   {"Szam", ftInteger, 0},
                                                     {"Kor", ftString, 2},       {"Datum", ftString, 20},
                                                     {"Megj", ftString, 8},      {"Jegyzet", ftMemo, 0},
                                                     {"Tilos", ftString, 10}};
  const std::vector<Row> held = {{std::nullopt, "Zoltan"}, {std::nullopt, "Aladar"}};
  struct Case {
    const char* name;
    std::function<void(TQhTable&)> prepare;
  };
  const std::vector<Case> cases = {
      {"empty", [](TQhTable&) {}},
      {"ordered", [](TQhTable& t) { t.SetIndexFieldNames("Nev"); }},
      {"ordered, one record", [&](TQhTable& t) {
         t.SetIndexFieldNames("Nev");
         t.AppendRecord({std::nullopt, "Dezso"});
       }},
      {"unordered, with records", [&](TQhTable& t) {
         for (const Row& row : held) t.AppendRecord(row);
         t.CommitChanges();
       }},
      {"a pending insert", [&](TQhTable& t) {
         t.Append();
         t.FieldByName("Nev").SetAsString("Uj");
       }},
      {"a range", [&](TQhTable& t) {
         for (const Row& row : held) t.AppendRecord(row);
         t.SetIndexFieldNames("Nev");
         t.SetRangeFieldNames("Nev");
         t.SetRange("A\t", "B\t");
       }},
      {"a read-only field", [](TQhTable& t) { t.FieldByName("Tilos").ReadOnly = true; }},
  };
  for (const Case& c : cases) {
    QuietAndHeardTables tables(table_fields, c.prepare);
    EXPECT_EQ(tables.quiet.CopyFromTable(source, TQhCopyMode::cmAppend), 3) << c.name;
    EXPECT_EQ(tables.heard.CopyFromTable(source, TQhCopyMode::cmAppend), 3) << c.name;
    EXPECT_GE(tables.posts, 3) << c.name;
    tables.ExpectAlike(c.name);
    EXPECT_EQ(StateOf(tables.quiet), StateOf(tables.heard)) << c.name;
    tables.quiet.RebuildView();  // the view must not be taken for ordered when it is not
    tables.heard.RebuildView();
    EXPECT_EQ(StateOf(tables.quiet), StateOf(tables.heard)) << c.name;
  }

  TQhTable t;
  OpenWith(t, table_fields, {});
  t.CopyFromTable(source, TQhCopyMode::cmAppend);
  EXPECT_EQ(Column(t, "Nev"), (std::vector<std::string>{"Kossuth Lajo", "", W("Győr")}));
  EXPECT_EQ(Column(t, "Kis_Nev"), (std::vector<std::string>{"Ann", "Ben", ""}));
  EXPECT_EQ(Column(t, "Szam"), (std::vector<std::string>{"12", "0", "0"}));
  EXPECT_EQ(Column(t, "Kor"), (std::vector<std::string>{"70", "-3", "0"}));
  EXPECT_EQ(Column(t, "Datum"), (std::vector<std::string>{"2024-03-15", "", "2000-01-01"}));
  EXPECT_EQ(Column(t, "Megj"), (std::vector<std::string>{"ab", "", ""}));
  EXPECT_EQ(Column(t, "Jegyzet"), (std::vector<std::string>{memo_with_zero, W("első"), ""}));
  EXPECT_EQ(Column(t, "Sorszam"), (std::vector<std::string>{"0", "0", "0"}));
}

// A dataset holding the records given, byte for byte, among them values a
// loaded file would have normalised: a text longer than its field or with a
// zero byte in it, a zero kept at a number's full width, a number cut short.
class StoredRecordsDataset : public MadeDataset {
 public:
  StoredRecordsDataset(std::vector<FieldDefinition> fields, std::vector<std::vector<std::string>> records)
      : MadeDataset([records = std::move(records)](TQhCursor& store) {
          for (const std::vector<std::string>& values : records)
            store.MakeEntries(1)->Data = RecordBytes::Owned(EncodeRecord(store.fields, values));
        }) {
    FieldDefs = std::move(fields);
  }
};

std::string Fixed16(std::uint16_t v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }
std::string Fixed32(std::uint32_t v) { return Fixed16(v & 0xFFFF) + Fixed16(v >> 16); }
std::string Fixed64(double v) {
  std::uint64_t bits;
  std::memcpy(&bits, &v, 8);
  return Fixed32(static_cast<std::uint32_t>(bits)) + Fixed32(static_cast<std::uint32_t>(bits >> 32));
}

// Every kind of field into every kind of field, over values of every kind, as
// stored: a table that takes the copied records at once, each made from its
// source record in one pass, must end as one that takes them posted one by one.
TEST(CopyFromTableTest, EveryKindOfValueIntoEveryKindOfFieldAsPostedOneByOne) {
  using enum TFieldType;
  using namespace std::string_literals;
  struct Kind {
    TFieldType type;
    int size;
    std::vector<std::string> values;  // stored bytes, taken in turn by the records
  };
  const auto texts = [](int size) {
    const auto n = static_cast<std::size_t>(size);
    return std::vector<std::string>{"",
                                    "A",
                                    W("Győr-Ősz"),
                                    std::string(n, 'x'),
                                    std::string(n + 7, 'y'),
                                    "ab\0cd"s,
                                    "\0z"s,
                                    std::string(40, 'h'),
                                    std::string(34, 'k') + "\0zz"s};
  };
  const std::vector<std::string> whole = {"", Fixed32(1), Fixed32(0xFFFFFFFF), Fixed32(0x80000000), "\0\0\0\0"s,
                                          Fixed32(739000)};
  const std::vector<std::string> small = {"", Fixed16(7), Fixed16(0x8000), "\0\0"s, Fixed16(0xFFFF)};
  const std::vector<std::string> flags = {"", Fixed16(0xFFFF), Fixed16(1), "\0\0"s};
  const std::vector<std::string> fractions = {"", Fixed64(1.5), Fixed64(0.1 + 0.2), Fixed64(-2.25), Fixed64(45000.25),
                                              std::string(8, '\0')};
  const std::vector<std::string> blobs = {"", "x", "ab\0cd"s, W("első\r\nsor"), std::string(300, 'b'), "\0"s,
                                          std::string(33, 'c'), std::string(40, 'm') + "\0tail"s};
  const std::vector<Kind> kinds = {
      {ftSmallint, 0, small},      {ftInteger, 0, whole},   {ftBoolean, 0, flags},   {ftFloat, 0, fractions},
      {ftCurrency, 0, fractions},  {ftDate, 0, whole},      {ftTime, 0, whole},      {ftDateTime, 0, fractions},
      {ftAutoInc, 0, whole},       {ftString, 0, texts(0)}, {ftString, 6, texts(6)}, {ftString, 35, texts(35)},
      {ftString, 36, texts(36)},   {ftString, 60, texts(60)}, {ftBlob, 0, blobs},    {ftMemo, 0, blobs},
      {ftFmtMemo, 0, blobs},       {ftGraphic, 0, blobs}};
  const int kRecords = 9;
  // Besides the pairs: a source field the table lacks, a table field no
  // source field fills, and one filled from a field that comes later in the source.
  std::vector<FieldDefinition> source_fields = {{"Csak_forras", ftString, 10}};
  std::vector<FieldDefinition> table_fields = {{"Kesobb", ftString, 10}};
  std::vector<std::vector<std::string>> records(kRecords, {"forras"});
  for (std::size_t from = 0; from < kinds.size(); ++from) {
    for (std::size_t to = 0; to < kinds.size(); ++to) {
      const std::string name = "F" + std::to_string(from) + "_" + std::to_string(to);
      source_fields.push_back({name, kinds[from].type, kinds[from].size});
      table_fields.push_back({name, kinds[to].type, kinds[to].size});
      const std::vector<std::string>& values = kinds[from].values;
      for (std::size_t r = 0; r < records.size(); ++r) records[r].push_back(values[(r + to) % values.size()]);
    }
  }
  source_fields.push_back({"Kesobb", ftString, 10});
  table_fields.push_back({"Csak_cel", ftString, 10});
  for (std::size_t r = 0; r < records.size(); ++r) records[r].push_back("kesobb" + std::to_string(r));
  // A whole number kept in two bytes, which no file holds, leaves its record to the value-by-value way.
  const std::size_t integer_into_integer = 1 + 1 * kinds.size() + 1;
  records[4][integer_into_integer] = "\x05\x00"s;

  StoredRecordsDataset source(source_fields, records);
  source.Open();
  source.SetRecNo(3);
  source.Delete();
  QuietAndHeardTables tables(table_fields, [](TQhTable&) {});
  EXPECT_EQ(tables.quiet.CopyFromTable(source, TQhCopyMode::cmAppend), kRecords - 1);
  EXPECT_EQ(tables.heard.CopyFromTable(source, TQhCopyMode::cmAppend), kRecords - 1);
  EXPECT_EQ(tables.posts, kRecords - 1);
  tables.ExpectAlike("every kind");
  EXPECT_EQ(Column(tables.quiet, "Kesobb"), (std::vector<std::string>{"kesobb0", "kesobb1", "kesobb3", "kesobb4",
                                                                        "kesobb5", "kesobb6", "kesobb7", "kesobb8"}));
}

// Texts kept in the same form by both tables go over as their bytes, a run
// of them at once, unless a value is stored in a form a file may hold but the
// table's own post would not write: those too must come out as posted.
TEST(CopyFromTableTest, CountedValuesStoredOddlyComeOutAsPosted) {
  using enum TFieldType;
  using namespace std::string_literals;
  const std::vector<FieldDefinition> fields = {{"A", ftString, 40}, {"B", ftString, 40}, {"C", ftString, 10}};
  MadeDataset source([](TQhCursor& store) {
    for (const std::string& record : {
             "\x05\x00\x00"s + Fixed32(3) + "abc",             // length byte 5 before a count
             "\x04\x04\x02"s + Fixed32(2) + "de" + Fixed32(0) + "fg",  // a count of 0
             "\x04\x04\x00"s + Fixed32(41) + std::string(41, 'h') + Fixed32(1) + "i",  // longer than its field
         })
      store.MakeEntries(1)->Data = RecordBytes::Owned(record);
  });
  source.FieldDefs = fields;
  source.Open();
  QuietAndHeardTables tables(fields, [](TQhTable&) {});
  EXPECT_EQ(tables.quiet.CopyFromTable(source, TQhCopyMode::cmAppend), 3);
  EXPECT_EQ(tables.heard.CopyFromTable(source, TQhCopyMode::cmAppend), 3);
  tables.ExpectAlike("stored oddly");
  EXPECT_EQ(Column(tables.quiet, "A"), (std::vector<std::string>{"abc", "de", std::string(40, 'h')}));
}

// Whatever a table does for each new record, it does for each copied one.
TEST(CopyFromTableTest, EachCopiedRecordIsMadeAsANewRecord) {
  using enum TFieldType;
  TQhTable source;
  OpenSource(source, kContactFields, {{"1", "Anna"}, {"2", "Bela"}});
  struct Case {
    const char* name;
    std::function<void(TQhTable&)> prepare;
    std::vector<std::string> expected_codes;
  };
  const std::vector<Case> cases = {
      {"default", [](TQhTable& t) { t.FieldByName("Kod").DefaultExpression = "7"; }, {"7", "7"}},
      {"new record event",
       [](TQhTable& t) { t.OnNewRecord = [](TQhDataset& d) { d.FieldByName("Kod").SetAsInteger(d.RecordCount()); }; },
       {"0", "1"}},
      {"scroll event of the source",
       [&](TQhTable& t) {
         source.AfterScroll = [&t](TQhDataset&) {
           if (t.State() == TDataSetState::dsBrowse && !t.IsEmpty()) {
             t.Edit();
             t.FieldByName("Kod").SetAsInteger(9);
             t.Post();
           }
         };
       },
       {"9", "0"}},
  };
  for (const Case& c : cases) {
    TQhTable t;
    OpenWith(t, {{"Kod", ftInteger, 0}, {"Azon", ftInteger, 0}, {"Nev", ftString, 40}}, {});
    c.prepare(t);
    EXPECT_EQ(t.CopyFromTable(source, TQhCopyMode::cmAppend), 2) << c.name;
    source.AfterScroll = nullptr;
    EXPECT_EQ(Column(t, "Kod"), c.expected_codes) << c.name;
    EXPECT_EQ(Column(t, "Nev"), (std::vector<std::string>{"Anna", "Bela"})) << c.name;
  }
}

TEST(CopyFromTableTest, StructureModesTakeTheFieldsAndTheTableSettings) {
  TQhTable source;
  source.UniqueFieldNames = "Azon";
  source.SetRangeFieldNames("Azon");
  source.SetIndexFieldNames("Nev");
  source.Notes = "jegyzet";
  OpenSource(source, kContactFields, {{"1", "Anna"}, {"2", "Bela"}});

  TQhTable copy;
  EXPECT_EQ(copy.CopyFromTable(source, TQhCopyMode::cmStructureAndAppend), 2);
  ASSERT_EQ(copy.FieldCount(), 2);
  EXPECT_EQ(copy.Fields(1).FieldName(), "Nev");
  EXPECT_EQ(copy.Fields(1).Size(), 40);
  EXPECT_EQ(copy.UniqueFieldNames, "Azon");
  EXPECT_EQ(copy.RangeFieldNames(), "Azon");
  EXPECT_EQ(copy.IndexFieldNames(), "Nev");
  EXPECT_EQ(copy.Notes, "jegyzet");
  EXPECT_EQ(Column(copy, "Azon"), (std::vector<std::string>{"1", "2"}));

  TQhTable empty;
  EXPECT_EQ(empty.CopyFromTable(source, TQhCopyMode::cmStructureOnly), 0);
  EXPECT_TRUE(empty.Active());
  EXPECT_EQ(empty.FieldCount(), 2);
  EXPECT_EQ(empty.RecordCount(), 0);
  EXPECT_FALSE(empty.ControlsDisabled());
}

TEST(CopyFromTableTest, AClosedSourceIsOpenedForTheCopyAndClosedAgain) {
  const std::string path = ::testing::TempDir() + "qht_copy_source.qh";
  {
    TQhTable maker;
    OpenWith(maker, kContactFields, {{"1", "Anna"}, {"2", "Bela"}});
    maker.SaveToFile(path);
  }
  TQhTable source;
  source.SetTableName(path);
  TQhTable t;
  OpenWith(t, kContactFields, {});
  EXPECT_EQ(t.CopyFromTable(source, TQhCopyMode::cmAppend), 2);
  EXPECT_FALSE(source.Active());

  // A failing copy still closes the source and resumes both tables' controls.
  t.SetReadOnly(true);
  EXPECT_THROW(t.CopyFromTable(source, TQhCopyMode::cmAppend), EDatabaseError);
  EXPECT_FALSE(source.Active());
  EXPECT_FALSE(source.ControlsDisabled());
  EXPECT_FALSE(t.ControlsDisabled());
  std::remove(path.c_str());
}

TEST(CopyFromTableTest, RefusedSources) {
  TQhTable t("T1");
  OpenWith(t, kContactFields, {});
  TQhTable missing;
  missing.SetTableName(::testing::TempDir() + "qht_copy_nincs.qh");
  const auto message_of = [&](TQhDataset& source) -> std::string {
    try {
      t.CopyFromTable(source, TQhCopyMode::cmAppend);
    } catch (const EDatabaseError& e) {
      return e.what();
    }
    return "";
  };
  EXPECT_EQ(message_of(t), "T1: Source for copying is not assigned or same as destination");
  EXPECT_EQ(message_of(missing), "T1: Error opening source table for copying");
}

}  // namespace
}  // namespace qht
