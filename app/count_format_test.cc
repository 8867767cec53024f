/*
 * Checks FormatCount against a table of counts, against separators of one byte, two bytes and
 * none, and against the extreme 64-bit values.
 */
#include "app/count_format.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace qht {
namespace {

TEST(CountFormatTest, GroupsDigitsByThrees) {
  struct Case {
    std::int64_t n;
    const char* expected;
  };
  // The cases cover zero as empty text, the step from 999 to 1000 where the first separator
  // appears, and negatives, whose minus sign stays outside the grouping.
  const Case cases[] = {{0, ""},         {1, "1"},           {999, "999"},           {1000, "1 000"},
                        {12345, "12 345"}, {100000, "100 000"}, {1234567, "1 234 567"}, {-1, "-1"},
                        {-1234, "-1 234"}, {-123456, "-123 456"}};
  for (const Case& c : cases) EXPECT_EQ(FormatCount(c.n, " "), c.expected) << c.n;
}

TEST(CountFormatTest, UsesTheGivenSeparatorWhateverItsLength) {
  EXPECT_EQ(FormatCount(1234567, "."), "1.234.567");
  const std::string nbsp = "\xA0";
  EXPECT_EQ(FormatCount(1234567, nbsp), "1" + nbsp + "234" + nbsp + "567");
  EXPECT_EQ(FormatCount(1234, "\xC2\xA0"), "1\xC2\xA0" + std::string("234"));
  EXPECT_EQ(FormatCount(1234567, ""), "1234567");
}

TEST(CountFormatTest, ExtremesKeepAllDigits) {
  EXPECT_EQ(FormatCount(std::numeric_limits<std::int64_t>::max(), ","), "9,223,372,036,854,775,807");
  // The minimum has no positive int64 counterpart, so this case depends on the magnitude being
  // taken as unsigned.
  EXPECT_EQ(FormatCount(std::numeric_limits<std::int64_t>::min(), ","), "-9,223,372,036,854,775,808");
}

}  // namespace
}  // namespace qht
