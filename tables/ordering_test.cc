// Order of the view and finding records in it.
#include <gtest/gtest.h>
#include <unicode/uloc.h>

#include <cmath>
#include <functional>

#include "tables/test_tables.h"

namespace qht {
namespace {

using testing::Column;
using testing::OpenWith;
using testing::Row;
using testing::W;

// Case-insensitive order follows the user's locale; the tests run as a Hungarian user
// whatever the environment of the run says.
class HungarianLocale : public ::testing::Environment {
 public:
  // Sets ICU's default locale before any test runs; the environment setup fails if ICU rejects the
  // locale.
  void SetUp() override {
    UErrorCode status = U_ZERO_ERROR;
    uloc_setDefault("hu_HU", &status);
    ASSERT_FALSE(U_FAILURE(status));
  }
};
// Registering during static initialization makes gtest run SetUp before the first test. gtest
// takes ownership of the environment object.
const auto* const kHungarian = ::testing::AddGlobalTestEnvironment(new HungarianLocale);

// Rows give values as text in this order: an integer Azon, a Nev of size 50, and a boolean Aktiv.
const std::vector<FieldDefinition> kContactFields = {
    {"Azon", TFieldType::ftInteger, 0}, {"Nev", TFieldType::ftString, 50}, {"Aktiv", TFieldType::ftBoolean, 0}};

// One view-order case: the names loaded, the index field list, the sort options as bit flags, and
// the expected Nev column.
struct OrderCase {
  const char* what;
  std::vector<std::string> names;
  std::string index;
  unsigned options;
  std::vector<std::string> expected;
};

TEST(OrderingTest, ViewOrder) {
  // The long-name cases differ only after sixteen bytes or only by length, so the order must use
  // the whole text. A prefix comes before its extension ascending and after it descending, and
  // both copies of a duplicate stay in the view.
  const std::vector<OrderCase> cases = {
      {"case-sensitive order is Windows-1250 byte order", {"alma", "Zoltán", "zebra", "Ábel"}, "Nev", 0,
       {"Zoltán", "alma", "zebra", "Ábel"}},
      {"case-insensitive order is the Hungarian collation", {"alma", "Zoltán", "zebra", "Ábel"}, "Nev",
       vsoCaseInsensitive, {"Ábel", "alma", "zebra", "Zoltán"}},
      {"cs is a letter of its own after c in Hungarian", {"Csaba", "Czakó", "Cukor"}, "Nev", vsoCaseInsensitive,
       {"Cukor", "Czakó", "Csaba"}},
      {"...but not in byte order", {"Csaba", "Czakó", "Cukor"}, "Nev", 0, {"Csaba", "Cukor", "Czakó"}},
      {"a prefix and the empty name first", {"Kiss", "", "Kis"}, "Nev", 0, {"", "Kis", "Kiss"}},
      {"the same ignoring case", {"kiss", "", "Kis"}, "Nev", vsoCaseInsensitive, {"", "Kis", "kiss"}},
      {"descending", {"b", "a", "c"}, "Nev", vsoDescendSort, {"c", "b", "a"}},
      {"field name in another case", {"b", "a", "c"}, "NEV", 0, {"a", "b", "c"}},
      {"names alike in their first sixteen bytes and beyond",
       {"Kovácsné Nagy Ilona", "Kovácsné Nagy Il", "Kovácsné Nagy Ildikó", "Kovácsné Nagy I", "Kovácsné Nagy Ilon",
        "Kovácsné Nagy Il"},
       "Nev", 0,
       {"Kovácsné Nagy I", "Kovácsné Nagy Il", "Kovácsné Nagy Il", "Kovácsné Nagy Ildikó", "Kovácsné Nagy Ilon",
        "Kovácsné Nagy Ilona"}},
      {"the same descending", {"Kovácsné Nagy Ilon", "Kovácsné Nagy Il", "Kovácsné Nagy Ilona", "Kovácsné Nagy Ilona"},
       "Nev", vsoDescendSort,
       {"Kovácsné Nagy Ilona", "Kovácsné Nagy Ilona", "Kovácsné Nagy Ilon", "Kovácsné Nagy Il"}},
      {"the same ignoring case", {"kovácsné nagy ilona", "Kovácsné Nagy Il", "KOVÁCSNÉ NAGY ILDIKÓ"}, "Nev",
       vsoCaseInsensitive, {"Kovácsné Nagy Il", "KOVÁCSNÉ NAGY ILDIKÓ", "kovácsné nagy ilona"}},
  };
  for (const OrderCase& c : cases) {
    TQhTable t;
    std::vector<Row> rows;
    // Each row gives only Nev; Azon is left null.
    for (const std::string& name : c.names) rows.push_back({std::nullopt, W(name)});
    OpenWith(t, kContactFields, rows);
    t.SetSortOptions(c.options);
    // Assigning the index field names sorts the view with the options set just before, as the
    // Sorted check confirms.
    t.SetIndexFieldNames(c.index);
    std::vector<std::string> expected;
    // The expected names go through W just as the loaded ones did, so both sides compare the same
    // bytes.
    for (const std::string& name : c.expected) expected.push_back(W(name));
    EXPECT_EQ(Column(t, "Nev"), expected) << c.what;
    EXPECT_TRUE(t.Sorted()) << c.what;
  }
}

// Texts on which a comparison of the common prefix by the collation, then of
// the length, goes round in a circle ("őg" < "öőC" < "ő" < "őg").
const std::vector<std::string> kTrickyNames = {"őg",   "öőC", "ő",     "Kis",   "kiss", "KISS",
                                               "",     "alma", "Zoltán", "Ábel", "abc",  "Czakó",
                                               "Csaba", "cs",  "ccs",   "Őri",   "Ötvös", "ötös"};

TEST(OrderingTest, CaseInsensitiveOrderDoesNotDependOnTheOrderTheRecordsCameIn) {
  std::vector<std::string> names = kTrickyNames;
  std::vector<std::string> first_order;
  // A fixed seed makes the twenty shuffles the same on every run.
  std::uint32_t seed = 7;
  for (int round = 0; round < 20; ++round) {
    for (std::size_t i = names.size() - 1; i > 0; --i) {
      // A linear congruential step that wraps in 32 bits. The modulo picks a Fisher–Yates swap
      // partner in 0..i. For example, with i = 17 the partner is seed % 18.
      seed = seed * 1103515245 + 12345;
      std::swap(names[i], names[seed % (i + 1)]);
    }
    std::vector<Row> rows;
    for (const std::string& name : names) rows.push_back({std::nullopt, W(name)});
    TQhTable t;
    OpenWith(t, kContactFields, rows);
    t.SetSortOptions(vsoCaseInsensitive);
    t.SetIndexFieldNames("Nev");
    std::vector<std::string> order;  // names equal but for case are one
    for (const std::string& name : Column(t, "Nev")) order.push_back(Cp1250ToUpper(name));
    // The first round's order is the reference that every later shuffle must reproduce.
    if (round == 0) first_order = order;
    EXPECT_EQ(order, first_order) << "round " << round;
  }
  // Whatever the shuffle, the empty name comes before every other text.
  EXPECT_EQ(first_order.front(), "");
}

// A posted record, moved by the next rebuild to its place instead of the view
// being sorted again, stands where a sort of the whole view puts it.
TEST(OrderingTest, ARebuildPutsAPostedRecordWhereASortWould) {
  const auto comparable = [](std::vector<std::string> names, unsigned options) {
    if (options & vsoCaseInsensitive)  // names equal but for case come in either order
      for (std::string& name : names) name = Cp1250ToUpper(name);
    return names;
  };
  // Every combination of the two flags.
  const unsigned all_options[] = {0, vsoCaseInsensitive, vsoDescendSort, vsoCaseInsensitive | vsoDescendSort};
  for (const unsigned options : all_options) {
    // The posted values include the empty name, case variants and accented letters, so the moved
    // record lands at different places in the view.
    for (const char* posted : {"", "Kis", "kissz", "ötös", "Zz", "Á", "ccs"}) {
      for (const bool new_record : {true, false}) {
        SCOPED_TRACE(::testing::Message() << "options " << options << ", posted " << posted << ", new " << new_record);
        std::vector<Row> rows;
        for (const std::string& name : kTrickyNames) rows.push_back({std::nullopt, W(name)});
        TQhTable t;
        OpenWith(t, kContactFields, rows);
        t.SetSortOptions(options);
        t.SetIndexFieldNames("Nev");
        if (new_record) {
          t.Append();
        } else {
          // Editing record 5 moves an existing record instead of adding one.
          t.SetRecNo(5);
          t.Edit();
        }
        t.FieldByName("Nev").SetAsString(W(posted));
        t.Post();
        t.RebuildView(true);

        EXPECT_TRUE(t.Sorted());
        EXPECT_EQ(t.FieldByName("Nev").AsString(), W(posted)) << "the posted record stays current";
        const std::vector<std::string> placed = Column(t, "Nev");
        // Clearing the index and setting it again forces a sort of the whole view, which serves as
        // the reference.
        t.SetIndexFieldNames("");
        t.SetIndexFieldNames("Nev");
        EXPECT_EQ(comparable(placed, options), comparable(Column(t, "Nev"), options));
      }
    }
  }
}

// Only posts and deletes made through the view let a rebuild keep it; after
// any other change the rebuild fills it anew.
TEST(OrderingTest, ARebuildSeesEveryOtherChange) {
  struct Case {
    const char* what;
    std::function<void(TQhTable&)> change;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"two records posted",
       [](TQhTable& t) {
         // Two posts since the last rebuild; the rebuild must place both.
         t.AppendRecord({"4", "d"});
         t.AppendRecord({"5", "b"});
       },
       {"a", "b", "c", "d", "e"}},
      {"a posted value taken back by a cancel",
       [](TQhTable& t) {
         t.Locate("Nev", "c", 0);
         t.Edit();
         t.FieldByName("Nev").SetAsString("f");
         t.Post();
         // This rebuild takes in the posted "f", so the value the Cancel restores arrives after
         // the last rebuild.
         t.RebuildView();
         t.Edit();
         t.FieldByName("Nev").SetAsString("x");
         t.Cancel();  // back to the value as loaded
       },
       {"a", "c", "e"}},
      {"a deleted record brought back",
       [](TQhTable& t) {
         t.CommitChanges();  // the records as loaded, which a delete only marks
         t.Locate("Nev", "c", 0);
         t.Delete();
         // CancelChanges brings the deleted record back, which is neither a post nor a delete made
         // through the view.
         t.CancelChanges();
       },
       {"a", "c", "e"}},
      {"a record posted by a clone",
       [](TQhTable& t) {
         // The clone appends to data that t also shows, but not through t's view, so t's rebuild
         // must see it.
         TQhTable clone;
         clone.SetCloneDS(&t);
         clone.Open();
         clone.AppendRecord({"4", "b"});
       },
       {"a", "b", "c", "e"}},
      {"a filter turned off",
       [](TQhTable& t) {
         // The filter lets only "a" through, so the appended "b" is hidden until the filter is
         // turned off.
         t.OnFilterRecord = [](TQhDataset& d, bool& accept) { accept = d.FieldByName("Nev").AsString() == "a"; };
         t.SetFiltered(true);
         t.AppendRecord({"4", "b"});
         t.SetFiltered(false);
       },
       {"a", "b", "c", "e"}},
      {"a range cancelled",
       [](TQhTable& t) {
         t.SetRangeFieldNames("Nev");
         // A range from "a" to "a" shows one record, and the appended "b" falls outside it until
         // the range is cancelled.
         t.SetRange("a\t", "a\t");
         t.AppendRecord({"4", "b"});
         t.CancelRange();
       },
       {"a", "b", "c", "e"}},
  };
  for (const Case& c : cases) {
    TQhTable t;
    // Loaded out of order as c, a, e, so a view kept from the load would show the wrong order.
    OpenWith(t, kContactFields, {{"1", "c"}, {"2", "a"}, {"3", "e"}});
    t.SetIndexFieldNames("Nev");
    c.change(t);
    t.RebuildView();
    EXPECT_EQ(Column(t, "Nev"), c.names) << c.what;
  }
}

TEST(OrderingTest, NotANumberSortsAfterEveryNumber) {
  TQhTable t;
  OpenWith(t, {{"Ertek", TFieldType::ftFloat, 0}, {"Nev", TFieldType::ftString, 10}}, {});
  // Two NaNs and values on both sides of zero, each posted separately.
  for (const double value : {2.0, std::nan(""), -1.0, std::nan(""), 0.5}) {
    t.Append();
    t.FieldByName("Ertek").SetAsFloat(value);
    t.Post();
  }
  t.SetIndexFieldNames("Ertek");
  // Both NaNs sort after 2, the largest number.
  EXPECT_EQ(Column(t, "Ertek"), (std::vector<std::string>{"-1", "0.5", "2", "nan", "nan"}));
}

TEST(OrderingTest, TrueSortsBeforeFalse) {
  TQhTable t;
  OpenWith(t, kContactFields, {{"1", "igaz2", "True"}, {"2", "hamis", "False"}, {"3", "igaz1", "True"}});
  // Aktiv is compared first, so Nev only decides between records with the same Aktiv value.
  t.SetIndexFieldNames("Aktiv;Nev");
  EXPECT_EQ(Column(t, "Nev"), (std::vector<std::string>{"igaz1", "igaz2", "hamis"}));
}

TEST(OrderingTest, AzonOrdersTheFieldCalledAzonAndKeepsTheCurrentRecord) {
  TQhTable t;
  OpenWith(t, kContactFields, {{"5", "e"}, {"3", "c"}, {"9", "i"}, {"1", "a"}});
  t.Locate("Nev", "i", 0);
  // The index name is given as "AZON"; the field name matches regardless of case.
  t.SetIndexFieldNames("AZON");
  EXPECT_EQ(Column(t, "Azon"), (std::vector<std::string>{"1", "3", "5", "9"}));
  t.Locate("Nev", "c", 0);
  t.SetIndexFieldNames("Nev");
  // Changing the index keeps the record located before it, Azon 3, as the current record.
  EXPECT_EQ(t.FieldByName("Azon").AsInteger(), 3);
}

TEST(OrderingTest, KeyListErrors) {
  TQhTable t;
  OpenWith(t, {{"Azon", TFieldType::ftInteger, 0}, {"Megjegyzes", TFieldType::ftMemo, 0}}, {{"1"}});
  try {
    t.SetIndexFieldNames("Megjegyzes");
    // Reaching this line means no exception was thrown.
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_STREQ(e.what(), "There are calc or BLOB fields in list of key fields");
  }
  // The rejected assignment leaves no index names behind.
  EXPECT_EQ(t.IndexFieldNames(), "");
  // A field the table lacks is also an error.
  EXPECT_THROW(t.SetIndexFieldNames("Nincs"), EDatabaseError);
}

TEST(OrderingTest, AShortTextPostedInMemoryIsKeptAsTypedAndFound) {
  TQhTable t;
  OpenWith(t, kContactFields, {{"1", "Kiss"}, {"2", "Kis"}});
  t.Last();
  EXPECT_EQ(t.FieldByName("Nev").AsBytes(), "Kis") << "not padded to the field size";
  t.First();
  // The unpadded "Kis" matches its key exactly, and the earlier "Kiss" does not match it.
  EXPECT_TRUE(t.Locate("Nev", "Kis", 0));
  EXPECT_EQ(t.FieldByName("Azon").AsInteger(), 2);
}

TEST(OrderingTest, SearchWithoutOptionsAfterAPostScansAndStillFindsEveryRecord) {
  TQhTable t;
  OpenWith(t, kContactFields, {{"5", "e"}, {"3", "c"}, {"9", "i"}, {"7", "g"}});
  t.SetIndexFieldNames("AZON");
  ASSERT_TRUE(t.Sorted());
  t.Append();
  t.FieldByName("Azon").SetAsInteger(2);
  t.Post();
  // A post leaves the view unsorted instead of placing the record.
  ASSERT_FALSE(t.Sorted());
  ASSERT_EQ(Column(t, "Azon"), (std::vector<std::string>{"3", "5", "7", "9", "2"})) << "a post moves nothing";
  // The posted 2 sits last, out of order, so each search has to find it as well as the four sorted
  // keys.
  for (const char* azon : {"2", "3", "5", "7", "9"}) {
    t.First();
    EXPECT_TRUE(t.Locate("AZON", azon, 0)) << azon;
    EXPECT_EQ(t.FieldByName("Azon").AsString(), azon);
  }
}

// A row's values read in one go, as a list over every contact reads them
// while the rows ahead are fetched, are those of that row field by field: at
// every row of a view sorted against its store, up to the last and beyond.
TEST(OrderingTest, ARowsValuesReadTogetherAreThoseReadOneByOne) {
  TQhTable t;
  std::vector<Row> rows;
  for (int i = 0; i < 50; ++i)
    rows.push_back({std::to_string(i), "n" + std::to_string((i * 37) % 50), i % 3 == 0 ? "T" : "F"});
  OpenWith(t, kContactFields, rows);
  t.SetIndexFieldNames("Nev");
  std::vector<std::string_view> values;
  // Rows -1 and RecordCount lie just outside the view, and both ways of reading must still agree
  // there.
  for (int row = -1; row <= t.RecordCount(); ++row) {
    t.ValuesAt(row, values);
    ASSERT_EQ(values.size(), kContactFields.size()) << row;
    for (std::size_t field = 0; field < values.size(); ++field)
      EXPECT_EQ(values[field], t.ValueAt(row, field)) << row << " " << field;
  }
}

// Searches repeated on an unchanged sorted view read the key's values laid out
// aside; a change of a key and the refresh that places it again must be seen.
TEST(OrderingTest, RepeatedSearchesOfASortedViewFollowAChangedKey) {
  TQhTable t;
  OpenWith(t, kContactFields, {{"5", "e"}, {"3", "c"}, {"9", "i"}, {"7", "g"}});
  t.SetIndexFieldNames("Azon");
  // Returns the found record's Nev, or "-" when Locate fails.
  const auto found = [&](const char* azon) {
    return t.Locate("Azon", azon, 0) ? t.FieldByName("Nev").AsString() : std::string("-");
  };
  // Two rounds, so the second search can use what the first laid aside.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(found("3"), "c");
    EXPECT_EQ(found("9"), "i");
    EXPECT_EQ(found("4"), "-");
  }
  ASSERT_TRUE(t.Locate("Azon", "9", 0));
  t.Edit();
  // Azon 9 becomes 4, which sorts between 3 and 5.
  t.FieldByName("Azon").SetAsInteger(4);
  t.Post();
  t.RebuildView(true);
  ASSERT_TRUE(t.Sorted());
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(found("4"), "i");
    EXPECT_EQ(found("9"), "-");
    EXPECT_EQ(found("5"), "e");
    // After the rebuild the order is 3, 4, 5, 7, so finding 5 leaves record 3 current.
    EXPECT_EQ(t.RecNo(), 3);
  }
}

