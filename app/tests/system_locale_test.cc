/*
 * Checks that UseLocaleFormats takes the program's date and number formats from a QLocale, for a
 * Hungarian and for an American desktop. Also checks that DecimalSeparatorOf falls back to a point
 * when a locale's separator is not plain text.
 */
#include "app/system_locale.h"

#include <gtest/gtest.h>

#include "tables/value_text.h"

namespace qht {
namespace {

class LocaleFormatsTest : public testing::Test {
 protected:
  // Each test overwrites the global settings, so the fixture copies them at construction and
  // writes them back in its destructor.
  ~LocaleFormatsTest() override { CurrentFormatSettings() = saved_; }
  FormatSettings saved_ = CurrentFormatSettings();
};

TEST_F(LocaleFormatsTest, AHungarianDesktopWritesDecimalCommasAndDottedDates) {
  UseLocaleFormats(QLocale(QLocale::Hungarian, QLocale::Hungary));
  const FormatSettings& fmt = CurrentFormatSettings();
  EXPECT_EQ(fmt.decimal_separator, ',');
  // Hungarian puts the year first, with a dot after each part and spaces between them.
  EXPECT_EQ(FormatDate(*EncodeDate(2026, 12, 15), fmt), "2026. 12. 15.");
  EXPECT_EQ(FormatFloat(5.8, fmt), "5,8");
}

TEST_F(LocaleFormatsTest, AnAmericanDesktopWritesMonthFirstAndDecimalPoints) {
  UseLocaleFormats(QLocale(QLocale::English, QLocale::UnitedStates));
  const FormatSettings& fmt = CurrentFormatSettings();
  EXPECT_EQ(fmt.decimal_separator, '.');
  // American puts the month first, separated by slashes, with no leading zero added.
  EXPECT_EQ(FormatDate(*EncodeDate(2026, 12, 15), fmt), "12/15/2026");
}

TEST_F(LocaleFormatsTest, ADecimalSeparatorOutsidePlainTextFallsBackToAPoint) {
  // Arabic digits come with the Arabic decimal separator U+066B.
  EXPECT_EQ(DecimalSeparatorOf(QLocale(QLocale::Arabic, QLocale::Egypt)), '.');
  EXPECT_EQ(DecimalSeparatorOf(QLocale(QLocale::German, QLocale::Germany)), ',');
}

}  // namespace
}  // namespace qht
