/*
 * Tests ReadVCards end to end. Each test writes vCard text as some phone, webmail or desktop
 * exporter would, reads it through VCardCards, and compares whole AddressCards or chosen fields
 * with what a person should see. The cases cover versions 2.1, 3.0 and 4.0, folded and unfolded
 * lines, quoted-printable text, character sets, UTF-16 input, embedded pictures, and the remark
 * lines that keep whatever has no field or finds its field taken.
 */
#include "exchange/vcard_reader.h"

#include <gtest/gtest.h>

#include "exchange/test_cards.h"

#include "exchange/picture_data.h"
#include "tables/cp1250.h"

namespace qht {
namespace {

using namespace std::string_literals;
using Lines = std::vector<std::string>;

// A small picture the tests expect to be named "image/jpeg". At 103 bytes its base64 is 140
// characters, so it spans several lines at both the 60- and 76-character widths used below.
const std::string kJpeg = std::string("\xFF\xD8\xFF\xE0\0\x10JFIF\0", 11) + std::string(90, '\x5A') + "\xFF\xD9";
// A small picture the tests expect to be named "image/png". At 56 bytes its base64 is 76
// characters, which the 4.0 test folds after 20.
const std::string kPng = std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16) + std::string(40, '\x01');

// Base64 folded as a webmail writes it: 60 characters a line, each continuation starting with a space.
std::string Folded(const std::string& base64) {
  std::string folded;
  // For 140 characters this gives 60, then CRLF, a space and 60 more, then CRLF, a space and the
  // last 20.
  for (std::size_t i = 0; i < base64.size(); i += 60) folded += (i > 0 ? "\r\n " : "") + base64.substr(i, 60);
  return folded;
}

// The first card has three cell numbers, so the third overflows to a "Mobil" line. Its NOTE ends a
// line with "=", which joins the two physical lines, and its =0D=0A becomes one LF. The second
// card has no FN, so its name comes from N in ISO-8859-2. Its WORK;VOICE number is a landline.
TEST(CardsFromVCard, APhonesVersion21WithQuotedPrintableNames) {
  const auto cards = VCardCards(
      "BEGIN:VCARD\r\n"
      "VERSION:2.1\r\n"
      "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=C5=90ri;=C3=81rp=C3=A1d;;;\r\n"
      "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=C5=90ri =C3=81rp=C3=A1d\r\n"
      "TEL;CELL:+36 30 111 2222\r\n"
      "TEL;CELL:+36 20 333 4444\r\n"
      "TEL;CELL:+36 70 555 6666\r\n"
      "TEL;HOME:+36 1 234 5678\r\n"
      "EMAIL;HOME:arpad@example.hu\r\n"
      "NOTE;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Hossz=C3=BA megjegyz=C3=A9s, ami k=C3=A9t sorba =\r\n"
      "t=C3=B6rdel=0D=0A=C3=BAj sor\r\n"
      "BDAY:19800512\r\n"
      "END:VCARD\r\n"
      "BEGIN:VCARD\r\n"
      "VERSION:2.1\r\n"
      "N;CHARSET=ISO-8859-2;ENCODING=QUOTED-PRINTABLE:Ny=EDr=F5;Zs=F3fia;;;\r\n"
      "TEL;WORK;VOICE:06 1 987 6543\r\n"
      "END:VCARD\r\n");
  ASSERT_EQ(cards.size(), 2u);
  AddressCard arpad;
  arpad.nev = "Őri Árpád";
  arpad.mobil1 = "+36 30 111 2222";
  arpad.mobil2 = "+36 20 333 4444";
  arpad.telefon = "+36 1 234 5678";
  arpad.email = "arpad@example.hu";
  arpad.megjegyzes = "Hosszú megjegyzés, ami két sorba tördel\núj sor";
  arpad.extra_lines = {"Mobil: +36 70 555 6666", "Születésnap: 1980-05-12"};
  EXPECT_EQ(cards[0], arpad);
  AddressCard zsofia;
  zsofia.nev = "Nyírő Zsófia";
  zsofia.telefon = "06 1 987 6543";
  EXPECT_EQ(cards[1], zsofia);
}

// Some phones write a 2.1 picture's base64 lines without indenting them and
// end the value with a blank line.
TEST(CardsFromVCard, AVersion21PictureWhoseLinesAreNotIndented) {
  std::string base64 = EncodeBase64(kJpeg), lines;
  // Each 76-character line ends in CRLF with no leading space, and a blank line follows, as in the
  // test comment above.
  for (std::size_t i = 0; i < base64.size(); i += 76) lines += base64.substr(i, 76) + "\r\n";
  const auto cards = VCardCards(
      "BEGIN:VCARD\r\n"
      "VERSION:2.1\r\n"
      "N:Kiss;Ilona\r\n"
      "PHOTO;ENCODING=BASE64;TYPE=JPEG:\r\n" +
      lines +
      "\r\n"
      "TEL;CELL:+36 30 111 2222\r\n"
      "END:VCARD\r\n");
  ASSERT_EQ(cards.size(), 1u);
  AddressCard ilona;
  ilona.nev = "Kiss Ilona";
  ilona.mobil1 = "+36 30 111 2222";
  ilona.photo = CardPhoto{kJpeg, "image/jpeg"};
  EXPECT_EQ(cards[0], ilona);
}

// The second voice number, EMAIL and ADR find their fields taken and become remark lines. The
// second ADR's parts are reordered, postal code and locality first. PRODID, UID and REV leave no
// trace.
TEST(CardsFromVCard, AWebmailsVersion30WithSeveralPhonesAndAPhoto) {
  const auto cards = VCardCards(
      "BEGIN:VCARD\r\n"
      "VERSION:3.0\r\n"
      "PRODID:-//Example Webmail//EN\r\n"
      "N:Kiss;Ilona;;dr.;\r\n"
      "FN:dr. Kiss Ilona\r\n"
      "ORG:Példa Kft.;Pénzügy\r\n"
      "TITLE:főkönyvelő\r\n"
      "TEL;TYPE=WORK,VOICE:+36 1 555 0101\r\n"
      "TEL;TYPE=HOME,VOICE:+36 1 555 0202\r\n"
      "TEL;TYPE=CELL:+36 30 555 0303\r\n"
      "TEL;TYPE=WORK,FAX:+36 1 555 0404\r\n"
      "EMAIL;TYPE=INTERNET,PREF:ilona.kiss@pelda.hu\r\n"
      "EMAIL;TYPE=INTERNET:ilona@otthon.hu\r\n"
      "ADR;TYPE=WORK:;;Váci út 12.;Budapest;;1132;Magyarország\r\n"
      "ADR;TYPE=HOME:;;Fő utca 3.;Szentendre;Pest;2000;Magyarország\r\n"
      "PHOTO;ENCODING=b;TYPE=JPEG:" + Folded(EncodeBase64(kJpeg)) + "\r\n"
      "UID:1234-5678\r\n"
      "REV:2024-01-01T00:00:00Z\r\n"
      "END:VCARD\r\n");
  ASSERT_EQ(cards.size(), 1u);
  AddressCard ilona;
  ilona.nev = "dr. Kiss Ilona";
  ilona.titulus = "főkönyvelő";
  ilona.ceg = "Példa Kft.";
  ilona.telefon = "+36 1 555 0101";
  ilona.mobil1 = "+36 30 555 0303";
  ilona.fax = "+36 1 555 0404";
  ilona.email = "ilona.kiss@pelda.hu";
  ilona.utca = "Váci út 12.";
  ilona.helyseg = "Budapest";
  ilona.irsz = "1132";
  ilona.orszag = "Magyarország";
  ilona.extra_lines = {"Részleg: Pénzügy", "Telefon: +36 1 555 0202", "E-mail: ilona@otthon.hu",
                       "Cím: 2000 Szentendre, Fő utca 3., Pest, Magyarország"};
  ilona.photo = CardPhoto{kJpeg, "image/jpeg"};
  EXPECT_EQ(cards[0], ilona);
}

// Uses LF line ends and a fold that splits a UTF-8 character between \xC3 and \xA1. It also has
// escaped commas and semicolons, a tel: URI, a Skype IMPP, a URL whose commas stay, a folded data
// URI and a birthday with no year.
TEST(CardsFromVCard, AVersion40FileWithFoldedLinesAndEscapedCommas) {
  const std::string png = EncodeBase64(kPng);
  const auto cards = VCardCards(
      "BEGIN:VCARD\n"
      "VERSION:4.0\n"
      "FN:Szabó Gergely\n"
      "N:Szabó;Gergely;;;\n"
      "ORG:Szabó\\, Nagy és Társa Bt.\n"
      "ROLE:ügyvezető\n"
      "TEL;VALUE=uri;TYPE=\"voice,cell\":tel:+36-30-123-4567\n"
      "IMPP:skype:szabo.gergely\n"
      "URL:https://szabo.example/?a=1,b=2\n"
      "ADR;TYPE=work:;;Kossuth Lajos u. 5\\, 2. em.;Debrecen;;4024;Magyarorsz\xC3\n"
      " \xA1g\n"
      "NOTE:Első sor\\nMásodik sor\\, vesszővel\\; pontosvesszővel. Ez a sor olyan hosszú\\, hogy a \n"
      " 75 bájtos határon túl folytatódik.\n"
      "PHOTO:data:image/png;base64," + png.substr(0, 20) + "\n " + png.substr(20) + "\n"
      "BDAY:--0415\n"
      "END:VCARD\n");
  ASSERT_EQ(cards.size(), 1u);
  AddressCard gergely;
  gergely.nev = "Szabó Gergely";
  gergely.titulus = "ügyvezető";
  gergely.ceg = "Szabó, Nagy és Társa Bt.";
  gergely.mobil1 = "+36-30-123-4567";
  gergely.mobil2 = "szabo.gergely";
  gergely.web = "https://szabo.example/?a=1,b=2";
  gergely.utca = "Kossuth Lajos u. 5, 2. em.";
  gergely.helyseg = "Debrecen";
  gergely.irsz = "4024";
  gergely.orszag = "Magyarország";
  gergely.megjegyzes =
      "Első sor\nMásodik sor, vesszővel; pontosvesszővel. Ez a sor olyan hosszú, hogy a 75 bájtos határon túl "
      "folytatódik.";
  gergely.extra_lines = {"Születésnap: --04-15"};
  gergely.photo = CardPhoto{kPng, "image/png"};
  EXPECT_EQ(cards[0], gergely);
}

TEST(CardsFromVCard, APhotoThatIsNotEmbeddedIsNamedInTheRemarkAndNeverFetched) {
  struct PhotoCase {
    std::string property;
    Lines lines;
  };
  // Two URIs are only named. Undecodable base64, and base64 of plain text, end as unknown
  // pictures. A LOGO's embedded bytes are never copied.
  const PhotoCase cases[] = {
      {"PHOTO;VALUE=uri:https://example.com/a.jpg", {"Fénykép (nem töltöttem le): https://example.com/a.jpg"}},
      {"PHOTO:file:///etc/passwd", {"Fénykép (nem töltöttem le): file:///etc/passwd"}},
      {"PHOTO;ENCODING=b;TYPE=JPEG:!!nem base64!!", {"Fénykép: ismeretlen formátumú kép, nem került át"}},
      {"PHOTO;ENCODING=b;TYPE=JPEG:" + EncodeBase64("csak szöveg"),
       {"Fénykép: ismeretlen formátumú kép, nem került át"}},
      {"LOGO;ENCODING=b;TYPE=PNG:" + EncodeBase64(kPng), {"Logó: beágyazott adat, nem került át"}},
  };
  for (const PhotoCase& c : cases) {
    const auto cards = VCardCards("BEGIN:VCARD\r\nFN:X\r\n" + c.property + "\r\nEND:VCARD\r\n");
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_FALSE(cards[0].photo.has_value()) << c.property;
    EXPECT_EQ(cards[0].extra_lines, c.lines) << c.property;
  }
}

TEST(CardsFromVCard, WhatFindsItsFieldTakenOrHasNoneBecomesARemarkLine) {
  const auto cards = VCardCards(
      "BEGIN:VCARD\r\nVERSION:3.0\r\n"
      "N:Tóth;Anna;;;\r\n"
      "NICKNAME:Panni\r\n"
      "TITLE:igazgató\r\nROLE:tulajdonos\r\n"
      "TEL;TYPE=PAGER:111\r\nTEL:222\r\nTEL;TYPE=VOICE:333\r\n"
      "URL:https://a.hu\r\nURL:https://b.hu\r\n"
      "X-SKYPE:anna.toth\r\nIMPP:xmpp:anna@example.org\r\n"
      "X-CUSTOM-FIELD:egyéb\r\n"
      "END:VCARD\r\n");
  ASSERT_EQ(cards.size(), 1u);
  const AddressCard& anna = cards[0];
  EXPECT_EQ(anna.nev, "Tóth Anna");
  EXPECT_EQ(anna.titulus, "igazgató");
  EXPECT_EQ(anna.telefon, "222");
  EXPECT_EQ(anna.web, "https://a.hu");
  EXPECT_EQ(anna.mobil2, "anna.toth");
  // The ROLE line comes last even though ROLE precedes the other properties, because roles are
  // placed at the end of the card after TITLE has filled titulus.
  EXPECT_EQ(anna.extra_lines, (Lines{"Becenév: Panni", "Személyhívó: 111", "Telefon: 333", "Web: https://b.hu",
                                     "Üzenetküldő: xmpp:anna@example.org", "X-CUSTOM-FIELD: egyéb",
                                     "Szerepkör: tulajdonos"}));
}

// One card read from its properties between BEGIN and END.
AddressCard OneCard(const std::string& properties) {
  const auto cards = VCardCards("BEGIN:VCARD\r\n" + properties + "END:VCARD\r\n");
  EXPECT_EQ(cards.size(), 1u) << properties;
  return cards.empty() ? AddressCard{} : cards[0];
}

// When FN and N disagree, the name is built from N. Here the FN is expected in ceg for one card
// and as a "Név" line for the other.
TEST(CardsFromVCard, TheNameOfPartsIsKeptBesideTheWholeName) {
  const AddressCard jorg = OneCard(
      "VERSION:3.0\r\nFN:Apple Computer AG\r\nN:M\xC3\xBCller;J\xC3\xB6rg;;Dr.;MBA\r\n");
  EXPECT_EQ(jorg.nev, "Dr. Müller Jörg MBA");
  EXPECT_EQ(jorg.ceg, "Apple Computer AG");
  const AddressCard ephraim = OneCard("VERSION:3.0\r\nFN:אפרים קישון\r\nN:Kishon;Ephraim;;;\r\n");
  EXPECT_EQ(ephraim.nev, "Kishon Ephraim");
  EXPECT_EQ(ephraim.extra_lines, (Lines{"Név: אפרים קישון"}));
}

// Outlook's 2.1 export gives addresses only as labels.
TEST(CardsFromVCard, ALabelIsTheAddressWhereNoAdrGivesOne) {
  // The first label has a postal line and a country and fills the address. The second has its code
  // at the end and becomes a "Cím" line, because the address is already taken.
  const AddressCard outlook = OneCard(
      "VERSION:2.1\r\nN:Kiss;Anna\r\n"
      "LABEL;WORK;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:F=C5=91 u. 1.=0D=0A1011 Budapest=0D=0AMagyarorsz=C3=A1g\r\n"
      "LABEL;HOME;ENCODING=QUOTED-PRINTABLE:R=F3zsa u. 2.=0D=0ASzeged 6720\r\n");
  AddressCard anna;
  anna.nev = "Kiss Anna";
  anna.utca = "Fő u. 1.";
  anna.irsz = "1011";
  anna.helyseg = "Budapest";
  anna.orszag = "Magyarország";
  anna.extra_lines = {"Cím: Rózsa u. 2., Szeged 6720"};
  EXPECT_EQ(outlook, anna);

  AddressCard only_label;
  only_label.utca = "Pf. 12, Szentendre";
  EXPECT_EQ(OneCard("LABEL:Pf. 12\\nSzentendre\r\n"), only_label);
  // A label that restates the address adds nothing.
  EXPECT_TRUE(OneCard("ADR:;;Fő u. 1.;Budapest;;1011;\r\nLABEL:Fő u. 1.\\n1011 Budapest\r\n").extra_lines.empty());
}

TEST(CardsFromVCard, WhatCannotBeReadAsAPropertyIsKeptNotDropped) {
  // A NUL inside FN is read as U+FFFD. The unindented NOTE continuation has no colon and becomes a
  // "Nem értelmezett sor" line. The card after AGENT collapses into one "Beágyazott névjegy" line
  // without its VERSION.
  const AddressCard card = OneCard(
      "VERSION:2.1\r\n"
      "FN:Kiss\0Anna\r\n"s
      "NOTE:első sor\r\n"
      "a hajtás szóköze elveszett\r\n"
      "AGENT:\r\nBEGIN:VCARD\r\nVERSION:2.1\r\nFN:Nagy Béla\r\nTEL:+36 1 111\r\nX-\xE9V:1\r\nEND:VCARD\r\n"
      "EMAIL:anna@example.hu\r\n");
  AddressCard anna;
  anna.nev = "Kiss\uFFFDAnna";
  anna.megjegyzes = "első sor";
  anna.email = "anna@example.hu";
  anna.extra_lines = {"Nem értelmezett sor: a hajtás szóköze elveszett",
                      "Beágyazott névjegy: FN: Nagy Béla; TEL: +36 1 111; X-éV: 1"};
  EXPECT_EQ(card, anna);
}

TEST(CardsFromVCard, ReadsEveryCharacterSetByItsNameAndMarksWhatItCannotRead) {
  // Each case declares a CHARSET. Bytes invalid in the declared UTF-8 become U+FFFD. Under an
  // unknown name, valid UTF-8 is kept and invalid bytes are replaced.
  const std::pair<std::string, const char*> cases[] = {
      {"FN;CHARSET=Windows-1252;ENCODING=QUOTED-PRINTABLE:Bj=F8rn =C5ngstr=F6m", "Bjørn Ångström"},
      {"FN;CHARSET=ISO-8859-1:\x80 Bj\xF8rn", "€ Bjørn"},
      {"FN;CHARSET=latin2:\xD5ri", "Őri"},
      {"FN;CHARSET=windows-1251:\xC8\xE2\xE0\xED", "Иван"},
      {"FN;CHARSET=KOI8-R:\xE9\xD7\xC1\xCE", "Иван"},
      {"FN;CHARSET=Shift_JIS:\x8E\x52\x93\x63", "山田"},
      {"FN;CHARSET=UTF-8:\xC3\x81rv\xEDzt\xC5\xB1r\xC5\x91", "Árv\uFFFDztűrő"},
      {"FN;CHARSET=X-UNKNOWN:\xC3\x81rv\xEDz", "Árv\uFFFDz"},
      {"FN;CHARSET=X-UNKNOWN:Árvíz", "Árvíz"},
  };
  for (const auto& [property, name] : cases) EXPECT_EQ(OneCard(property + "\r\n").nev, name) << property;
}

TEST(CardsFromVCard, TakesValuesAsPhonesAndWebmailWriteThem) {
  const std::string jpeg = EncodeBase64(kJpeg);
  // A webmail's escaped colon and comma in a URL are unescaped.
  EXPECT_EQ(OneCard("URL:http\\://www.example.com/a\\,b\r\n").web, "http://www.example.com/a,b");
  EXPECT_EQ(OneCard("VERSION:4.0\r\nTEL;TYPE=cell:tel:+36-30-123-4567\r\n").mobil1, "+36-30-123-4567");
  // Each of these imperfect pictures must still be decoded to kJpeg, with no remark line left
  // behind.
  const std::string photos[] = {
      "PHOTO;ENCODING=b;TYPE=JPEG:" + jpeg + "=",        // one padding too many
      "PHOTO:data:image/jpeg;base64\\," + jpeg,         // the data URI's comma escaped
      "PHOTO;TYPE=JPEG:" + Folded(jpeg),                 // 3.0 without ENCODING
  };
  for (const std::string& photo : photos) {
    const AddressCard card = OneCard("VERSION:3.0\r\nFN:Kép\r\n" + photo + "\r\n");
    EXPECT_EQ(card.photo, (CardPhoto{kJpeg, "image/jpeg"})) << photo;
    EXPECT_TRUE(card.extra_lines.empty()) << photo;
  }
}

TEST(CardsFromVCard, ReadsUtf16WithoutAByteOrderMark) {
  const std::string text = "BEGIN:VCARD\r\nFN:Őri Árpád\r\nEND:VCARD\r\n";
  std::string little, big;
  // Each code point of the text becomes two bytes in each byte order. Every character used here
  // fits in 16 bits, so no surrogate pairs are needed.
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length = 0;
    const char32_t c = NextCodePoint(text, i, length);
    little += static_cast<char>(c & 0xFF);
    little += static_cast<char>(c >> 8);
    big += static_cast<char>(c >> 8);
    big += static_cast<char>(c & 0xFF);
    i += length;
  }
  for (const std::string& bytes : {little, big}) {
    const auto cards = VCardCards(bytes);
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].nev, "Őri Árpád");
  }
}

}  // namespace
}  // namespace qht
