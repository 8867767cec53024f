/*
 * Tests the generated codes and the new-record defaults against a fixed clock. The code tests give
 * each case a fresh generator so its counter starts from the reading, and use one generator called
 * repeatedly to see the counter step and wrap. The fixture fixes the clock to kAfternoon for every
 * test and removes it afterwards. It then checks each expression against each field type, a
 * default that survives Post, and a default whose conversion fails.
 */
#include "tables/new_record_defaults.h"

#include <gtest/gtest.h>

#include "tables/test_tables.h"
#include "tables/unique_code.h"

namespace qht {
namespace {

using testing::OpenWith;

const ClockReading kAfternoon = {{2026, 12, 15}, {13, 45, 30, 257}};

TEST(UniqueCodeTest, GroupsOfTheCode) {
  struct Case {
    ClockReading now;
    const char* code;
  };
  const std::vector<Case> cases = {
      {{{2000, 11, 1}, {0, 0, 0, 0}}, "00000000"},
      // hour 228973 since the start, second 2730 of the hour, centisecond 25 with the counter at minute 825
      {kAfternoon, "xZ7i2CiJ"},
      // the hour count wraps at 62^3
      {{{2030, 6, 1}, {10, 0, 59, 999}}, "5SM0xneg"},
  };
  for (const Case& c : cases) {
    // A new generator for each case makes each code the first of its run.
    UniqueCodeGenerator first_of_its_run;
    EXPECT_EQ(first_of_its_run.Next(c.now), c.code);
  }
}

TEST(UniqueCodeTest, CodesOfTheSameMillisecondDifferThroughTheCounter) {
  UniqueCodeGenerator generator;
  EXPECT_EQ(generator.Next(kAfternoon), "xZ7i2CiJ");
  // The same reading twice changes only the last digit, because the counter steps by one.
  EXPECT_EQ(generator.Next(kAfternoon), "xZ7i2CiK");
}

TEST(UniqueCodeTest, TheCounterWrapsAt3844) {
  const ClockReading last_minute = {{2000, 11, 1}, {23, 59, 0, 0}};
  UniqueCodeGenerator generator;
  // substr(5) keeps the last three characters, where the counter shows. At 23:59 the counter
  // starts at 1439.
  EXPECT_EQ(generator.Next(last_minute).substr(5), "0ND") << "starts at 1439";
  // Takes the counter through 1440 to 3842. The next call gives 3843, the last value below 3844,
  // and the call after that wraps to zero.
  for (int counter = 1440; counter < 3843; ++counter) generator.Next(last_minute);
  EXPECT_EQ(generator.Next(last_minute).substr(5), "0zz");
  EXPECT_EQ(generator.Next(last_minute).substr(5), "000");
}

class NewRecordDefaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetClock([] { return kAfternoon; });
    OpenWith(t_,
             {{"Datum", TFieldType::ftDate, 0},
              {"Ido", TFieldType::ftTime, 0},
              {"Pont", TFieldType::ftDateTime, 0},
              {"Kod", TFieldType::ftString, 8},
              {"Szoveg", TFieldType::ftString, 20},
              {"Szam", TFieldType::ftInteger, 0}},
             {});
  }
  // Removes the fixed clock so that it does not carry into other tests.
  void TearDown() override { SetClock(nullptr); }

  TQhTable t_{"T1"};
};

TEST_F(NewRecordDefaultsTest, ExpressionsByFieldType) {
  const TDateTime today = *EncodeDate(2026, 12, 15);
  const TDateTime now_time = *EncodeTime(13, 45, 30, 257);
  struct Case {
    const char* field;
    const char* expression;
    std::string text;             // as the field shows it
    std::optional<TDateTime> at;  // the exact value of a date or time field
  };
  const std::vector<Case> cases = {
      {"Datum", "TODAY", "", today},
      {"Datum", "NOW", "", today},
      {"Ido", "NOW", "", now_time},
      {"Pont", "NOW", "", today + now_time},
      {"Szoveg", "TODAY", "TODAY", {}},
      {"Szoveg", "today", "today", {}},  // the expression is matched with exact case
      {"Szoveg", "NOW", "NOW", {}},
      {"Szam", "42", "42", {}},
      {"Szoveg", "UNICOD", "xZ7i2C", {}},  // the counter makes the last two digits
  };
  for (const Case& c : cases) {
    TField& field = t_.FieldByName(c.field);
    field.DefaultExpression = c.expression;
    // Append applies the defaults, so the field holds its value immediately, before any Post.
    t_.Append();
    if (c.at) {
      EXPECT_NEAR(field.AsDateTime(), *c.at, 1e-9) << c.field << " " << c.expression;
    } else if (std::string(c.expression) == "UNICOD") {
      EXPECT_EQ(field.AsString().substr(0, 6), c.text);
      EXPECT_EQ(field.AsString().size(), 8u);
    } else {
      EXPECT_EQ(field.AsString(), c.text) << c.field << " " << c.expression;
    }
    // Cancel drops the appended record and the expression is cleared, so each case sees only its
    // own default.
    t_.Cancel();
    field.DefaultExpression.clear();
  }
}

TEST_F(NewRecordDefaultsTest, TodayFillsTheDateOfAnAppendedRecord) {
  t_.FieldByName("Datum").DefaultExpression = "TODAY";
  t_.Append();
  t_.FieldByName("Szoveg").SetAsString("x");
  t_.Post();
  EXPECT_EQ(DecodeDate(t_.FieldByName("Datum").AsDateTime()).day, 15);
}

TEST_F(NewRecordDefaultsTest, ADefaultThatDoesNotConvertCancelsTheNewRecord) {
  t_.FieldByName("Szam").DefaultExpression = "sok";
  // The conversion error leaves the table browsing with no record and no pending change, so a
  // failed default leaves no half-inserted record.
  EXPECT_THROW(t_.Append(), EDatabaseError);
  EXPECT_EQ(t_.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(t_.ChangeCount(), 0);
  EXPECT_EQ(t_.RecordCount(), 0);
}

}  // namespace
}  // namespace qht
