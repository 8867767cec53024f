/*
 * Pins the reminder naming bands, the exact prefix test, the midnight due rule and the name-day
 * line format, each with fixed examples.
 */
#include "notes/reminder_rules.h"

#include <gtest/gtest.h>

namespace qht {
namespace {

TEST(ReminderRulesTest, NamesFitTheirFieldAndNeverRepeat) {
  struct Case {
    int id;
    const char* name;
  };
  // Covers each band edge: 9999 is the last decimal name, 10000 opens letter A, 10035 and 10036
  // carry into the middle digit, and 56655 and 56656 step from AZZZ to B000.
  const Case cases[] = {{1, "CETLI_1"},         {3, "CETLI_3"},         {9999, "CETLI_9999"},
                        {10000, "CETLI_A000"},  {10035, "CETLI_A00Z"},  {10036, "CETLI_A010"},
                        {56655, "CETLI_AZZZ"},  {56656, "CETLI_B000"},  {1223055, "CETLI_ZZZZ"}};
  for (const Case& c : cases) EXPECT_EQ(ReminderName(c.id), c.name) << c.id;
  // 1223056 is one past ZZZZ, the last four-character name.
  for (const int id : {0, -5, 1223056}) EXPECT_EQ(ReminderName(id), std::nullopt) << id;
}

TEST(ReminderRulesTest, NoteNamesBeginWithThePrefixExactly) {
  EXPECT_TRUE(IsNoteName("CETLI_12"));
  EXPECT_TRUE(IsNoteName("CETLI_"));
  EXPECT_FALSE(IsNoteName("cetli_12"));
  EXPECT_FALSE(IsNoteName("CETLI"));
  EXPECT_FALSE(IsNoteName("MainForm"));
}

TEST(ReminderRulesTest, DueFromMidnightOfItsDate) {
  // Adding 1 moves one day, so march_3 + 1 - one_minute is 23:59 on March 3.
  const TDateTime march_3 = *EncodeDate(2024, 3, 3);
  const TDateTime one_minute = *EncodeTime(0, 1, 0, 0);
  EXPECT_TRUE(IsDue(march_3, march_3));
  EXPECT_TRUE(IsDue(march_3, march_3 + 1 - one_minute));
  EXPECT_TRUE(IsDue(march_3 - 30, march_3));
  EXPECT_FALSE(IsDue(march_3, march_3 - one_minute));
  EXPECT_FALSE(IsDue(march_3 + 1, march_3 + 1 - one_minute));
}

TEST(ReminderRulesTest, NameDayText) {
  EXPECT_EQ(NameDayText(3, 3, "Kornélia"), "3.3.  -  Kornélia");
  EXPECT_EQ(NameDayText(12, 31, "Szilveszter"), "12.31.  -  Szilveszter");
}

}  // namespace
}  // namespace qht