TEST(OrderingTest, DescendingSearchFindsTheFirstMatchOfTheView) {
  TQhTable t;
  OpenWith(t, kContactFields, {{"1", "b"}, {"2", "a"}, {"3", "b"}, {"4", "c"}});
  t.SetSortOptions(vsoDescendSort);
  t.SetIndexFieldNames("Nev");
  ASSERT_EQ(Column(t, "Nev"), (std::vector<std::string>{"c", "b", "b", "a"}));
  for (const auto& [key, rec_no] : std::vector<std::pair<std::string, int>>{{"c", 1}, {"b", 2}, {"a", 4}}) {
    // Starting each search from the last record shows that Locate returns the first match in the
    // view, not the nearest one.
    t.Last();
    EXPECT_TRUE(t.Locate("Nev", key, 0)) << key;
    // "b" stands at records 2 and 3, and the first of them is returned.
    EXPECT_EQ(t.RecNo(), rec_no) << key;
  }
  EXPECT_FALSE(t.Locate("Nev", "x", 0));
  EXPECT_EQ(t.RecNo(), 4) << "a failed search leaves the position alone";
}

TEST(OrderingTest, QuickSearchWithBothOptions) {
  TQhTable t;
  OpenWith(t, kContactFields,
           {{"10", W("Kovács Zoltán")}, {"1", W("Ákos")}, {"11", W("kovacs Aladár")}, {"2", W("Kis Ödön")}});
  t.SetSortOptions(vsoCaseInsensitive);
  t.SetIndexFieldNames("Nev");
  // Both options together: a case-insensitive match of a prefix.
  const unsigned both = loCaseInsensitive | loPartialKey;
  struct Search {
    std::string field, text;
    std::optional<int> found_azon;
  };
  const std::vector<Search> searches = {
      {"Nev", "kov", 11},          // the first of the view whose upper-cased name begins with KOV
      {"Nev", W("KOVÁ"), 10},      // an accent is not ignored
      {"Nev", W("ák"), 1},         // a small á matches a capital Á
      {"Nev", "kovacs aladar", std::nullopt},
      {"Azon", "1", 1},            // a number must be equal, not begin with the text
      {"Azon", "12", std::nullopt},
  };
  for (const Search& s : searches) {
    t.Last();
    EXPECT_EQ(t.Locate(s.field, s.text, both), s.found_azon.has_value()) << s.text;
    if (s.found_azon) {
      EXPECT_EQ(t.FieldByName("Azon").AsInteger(), *s.found_azon) << s.text;
    }
  }
}

