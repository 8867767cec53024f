/*
 * Checks the short date reading against patterns the desktop gives. For each good pattern it
 * checks the order, separator and trailing flag. A set of patterns must be refused without
 * touching the settings. One date makes a round trip through FormatDate and ParseDate under two
 * forms.
 */
#include "app/short_date_format.h"

#include <gtest/gtest.h>

namespace qht {
namespace {

struct ReadPattern {
  const char* pattern;
  const char* order;
  const char* separator;
  bool trailing;
};

class ShortDateFormatTest : public testing::TestWithParam<ReadPattern> {};

TEST_P(ShortDateFormatTest, ReadsOrderSeparatorAndTrailingSeparator) {
  const ReadPattern& expected = GetParam();
  FormatSettings fmt;
  ASSERT_TRUE(ApplyShortDateFormat(expected.pattern, fmt));
  EXPECT_EQ(fmt.date_order, expected.order);
  EXPECT_EQ(fmt.date_separator, expected.separator);
  EXPECT_EQ(fmt.date_trailing_separator, expected.trailing);
}

INSTANTIATE_TEST_SUITE_P(DesktopPatterns, ShortDateFormatTest,
                         testing::Values(ReadPattern{"yyyy. MM. dd.", "ymd", ". ", true},
                                         ReadPattern{"yyyy.MM.dd.", "ymd", ".", true},
                                         ReadPattern{"dd/MM/yyyy", "dmy", "/", false},
                                         ReadPattern{"M/d/yy", "mdy", "/", false},
                                         ReadPattern{"yyyy-MM-dd", "ymd", "-", false},
                                         ReadPattern{"d.M.yyyy", "dmy", ".", false},
                                         ReadPattern{"dd MM yyyy", "dmy", " ", false}));

TEST(ShortDateFormat, APatternTheCoreCannotFollowLeavesTheFormatAsItWas) {
  // Among these, "d/M/y" has a one-letter year, "(dd/MM/yyyy)" has leading text, "yyyy/MM-dd" has
  // two separators, "dd/MM" has no year and "dd/MM/yyyy hh" has a fourth letter run.
  for (const char* pattern : {"", "d MMM yyyy", "dddd, d MMMM yyyy", "yyyy/MM-dd", "dd/MM", "yyyyMMdd",
                              "dd/dd/yyyy", "dd/MM/yyyy x", "(dd/MM/yyyy)", "yyyy. MM. dd. 'r'", "d/M/y",
                              "dd/MM/yyyy hh"}) {
    FormatSettings fmt;
    // Values no accepted pattern here would produce, so any write made by a refusal shows.
    fmt.date_order = "dmy";
    fmt.date_separator = "~";
    fmt.date_trailing_separator = true;
    EXPECT_FALSE(ApplyShortDateFormat(pattern, fmt)) << pattern;
    EXPECT_EQ(fmt.date_order, "dmy") << pattern;
    EXPECT_EQ(fmt.date_separator, "~") << pattern;
    EXPECT_TRUE(fmt.date_trailing_separator) << pattern;
  }
}

// The same settings are set twice, so the second form must replace every part of the first, the
// trailing separator included.
TEST(ShortDateFormat, AHungarianDateIsWrittenAndReadBackInTheDesktopsForm) {
  FormatSettings fmt;
  ASSERT_TRUE(ApplyShortDateFormat("yyyy. MM. dd.", fmt));
  const TDateTime date = *EncodeDate(2026, 12, 15);
  EXPECT_EQ(FormatDate(date, fmt), "2026. 12. 15.");
  EXPECT_EQ(ParseDate("2026. 12. 15.", fmt), date);
  ASSERT_TRUE(ApplyShortDateFormat("dd/MM/yyyy", fmt));
  EXPECT_EQ(FormatDate(date, fmt), "15/12/2026");
  EXPECT_EQ(ParseDate("15/12/2026", fmt), date);
}

}  // namespace
}  // namespace qht
