/*
 * Checks ReadVCardProperties and LooksLikeVCard on small files held in memory. CollectedCards
 * keeps each card's properties in order, Cards runs the reader over the bytes, and Values turns a
 * card into NAME=value strings for comparison. The tests cover folded lines, quoted-printable
 * values in named character sets, groups and parameters, nested and unterminated cards, and
 * telling a vCard from other files.
 */
#include "exchange/vcard_lines.h"

#include <gtest/gtest.h>

namespace qht {
namespace {

// The properties of each card; those of a card inside another are marked "nested".
class CollectedCards : public VCardEvents {
 public:
  void StartCard() override { cards.emplace_back(); }
  // The property is copied, because the reader reuses the same object for the next line. A nested
  // property gets "nested " put before its name.
  void Property(const VCardProperty& property, bool nested) override {
    cards.back().push_back(property);
    if (nested) cards.back().back().name.insert(0, "nested ");
  }
  void EndCard() override {}
  std::vector<std::vector<VCardProperty>> cards;
};

std::vector<std::vector<VCardProperty>> Cards(std::string_view bytes) {
  CollectedCards collected;
  ReadVCardProperties(bytes, collected);
  return collected.cards;
}

std::vector<std::string> Values(const std::vector<VCardProperty>& card) {
  std::vector<std::string> values;
  for (const VCardProperty& property : card) values.push_back(property.name + "=" + property.value);
  return values;
}

// A folded line loses only its first space or tab, so " ú sor" joins as "ú sor" right after
// "hossz". Both CRLF and LF count as line ends.
TEST(ReadVCardProperties, JoinsFoldedLinesWithCrLfOrLfAndAfterAByteOrderMark) {
  const auto cards = Cards(
      "\xEF\xBB\xBF"
      "BEGIN:VCARD\r\nVERSION:4.0\r\nNOTE:egy hossz\r\n ú sor\r\n\tfolyt\n atva\nEND:VCARD\r\n");
  ASSERT_EQ(cards.size(), 1u);
  EXPECT_EQ(Values(cards[0]), (std::vector<std::string>{"VERSION=4.0", "NOTE=egy hosszú sorfolytatva"}));
}

// The N value ends in a soft break "=", so the next line joins it with nothing removed or added. A
// bare QUOTED-PRINTABLE counts as the encoding, and =3D decodes to "=". TITLE names no charset and
// is not UTF-8, yet it is still converted.
TEST(ReadVCardProperties, DecodesQuotedPrintableWithSoftBreaksInTheNamedCharacterSet) {
  const auto cards = Cards(
      "BEGIN:VCARD\r\n"
      "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=C5=90ri;=C3=81rp=\r\n"
      "=C3=A1d;;;\r\n"
      "FN;CHARSET=ISO-8859-2;QUOTED-PRINTABLE:Ny=EDr=F5 Zs=F3fia =3D 1\r\n"
      "NOTE;CHARSET=WINDOWS-1250:\xF5r\xFC\r\n"
      "TITLE:\xE1rus\r\n"
      "END:VCARD\r\n");
  ASSERT_EQ(cards.size(), 1u);
  EXPECT_EQ(Values(cards[0]), (std::vector<std::string>{"N=Őri;Árpád;;;", "FN=Nyírő Zsófia = 1", "NOTE=őrü",
                                                        "TITLE=árus"}));
}

// The group item1. is dropped from the name, and bare WORK and VOICE count as types. A quoted
// value keeps its ";" and ",", and ^n in it becomes a newline.
TEST(ReadVCardProperties, ReadsGroupsParametersAndQuotedValues) {
  const auto cards = Cards(
      "BEGIN:VCARD\n"
      "item1.TEL;WORK;VOICE:1\n"
      "tel;type=\"home,voice\";PREF=1:2\n"
      "ADR;LABEL=\"Fő u. 1.^nBudapest; 1011\";TYPE=work:;;Fő u. 1.\n"
      "END:VCARD\n");
  ASSERT_EQ(cards.size(), 1u);
  const std::vector<VCardProperty>& card = cards[0];
  ASSERT_EQ(card.size(), 3u);
  EXPECT_EQ(card[0].name, "TEL");
  EXPECT_TRUE(card[0].HasType("work"));
  EXPECT_TRUE(card[0].HasType("VOICE"));
  EXPECT_FALSE(card[0].HasType("cell"));
  EXPECT_TRUE(card[1].HasType("home"));
  EXPECT_TRUE(card[1].HasType("voice"));
  EXPECT_EQ(card[1].Parameter("PREF"), "1");
  EXPECT_EQ(card[2].Parameter("LABEL"), "Fő u. 1.\nBudapest; 1011");
  EXPECT_EQ(card[2].value, ";;Fő u. 1.");
}

// Text before the first BEGIN is left out. The AGENT's inner card comes inside the outer card,
// marked nested with its own BEGIN and END. A lower-case vcard is accepted, and the last card is
// reported although it has no END.
TEST(ReadVCardProperties, KeepsEachCardWithTheCardsNestedInsideAndLeavesOutWhatLiesOutside) {
  const auto cards = Cards(
      "szemét\r\n"
      "BEGIN:VCARD\r\nFN:Első\r\nAGENT:\r\nBEGIN:VCARD\r\nFN:Beágyazott\r\nEND:VCARD\r\nEMAIL:a@b.hu\r\nEND:VCARD\r\n"
      "BEGIN:vcard\r\nFN:Második\r\nEND:vcard\r\n"
      "BEGIN:VCARD\r\nFN:Harmadik, vége nélkül\r\n");
  ASSERT_EQ(cards.size(), 3u);
  EXPECT_EQ(Values(cards[0]), (std::vector<std::string>{"FN=Első", "AGENT=", "nested BEGIN=VCARD",
                                                        "nested FN=Beágyazott", "nested END=VCARD", "EMAIL=a@b.hu"}));
  EXPECT_EQ(Values(cards[1]), (std::vector<std::string>{"FN=Második"}));
  EXPECT_EQ(Values(cards[2]), (std::vector<std::string>{"FN=Harmadik, vége nélkül"}));
}

// A file with a UTF-16 little-endian byte order mark is recognised as well. An empty file does not
// count as a vCard.
TEST(LooksLikeVCard, TellsAVCardFromOtherFiles) {
  EXPECT_TRUE(LooksLikeVCard("\xEF\xBB\xBF\r\nbegin:vcard\r\n"));
  EXPECT_TRUE(LooksLikeVCard(std::string("\xFF\xFE" "B\0E\0G\0I\0N\0:\0V\0C\0A\0R\0D\0", 24)));
  EXPECT_FALSE(LooksLikeVCard("Name,E-mail Address\r\nBEGIN:VCARD\r\n"));
  EXPECT_FALSE(LooksLikeVCard(""));
}

}  // namespace
}  // namespace qht
