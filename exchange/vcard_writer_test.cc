/*
 * Checks AppendVCard by its exact output for a full card, and for the second mobile and photo in
 * each version. It also checks line folding, and reads the output back with VCardCards to compare
 * whole cards. Further cases cover when a second mobile counts as a Skype name and remark lines
 * that go out as properties and come back as extra lines. The last case keeps zero bytes out of
 * both the vCard and the CSV output.
 */
#include "exchange/vcard_writer.h"

#include <gtest/gtest.h>

#include "exchange/test_cards.h"

#include "exchange/csv_cards.h"
#include "exchange/picture_data.h"
#include "exchange/vcard_reader.h"

namespace qht {
namespace {

// ceg holds a semicolon and utca holds commas, so escaping shows in ORG and ADR. mobil2 is a Skype
// name, so it goes out as IMPP.
AddressCard Sample() {
  AddressCard card;
  card.nev = "Dr. Kovács Elek";
  card.titulus = "ügyvéd";
  card.ceg = "Kovács; Társa";
  card.telefon = "+36 1 111 1111";
  card.mobil1 = "+36 30 222 2222";
  card.mobil2 = "kovacs.elek";
  card.fax = "+36 1 333 3333";
  card.email = "elek@kovacs.hu";
  card.orszag = "Magyarország";
  card.irsz = "1011";
  card.helyseg = "Budapest";
  card.utca = "Fő u. 1., fszt. 2.";
  card.web = "https://kovacs.hu";
  card.megjegyzes = "első sor\nmásodik sor";
  return card;
}

TEST(AppendVCard, WritesVersion40WithTheFieldsMapped) {
  std::string out;
  AppendVCard(out, Sample(), VCardVersion::k40);
  // N holds family, given, an empty component, the prefix "Dr." and an empty suffix, in that
  // order.
  EXPECT_EQ(out,
            "BEGIN:VCARD\r\n"
            "VERSION:4.0\r\n"
            "FN:Dr. Kovács Elek\r\n"
            "N:Kovács;Elek;;Dr.;\r\n"
            "TITLE:ügyvéd\r\n"
            "ORG:Kovács\\; Társa\r\n"
            "TEL;TYPE=voice:+36 1 111 1111\r\n"
            "TEL;TYPE=cell:+36 30 222 2222\r\n"
            "IMPP:skype:kovacs.elek\r\n"
            "TEL;TYPE=fax:+36 1 333 3333\r\n"
            "EMAIL:elek@kovacs.hu\r\n"
            "ADR:;;Fő u. 1.\\, fszt. 2.;Budapest;;1011;Magyarország\r\n"
            "URL:https://kovacs.hu\r\n"
            "NOTE:első sor\\nmásodik sor\r\n"
            "END:VCARD\r\n");
}

TEST(AppendVCard, WritesTheSecondMobileAndThePhotoAsEachVersionWants) {
  AddressCard card;
  card.nev = "Ács";
  card.mobil2 = "+36 20 444 4444";
  card.photo = CardPhoto{"\x89PNG\r\n\x1A\n", "image/png"};
  std::string v4, v3;
  AppendVCard(v4, card, VCardVersion::k40);
  AppendVCard(v3, card, VCardVersion::k30);
  // A one-word name fills only the family component of N.
  const std::string common = "FN:Ács\r\nN:Ács;;;;\r\nTEL;TYPE=cell;X-QHT-FIELD=Mobil2:+36 20 444 4444\r\n";
  // 4.0 embeds the photo as a data: URI, while 3.0 uses ENCODING=b with a type taken from the
  // media type.
  EXPECT_EQ(v4, "BEGIN:VCARD\r\nVERSION:4.0\r\n" + common + "PHOTO:data:image/png;base64,iVBORw0KGgo=\r\nEND:VCARD\r\n");
  EXPECT_EQ(v3, "BEGIN:VCARD\r\nVERSION:3.0\r\n" + common + "PHOTO;ENCODING=b;TYPE=PNG:iVBORw0KGgo=\r\nEND:VCARD\r\n");
}

TEST(AppendVCard, FoldsLinesAt75BytesWithoutSplittingACharacter) {
  AddressCard card;
  // "NOTE:" takes 5 bytes, so the 70 'a's fill the first line to exactly 75 and the two-byte
  // characters land right at a fold.
  card.megjegyzes = std::string(70, 'a') + "őőőőő" + std::string(200, 'b');
  std::string out;
  AppendVCard(out, card, VCardVersion::k40);
  for (std::size_t start = 0; start < out.size();) {
    const std::size_t end = out.find("\r\n", start);
    ASSERT_NE(end, std::string::npos);
    const std::string line = out.substr(start, end - start);
    EXPECT_LE(line.size(), 75u) << line;
    if (line.starts_with(' ')) {
      // A byte of the form 10xxxxxx right after the fold's space would be the middle of a UTF-8
      // character.
      EXPECT_NE(static_cast<unsigned char>(line.at(1)) & 0xC0, 0x80) << line;
    }
    start = end + 2;
  }
  // Reading unfolds the lines, so the remark must come back byte for byte.
  EXPECT_EQ(VCardCards(out).at(0).megjegyzes, card.megjegyzes);
}

TEST(AppendVCard, EveryCardComesBackAsItWasWritten) {
  AddressCard only_second_mobile;
  only_second_mobile.nev = "Bíró Béla";
  only_second_mobile.mobil2 = "06 30 123 4567";
  AddressCard skype_and_photo = Sample();
  // 304 bytes give 408 base64 characters, so the photo line is folded several times.
  skype_and_photo.photo = CardPhoto{std::string("\xFF\xD8\xFF\xE1", 4) + std::string(300, 'x'), "image/jpeg"};
  AddressCard escapes;
  // The backslash, comma and semicolon reach both FN and N's components. The empty line inside the
  // note must survive as well.
  escapes.nev = "A\\B, C; D";
  escapes.megjegyzes = "vessző, pontosvessző; fordított\\perjel\n\nüres sor fölötte";
  for (const AddressCard& card : {only_second_mobile, skype_and_photo, escapes})
    for (VCardVersion version : {VCardVersion::k30, VCardVersion::k40}) {
      std::string out;
      AppendVCard(out, card, version);
      const auto read = VCardCards(out);
      ASSERT_EQ(read.size(), 1u);
      EXPECT_EQ(read[0], card) << out;
    }
}

TEST(AppendVCard, ASecondMobileGoesOutAsSkypeOnlyWhenItIsASkypeName) {
  // The first two begin with a letter and hold only allowed characters. "0630ABC" begins with a
  // digit and the last holds spaces, so both go out as a typed phone.
  const std::pair<const char*, const char*> cases[] = {
      {"kovacs.elek", "IMPP:skype:kovacs.elek\r\n"},
      {"live:kovacs_1", "IMPP:skype:live:kovacs_1\r\n"},
      {"0630ABC", "TEL;TYPE=cell;X-QHT-FIELD=Mobil2:0630ABC\r\n"},
      {"06 30 123 4567 mellék 12", "TEL;TYPE=cell;X-QHT-FIELD=Mobil2:06 30 123 4567 mellék 12\r\n"},
  };
  for (const auto& [mobil2, written] : cases) {
    AddressCard card;
    card.nev = "X";
    card.mobil2 = mobil2;
    std::string out;
    AppendVCard(out, card, VCardVersion::k40);
    EXPECT_NE(out.find(written), std::string::npos) << out;
    // Either way the reader puts the value back into mobil2.
    EXPECT_EQ(VCardCards(out).at(0).mobil2, mobil2);
  }
}

// The remark lines an import made of properties go back out as those
// properties, so that another address book gets them as such; and they come
// back in as the same lines.
TEST(AppendVCard, RemarkLinesGoBackOutAsThePropertiesTheyCameFrom) {
  AddressCard card = Sample();
  // Sample fills email, mobil1 and mobil2, so the E-mail and Mobil lines may go out. "nem szám" is
  // no phone number, so that line stays in the note. The anniversary goes out only in 4.0.
  card.megjegyzes =
      "első sor\n"
      "E-mail: masik@kovacs.hu\n"
      "Születésnap: 1980-05-12\n"
      "Mobil: +36 70 555 6666\n"
      "Telefon: nem szám\n"
      "Évforduló: --06-01";
  std::string v4, v3;
  AppendVCard(v4, card, VCardVersion::k40);
  AppendVCard(v3, card, VCardVersion::k30);
  for (const char* property : {"EMAIL:masik@kovacs.hu\r\n", "BDAY:1980-05-12\r\n", "TEL;TYPE=cell:+36 70 555 6666\r\n",
                               "ANNIVERSARY:--06-01\r\n", "NOTE:első sor\\nTelefon: nem szám\r\n"})
    EXPECT_NE(v4.find(property), std::string::npos) << property << "\n" << v4;
  // In 3.0 the anniversary line stays in the note after the kept lines.
  EXPECT_NE(v3.find("NOTE:első sor\\nTelefon: nem szám\\nÉvforduló: --06-01\r\n"), std::string::npos) << v3;
  const AddressCard back = VCardCards(v4).at(0);
  // The reader gives the properties back as extra_lines, apart from the note.
  EXPECT_EQ(back.megjegyzes, "első sor\nTelefon: nem szám");
  EXPECT_EQ(back.extra_lines, (std::vector<std::string>{"E-mail: masik@kovacs.hu", "Születésnap: 1980-05-12",
                                                        "Mobil: +36 70 555 6666", "Évforduló: --06-01"}));
  std::string again;
  AppendVCard(again, back, VCardVersion::k40);
  // A second round trip changes nothing.
  EXPECT_EQ(again, v4);
}

// A remark stored before zero bytes were kept out of the register.
TEST(AppendVCard, AZeroByteIsNeverWrittenOut) {
  AddressCard card;
  card.nev = "Kiss Anna";
  // 14 bytes: "első" is 5 in UTF-8, then the zero, then "második" is 8.
  card.megjegyzes = std::string("első\0második", 14);
  std::string vcard, csv;
  AppendVCard(vcard, card, VCardVersion::k40);
  AppendCsvCard(csv, card);
  for (const std::string& out : {vcard, csv}) EXPECT_EQ(out.find('\0'), std::string::npos) << out;
  // The writer puts U+FFFD in place of the zero, and the reader keeps it.
  EXPECT_EQ(VCardCards(vcard).at(0).megjegyzes, "első\uFFFDmásodik");
}

}  // namespace
}  // namespace qht
