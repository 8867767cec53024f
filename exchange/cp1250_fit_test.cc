/*
 * Checks FitToCp1250 against a table of cases. Each case holds a UTF-8 input, the expected
 * Windows-1250 result read back as UTF-8, and the replacements expected, in the order they are
 * met.
 */
#include "exchange/cp1250_fit.h"

#include <gtest/gtest.h>

#include "tables/cp1250.h"

namespace qht {
namespace {

struct FitCase {
  const char* given;
  const char* stored;  // UTF-8 of the Windows-1250 result
  std::vector<Replacement> replacements;
};

TEST(FitToCp1250, KeepsWhatTheCodePageHoldsAndReplacesTheRestByTheClosestLetter) {
  // The cases cover text the code page holds whole, a letter written as its base plus an accent,
  // comma-below letters taken as cedilla letters, dropped accents, look-alikes, compatibility
  // forms, and "?". The repeated 王 shows that a replacement is listed only once; the invalid byte
  // shows that it counts as U+FFFD.
  const FitCase cases[] = {
      {"Kovács Ödön Győző", "Kovács Ödön Győző", {}},
      {"Łukasz Świątek, Dvořák Jiří, Vítůšek", "Łukasz Świątek, Dvořák Jiří, Vítůšek", {}},
      {"Kova\u0301cs", "Kovács", {}},  // a letter written as its base and its accent
      {"Ștefan Țiriac", "Ştefan Ţiriac", {{"Ș", "Ş"}, {"Ț", "Ţ"}}},
      {"Muñoz Nguyễn", "Munoz Nguyen", {{"ñ", "n"}, {"ễ", "e"}}},
      {"Ǘ", "Ü", {{"Ǘ", "Ü"}}},
      {"Søren Æbeløe", "Soren AEbeloe", {{"ø", "o"}, {"Æ", "AE"}}},
      {"ﬁnom Ａ", "finom A", {{"ﬁ", "fi"}, {"Ａ", "A"}}},
      {"王力 王", "?? ?", {{"王", "?"}, {"力", "?"}}},
      {"a\xFF", "a?", {{"\xEF\xBF\xBD", "?"}}},
  };
  for (const FitCase& c : cases) {
    const FittedText fitted = FitToCp1250(c.given);
    // The bytes are compared after reading them back as UTF-8, so the expected values stay
    // readable in the source.
    EXPECT_EQ(Cp1250ToUtf8(fitted.bytes), c.stored) << c.given;
    EXPECT_EQ(fitted.replacements, c.replacements) << c.given;
  }
}

}  // namespace
}  // namespace qht