TEST(OrderingTest, SearchOnTwoFieldsWithoutAnOrderScans) {
  TQhTable t;
  OpenWith(t,
           {{"Honap", TFieldType::ftSmallint, 0}, {"Nap", TFieldType::ftSmallint, 0}, {"Nev", TFieldType::ftString, 40}},
           {{"3", "14", "Matild"}, {"2", "15", "Kolos"}, {"3", "15", "Krisztina"}, {"3", "16", "Henrietta"}});
  // Only Krisztina matches both keys. Matild matches Honap only and Kolos matches Nap only.
  EXPECT_TRUE(t.Locate("Honap;Nap", std::vector<std::string>{"3", "15"}, 0));
  EXPECT_EQ(t.FieldByName("Nev").AsString(), "Krisztina");
}

TEST(OrderingTest, ANonNumericKeyForAnIntegerFieldSearchesZero) {
  TQhTable t;
  OpenWith(t, kContactFields, {{"5", "ot"}, {std::nullopt, "nincs"}, {"7", "het"}});
  t.Last();
  // "abc" is not a number, so the search is for zero, and the record with a null Azon is the one
  // found.
  EXPECT_TRUE(t.Locate("Azon", "abc", 0));
  EXPECT_EQ(t.FieldByName("Nev").AsString(), "nincs");
}

TEST(OrderingTest, FilterTextWithoutAHandlerKeepsEveryRecord) {
  TQhTable t;
  OpenWith(t, kContactFields, {{"1", "a"}, {"2", "b"}, {"3", "c"}});
  t.Last();
  t.Filter = "Nev = 'b'";
  t.SetFiltered(true);
  // With only filter text and no handler, all three records stay visible and the current record
  // moves to the first.
  EXPECT_EQ(t.RecordCount(), 3);
  EXPECT_EQ(t.RecNo(), 1);
  t.OnFilterRecord = [](TQhDataset& d, bool& accept) { accept = d.FieldByName("Nev").AsString() == "b"; };
  // Turning the filter off and on again makes the newly set handler take effect.
  t.SetFiltered(false);
  t.SetFiltered(true);
  EXPECT_EQ(Column(t, "Nev"), std::vector<std::string>{"b"});
}

}  // namespace
}  // namespace qht
