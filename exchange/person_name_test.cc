#include "exchange/person_name.h"

#include <gtest/gtest.h>

#include "exchange/test_cards.h"

namespace qht {
namespace {

TEST(PlaceName, KeepsTheWholeNameAndTheNameOfPartsWhereTheyDiffer) {
  struct Case {
    const char* whole;
    const char* of_parts;
    const char* company;  // taken before
    AddressCard expected;
  };
  const auto card = [](const char* nev, const char* ceg, std::vector<std::string> lines) {
    AddressCard made;
    made.nev = nev;
    made.ceg = ceg;
    made.extra_lines = std::move(lines);
    return made;
  };
  const Case cases[] = {
      {"Kovács Elek", "Kovács Elek", "", card("Kovács Elek", "", {})},
      {"Elek Kovács", "Kovács Elek", "", card("Elek Kovács", "", {})},
      {"", "Kovács Elek", "", card("Kovács Elek", "", {})},
      {"Kovács Elek", "", "", card("Kovács Elek", "", {})},
      // The parts add a prefix and a suffix.
      {"Jörg Müller", "Dr. Müller Jörg MBA", "", card("Dr. Müller Jörg MBA", "", {})},
      // A company in the whole name, a person in the parts.
      {"Apple Computer AG", "Müller Jörg", "", card("Müller Jörg", "Apple Computer AG", {})},
      {"Apple Computer", "Müller Jörg", "Apple Computer", card("Müller Jörg", "Apple Computer", {})},
      {"Példa Kft.", "Kiss Anna", "Másik Bt.", card("Kiss Anna", "Másik Bt.", {"Cég: Példa Kft."})},
      // A whole name the register cannot show beside parts it can.
      {"אפרים קישון", "Kishon Ephraim", "", card("Kishon Ephraim", "", {"Név: אפרים קישון"})},
      // Two different names: the whole one in the field, the other kept.
      {"Jóska", "Kovács József", "", card("Jóska", "", {"Név: Kovács József"})},
  };
  for (const Case& c : cases) {
    AddressCard placed;
    placed.ceg = c.company;
    PlaceName(placed, c.whole, c.of_parts);
    EXPECT_EQ(placed, c.expected) << c.whole << " / " << c.of_parts;
  }
}

}  // namespace
}  // namespace qht
