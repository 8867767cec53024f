/*
 * Checks the field helpers on plain ASCII and on Windows-1250 input built by Cp. The cases cover
 * short and overlong mobile numbers, each edit mode of the Budapest completion, the order of the
 * remark links, the district taken from the postal code, and text that would add query parameters
 * or break a Skype address.
 */
#include "register/field_assist.h"

#include <gtest/gtest.h>

#include "tables/cp1250.h"

namespace qht {
namespace {

// Cp dereferences the conversion result, so it must only be given text that Windows-1250 can hold.
std::string Cp(const char* utf8) { return *Utf8ToCp1250(utf8); }

TEST(FieldAssistTest, CompletesMobileNumbers) {
  struct Case {
    const char* typed;
    const char* expected;
  };
  // Missing digits leave their groups empty rather than failing. The last group takes whatever
  // follows the fifth character, so a 12-character entry gets the seven-digit group "6789012".
  const Case cases[] = {
      {"abcdefghi", "+36/ab-cde-fghi"},
      {"ab", "+36/ab--"},
      {"a", "+36/a--"},
      {"abcd", "+36/ab-cd-"},
      {"", "+36/--"},
      {"+36/ab-cde-fghi", "+36/ab-cde-fghi"},  // 15 characters
      {"1234567890123", "1234567890123"},      // 13 characters
      {"123456789012", "+36/12-345-6789012"},  // 12 characters
  };
  for (const Case& c : cases) EXPECT_EQ(CompleteMobileNumber(c.typed), c.expected) << c.typed;
}

// Only inserting, or editing with an empty town, writes "Budapest"; browsing never does, even with
// the town box empty.
TEST(FieldAssistTest, BudapestPostalCodeSetsTheTown) {
  const std::string gyor = Cp("Győr");
  EXPECT_EQ(BudapestTownAfterPostalCode(EditMode::Inserting, "1052", gyor), "Budapest");
  EXPECT_EQ(BudapestTownAfterPostalCode(EditMode::Editing, "1052", gyor), std::nullopt);
  EXPECT_EQ(BudapestTownAfterPostalCode(EditMode::Editing, "1052", ""), "Budapest");
  EXPECT_EQ(BudapestTownAfterPostalCode(EditMode::Browsing, "1052", ""), std::nullopt);
  EXPECT_EQ(BudapestTownAfterPostalCode(EditMode::Inserting, "9021", gyor), std::nullopt);
  EXPECT_EQ(BudapestTownAfterPostalCode(EditMode::Inserting, "", ""), std::nullopt);
}

TEST(FieldAssistTest, EmailLinkAddsThePrefixOnce) {
  EXPECT_EQ(EmailLink("kovacs@example.hu"), "mailto:kovacs@example.hu");
  EXPECT_EQ(EmailLink("MailTo:kovacs@example.hu"), "MailTo:kovacs@example.hu");
  EXPECT_EQ(EmailLink("MAILTO:a@b.hu"), "MAILTO:a@b.hu");
}

TEST(FieldAssistTest, RemarkSelectionOpensMailThenWeb) {
  EXPECT_EQ(RemarkSelectionLinks("a@b.hu"), std::vector<std::string>{"mailto:a@b.hu"});
  EXPECT_EQ(RemarkSelectionLinks("WwW.pelda.hu"), std::vector<std::string>{"WwW.pelda.hu"});
  EXPECT_EQ(RemarkSelectionLinks("info@www.pelda.hu"),
            (std::vector<std::string>{"mailto:info@www.pelda.hu", "info@www.pelda.hu"}));
  EXPECT_TRUE(RemarkSelectionLinks("szombat").empty());
}

TEST(FieldAssistTest, BudapestStreetMapAsksForStreetAndDistrict) {
  // The district is the second and third digit of the postal code ("1052" gives "05"). The street
  // is cut at its first blank, and "á" is encoded as its single Windows-1250 byte.
  EXPECT_EQ(MapAddress("1052", "Budapest", Cp("Váci utca 12")),
            std::string(kStreetFinderSite) + "utcakereso.php?utca=V%E1ci&ker=05&kepter=&Submit=utcakeres%E9s+%3E%3E");
  EXPECT_EQ(
      StreetMapAddress("1062", Cp("Andrássy")),
      std::string(kStreetFinderSite) + "utcakereso.php?utca=Andr%E1ssy&ker=06&kepter=&Submit=utcakeres%E9s+%3E%3E");
  // A one-character postal code gives an empty district instead of failing.
  EXPECT_EQ(StreetMapAddress("1", ""),
            std::string(kStreetFinderSite) + "utcakereso.php?utca=&ker=&kepter=&Submit=utcakeres%E9s+%3E%3E");
}

TEST(FieldAssistTest, TownMapTrimsTheTown) {
  // The blanks around the town are trimmed before encoding.
  EXPECT_EQ(MapAddress("9021", Cp("  Győr "), "Fő utca 1"),
            std::string(kSettlementFinderSite) + "telepuleskereso.php?telepules=Gy%F5r");
  EXPECT_EQ(MapAddress("", Cp("Pécs"), ""), TownMapAddress(Cp("Pécs")));
}

TEST(FieldAssistTest, WebSearchKeepsAnEmptyQuery) {
  EXPECT_EQ(WebSearchAddress(""), std::string(kWebSearchSite) + "search?hl=hu&q=");
  EXPECT_EQ(WebSearchAddress(Cp("Kovács Béla")),
            std::string(kWebSearchSite) + "search?hl=hu&q=Kov%C3%A1cs%20B%C3%A9la");
}

// The "&", "=" and "#" in a value are encoded, so they stay inside that value and cannot start
// another parameter.
TEST(FieldAssistTest, QueryValuesCannotAddParameters) {
  EXPECT_EQ(WebSearchAddress("a&hl=en#x"), std::string(kWebSearchSite) + "search?hl=hu&q=a%26hl%3Den%23x");
  EXPECT_EQ(TownMapAddress("Eger&x=1"),
            std::string(kSettlementFinderSite) + "telepuleskereso.php?telepules=Eger%26x%3D1");
  const std::string street = StreetMapAddress("1#&", "Fo&ker=99");
  EXPECT_EQ(street, std::string(kStreetFinderSite) +
                        "utcakereso.php?utca=Fo%26ker%3D99&ker=%23%26&kepter=&Submit=utcakeres%E9s+%3E%3E");
}

TEST(FieldAssistTest, SkypeCallEncodesOnlyWhatTheNameCannotHold) {
  struct Case {
    std::string name;
    const char* address;  // nullptr: no call
  };
  // "%" itself is encoded as "%25", so "%20" typed in a name is passed on as text and not read as
  // a space; "&" stays because the URI path allows it.
  const Case cases[] = {
      {"+36 30 123 4567", "skype:+36%2030%20123%204567?call"},
      {"  kovacs.bela ", "skype:kovacs.bela?call"},
      {"live:kovacs_1", "skype:live:kovacs_1?call"},
      {"a@b.hu", "skype:a@b.hu?call"},
      {"x?chat&y", "skype:x%3Fchat&y?call"},
      {"a#b%20c", "skype:a%23b%2520c?call"},
      {"a\tb\x7F<\"{", "skype:a%09b%7F%3C%22%7B?call"},
      {Cp("Kovács Béla"), "skype:Kov%C3%A1cs%20B%C3%A9la?call"},
      {"   ", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto address = SkypeCallAddress(c.name);
    // A null expected address means the name was blank once trimmed, so no call address should be
    // made.
    if (c.address == nullptr) {
      EXPECT_EQ(address, std::nullopt);
    } else {
      EXPECT_EQ(address, c.address);
    }
  }
}

}  // namespace
}  // namespace qht
