/*
 * Checks that day numbers and calendar dates agree at fixed points, that extreme stored values
 * convert without overflow, and that an ordinary moment survives the trip to stored form and back.
 */
#include "tables/date_time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace qht {
namespace {

TEST(DateTimeTest, DayNumbersAndCalendarDatesAgree) {
  EXPECT_EQ(DayNumberOf({1, 1, 1}), 1);
  EXPECT_EQ(DayNumberOf({1899, 12, 30}), kDateDelta);
  const CivilDate date = CivilDateOf(DayNumberOf({2024, 2, 29}));
  EXPECT_EQ(date.year, 2024);
  EXPECT_EQ(date.month, 2);
  EXPECT_EQ(date.day, 29);
}

// A foreign file may hold any 32-bit day number or any double as a moment;
// showing it must give some calendar date, never an overflow.
TEST(DateTimeTest, ExtremeStoredValuesStayInRange) {
  // The two ends of the 32-bit range, and two days before day 1.
  for (std::int32_t day : {std::numeric_limits<std::int32_t>::min(), -1, 0, std::numeric_limits<std::int32_t>::max()}) {
    const CivilDate date = CivilDateOf(day);
    EXPECT_GE(date.month, 1) << day;
    EXPECT_LE(date.month, 12) << day;
    EXPECT_GE(date.day, 1) << day;
    EXPECT_LE(date.day, 31) << day;
    EXPECT_EQ(DateFromStored(day), static_cast<double>(day) - kDateDelta) << day;
  }
  EXPECT_EQ(DateToStored(1e300), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(DateToStored(-1e300), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(DateToStored(std::nan("")), 0);
  EXPECT_EQ(TimeToStored(std::numeric_limits<double>::infinity()), 0);
  EXPECT_EQ(TimeToStored(std::nan("")), 0);
  // So large a negative moment clamps to the smallest day number, so its year matches that of
  // INT32_MIN.
  const double moment = DateTimeFromStored(-1.08111e+240);
  EXPECT_EQ(DecodeDate(moment).year, CivilDateOf(std::numeric_limits<std::int32_t>::min()).year);
}

TEST(DateTimeTest, OrdinaryValuesRoundTrip) {
  const TDateTime when = *EncodeDate(2024, 3, 15) + *EncodeTime(13, 45, 7, 89);
  EXPECT_EQ(DateToStored(when), DayNumberOf({2024, 3, 15}));
  EXPECT_EQ(TimeToStored(when), ((13 * 60 + 45) * 60 + 7) * 1000 + 89);
  // Equal only nearly, because the time fraction was built by division.
  EXPECT_DOUBLE_EQ(DateTimeFromStored(DateTimeToStored(when)), when);
}

}  // namespace
}  // namespace qht
