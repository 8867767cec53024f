// Text between Windows-1250 and UTF-8.
#include "tables/cp1250.h"

#include <gtest/gtest.h>

namespace qht {
namespace {

TEST(Cp1250Test, Utf8IsTakenOnlyWhenWellFormedAndHeldByTheCodePage) {
  struct Case {
    std::string_view utf8;
    bool well_formed;
    std::optional<std::string> cp1250;
  };
  const Case cases[] = {
      {"", true, ""},
      {"Kovács Őze, Łódź", true, "Kov\xE1" "cs \xD5" "ze, \xA3\xF3" "d\x9F"},
      {"€ – „”", true, "\x80 \x96 \x84\x94"},
      {"王", true, std::nullopt},                   // well formed, not in the code page
      {"\xF0\x9F\x98\x80", true, std::nullopt},    // four bytes
      {"\xC1\x81", false, std::nullopt},           // "A" written in two bytes
      {"\xE0\x80\xAF", false, std::nullopt},       // "/" written in three bytes
      {"\xED\xA0\x80", false, std::nullopt},       // a surrogate half
      {"\xF4\x90\x80\x80", false, std::nullopt},   // past U+10FFFF
      {"ab\xC3", false, std::nullopt},             // cut short
      {"\xE1" "b", false, std::nullopt},           // Windows-1250 "áb"
      {"\x80", false, std::nullopt},               // a lone continuation byte
      {"Szabó-Kovácsné Gálffy Éva, Szőlő utca 12.", true,
       "Szab\xF3-Kov\xE1" "csn\xE9 G\xE1" "lffy \xC9va, Sz\xF5l\xF5 utca 12."},
      {"Kovácsné Szabó Éva\xC3(", false, std::nullopt},  // after the runs read eight at a time
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsUtf8(c.utf8), c.well_formed) << c.utf8;
    EXPECT_EQ(Utf8ToCp1250(c.utf8), c.cp1250) << c.utf8;
    if (c.cp1250) EXPECT_EQ(Cp1250ToUtf8(*c.cp1250), c.utf8);
  }
}

TEST(Cp1250Test, AsciiRunsEndAtTheFirstByteAboveAscii) {
  struct Case {
    std::string_view text;
    std::size_t from, end;
  };
  const Case cases[] = {{"", 0, 0},          {"abcdefghijklmnopq", 0, 17}, {"abcdefghé", 0, 8},
                        {"abcdefghijklé", 3, 12}, {"é", 0, 0},                 {"aébcdefghijkl", 3, 14},
                        {"ab\x80", 1, 2}};
  for (const Case& c : cases) EXPECT_EQ(AsciiRunEnd(c.text, c.from), c.end) << c.text << " from " << c.from;
}

}  // namespace
}  // namespace qht
