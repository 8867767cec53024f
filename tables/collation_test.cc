/*
 * Tests which locale the collation falls back to and how the appended sort keys order texts.
 */
#include "tables/collation.h"

#include <gtest/gtest.h>

namespace qht {
namespace {

TEST(CollationTest, ALocaleThatNamesNoLanguageOrdersAsHungarian) {
  const std::pair<const char*, const char*> cases[] = {
      {"en_US_POSIX", "hu"},  // what ICU makes of LC_ALL=C, POSIX or C.UTF-8
      {"", "hu"},             // no locale set at all
      {"hu_HU", "hu_HU"},
      {"de_AT", "de_AT"},
  };
  for (const auto& [icu_default, expected] : cases) EXPECT_EQ(CollationLocaleFor(icu_default), expected) << icu_default;
}

TEST(CollationTest, KeysOrderByTheCollationThenTheShorterFirst) {
  const auto key = [](std::string_view text) {
    std::string k;
    AppendCollationKey(text, &k);
    return k;
  };
  // The collation gives "\x01" no weight, so only the lengths appended after the keys decide the
  // order, 0 against 1.
  EXPECT_LT(key(""), key("\x01")) << "an empty text first, also before one the collation ignores";
  EXPECT_LT(key("alma"), key("Zolt\xE1n"));
  // Secondary strength ignores case, and both texts have length 4, so the two keys are equal byte
  // for byte.
  EXPECT_EQ(key("kiss"), key("KISS"));
  EXPECT_LT(key("Kis"), key("kiss"));
  EXPECT_LT(key("alma"), key("\xC1"
                             "lmos"))
      << "an accent counts less than a letter";
  EXPECT_LT(key("alma"), key("\xE1lma")) << "but it counts";
}

}  // namespace
}  // namespace qht
