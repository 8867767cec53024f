#include "exchange/vcard_reader.h"

#include <gtest/gtest.h>

#include "exchange/test_cards.h"

#include "exchange/picture_data.h"

namespace qht {
namespace {

using Lines = std::vector<std::string>;

const std::string kJpeg = std::string("\xFF\xD8\xFF\xE0\0\x10JFIF\0", 11) + std::string(90, '\x5A') + "\xFF\xD9";
const std::string kPng = std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16) + std::string(40, '\x01');

// Base64 folded as a webmail writes it: 60 characters a line, each continuation starting with a space.
std::string Folded(const std::string& base64) {
  std::string folded;
  for (std::size_t i = 0; i < base64.size(); i += 60) folded += (i > 0 ? "\r\n " : "") + base64.substr(i, 60);
  return folded;
}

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
  EXPECT_EQ(anna.extra_lines, (Lines{"Becenév: Panni", "Személyhívó: 111", "Telefon: 333", "Web: https://b.hu",
                                     "Üzenetküldő: xmpp:anna@example.org", "X-CUSTOM-FIELD: egyéb",
                                     "Szerepkör: tulajdonos"}));
}

}  // namespace
}  // namespace qht
