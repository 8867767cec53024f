/*
 * Checks reading contacts from CSV and writing them out. The reading tests give CsvCards only
 * bytes and compare whole cards. They cover the header layouts of several address books, Hungarian
 * headings, separators, character sets, and cells that no field holds, which turn into labelled
 * remark lines. The writing tests read their own output back, to show that the formula guard
 * survives the round trip.
 */
#include "exchange/csv_cards.h"

#include <gtest/gtest.h>

#include "exchange/test_cards.h"

namespace qht {
namespace {

using namespace std::string_literals;
using Lines = std::vector<std::string>;

// The quoted note holds a CRLF, the separator and a doubled quote; the expected note has a bare
// line feed and a single quote in their place. The last row, of separators alone, reaches the card
// reader as empty cells, yet no second card comes of it.
TEST(CardsFromCsv, ASemicolonFileWithAQuotedNoteOfSeveralLines) {
  const auto cards = CsvCards(
      "\xEF\xBB\xBF"
      "Nev;Titulus;Ceg;Telefon;Mobil1;Megjegyzes;Azon\r\n"
      "Kovács Elek;ügyvéd;Kovács és Társa;+36 1 111 1111;+36 30 222 2222;\"első sor\r\n"
      "második; sor\r\n\"\"idézett\"\"\";12\r\n"
      ";;;;;;\r\n");
  ASSERT_TRUE(cards);
  ASSERT_EQ(cards->size(), 1u);
  AddressCard elek;
  elek.nev = "Kovács Elek";
  elek.titulus = "ügyvéd";
  elek.ceg = "Kovács és Társa";
  elek.telefon = "+36 1 111 1111";
  elek.mobil1 = "+36 30 222 2222";
  elek.megjegyzes = "első sor\nmásodik; sor\n\"idézett\"";
  EXPECT_EQ(cards->front(), elek);
}

// The whole name is built title first, then the family, given and middle names, and the two street
// cells are joined with a comma. The department, the extra phones, the pager, the second e-mail,
// birthday, hobby, state and home address become remark lines, while bookkeeping columns such as
// priority and sensitivity leave none.
TEST(CardsFromCsv, AnOutlookFileWithItsNamePartsAddressesAndBookkeeping) {
  const auto cards = CsvCards(
      "Title,First Name,Middle Name,Last Name,Suffix,Company,Department,Job Title,Business Street,"
      "Business Street 2,Business City,Business State,Business Postal Code,Business Country/Region,Home Street,"
      "Home City,Home Postal Code,Business Fax,Business Phone,Home Phone,Mobile Phone,Other Phone,Pager,"
      "E-mail Address,E-mail Type,E-mail 2 Address,Notes,Priority,Private,Sensitivity,Web Page,Birthday,Hobby\r\n"
      "Dr.,Elek,János,Kovács,,Kovács Bt.,Jog,ügyvéd,Fő u. 1.,2. em.,Budapest,Pest,1011,Magyarország,Rózsa u. 2.,"
      "Szeged,6720,+36 1 3,+36 1 1,+36 1 2,+36 30 4,+36 20 5,+36 6,elek@kovacs.hu,SMTP,elek@otthon.hu,\"Jegyzet\","
      "Normal,False,Normal,https://kovacs.hu,1970-01-02,horgászat\r\n");
  ASSERT_TRUE(cards);
  ASSERT_EQ(cards->size(), 1u);
  AddressCard elek;
  elek.nev = "Dr. Kovács Elek János";
  elek.titulus = "ügyvéd";
  elek.ceg = "Kovács Bt.";
  elek.utca = "Fő u. 1., 2. em.";
  elek.helyseg = "Budapest";
  elek.irsz = "1011";
  elek.orszag = "Magyarország";
  elek.fax = "+36 1 3";
  elek.telefon = "+36 1 1";
  elek.mobil1 = "+36 30 4";
  elek.email = "elek@kovacs.hu";
  elek.web = "https://kovacs.hu";
  elek.megjegyzes = "Jegyzet";
  elek.extra_lines = {"Részleg: Jog", "Telefon: +36 1 2", "Telefon: +36 20 5", "Személyhívó: +36 6", "E-mail: elek@otthon.hu",
                      "Születésnap: 1970-01-02", "Hobby: horgászat", "Megye: Pest", "Cím: 6720 Szeged, Rózsa u. 2."};
  EXPECT_EQ(cards->front(), elek);
}

// Here cells hold several values split by " ::: " and a type may start with an asterisk. Both
// Mobile numbers fill the two mobile fields, Work Fax fills the fax, and the second e-mail becomes
// a remark line; the formatted address and the group membership add nothing.
TEST(CardsFromCsv, AGoogleFileWithTypedPhonesAndSeveralValuesInACell) {
  const auto cards = CsvCards(
      "Name,Given Name,Family Name,Organization 1 - Name,Organization 1 - Title,E-mail 1 - Type,E-mail 1 - Value,"
      "Phone 1 - Type,Phone 1 - Value,Phone 2 - Type,Phone 2 - Value,Address 1 - Type,Address 1 - Formatted,"
      "Address 1 - Street,Address 1 - City,Address 1 - Postal Code,Address 1 - Country,Group Membership\r\n"
      "Tóth Anna,Anna,Tóth,Példa Zrt.,igazgató,* Work,anna@pelda.hu ::: anna@otthon.hu,Mobile,"
      "+36 30 1 ::: +36 70 2,Work Fax,+36 1 9,Work,\"Andrássy út 1.\nBudapest\",Andrássy út 1.,Budapest,1061,"
      "Magyarország,* myContacts\r\n");
  ASSERT_TRUE(cards);
  ASSERT_EQ(cards->size(), 1u);
  AddressCard anna;
  anna.nev = "Tóth Anna";
  anna.ceg = "Példa Zrt.";
  anna.titulus = "igazgató";
  anna.email = "anna@pelda.hu";
  anna.mobil1 = "+36 30 1";
  anna.mobil2 = "+36 70 2";
  anna.fax = "+36 1 9";
  anna.utca = "Andrássy út 1.";
  anna.helyseg = "Budapest";
  anna.irsz = "1061";
  anna.orszag = "Magyarország";
  anna.extra_lines = {"E-mail: anna@otthon.hu"};
  EXPECT_EQ(cards->front(), anna);
}

TEST(CardsFromCsv, ReadsTheCharacterSetsAFileComesIn) {
  // The lengths are given so that the zero bytes of the UTF-16 text stay in the strings instead of
  // ending them.
  const std::string utf16 =
      std::string("\xFF\xFE" "N\0a\0m\0e\0\n\0", 12) + "\x50\x01" + std::string("r\0i\0\n\0", 6);  // "Name\nŐri\n"
  const std::pair<std::string, const char*> cases[] = {
      {"Name\r\n\xD5ri\r\n", "Őri"},            // Windows-1250
      {"\xEF\xBB\xBFName\r\nŐri\r\n", "Őri"},   // UTF-8 with a byte order mark
      {utf16, "Őri"},                           // UTF-16 with a byte order mark
      {utf16.substr(2), "Őri"},                 // UTF-16 without one
      {"Name\r\nKiss\0Anna\r\n"s, "Kiss\uFFFDAnna"},
  };
  for (const auto& [bytes, name] : cases) {
    const auto cards = CsvCards(bytes);
    ASSERT_TRUE(cards);
    ASSERT_EQ(cards->size(), 1u);
    EXPECT_EQ(cards->front().nev, name);
  }
}

TEST(CardsFromCsv, AFileWhoseFirstRowNamesNoKnownColumnIsNoAddressBook) {
  EXPECT_FALSE(CsvCards("alma,körte\r\n1,2\r\n"));
  EXPECT_FALSE(CsvCards(""));
  // The unknown column keeps its value under its heading, and the cell beyond the header gets a
  // line of its own; the result is dereferenced unchecked, since Name is a known column.
  EXPECT_EQ(CsvCards("Name,Szín\r\nKiss,kék,zöld\r\n")->front().extra_lines, (Lines{"Szín: kék", "További oszlopok: zöld"}));
}

// A phone labelled Work fills the phone field and one labelled Mobile the first mobile. Of two
// e-mail columns, the first fills the field and the other becomes a remark line. Given and family
// names make the whole name, family name first.
TEST(CardsFromCsv, KnowsTheColumnsOfTheCurrentWebmailLayoutAndOtherCommonHeadings) {
  const std::pair<std::string, AddressCard> cases[] = {
      {"First Name,Last Name,Organization Name,Organization Title,Phone 1 - Label,Phone 1 - Value,"
       "Phone 2 - Label,Phone 2 - Value\r\n"
       "Anna,Tóth,Példa Zrt.,igazgató,Mobile,+36 30 1,Work,+36 1 2\r\n",
       {.nev = "Tóth Anna", .titulus = "igazgató", .ceg = "Példa Zrt.", .telefon = "+36 1 2", .mobil1 = "+36 30 1"}},
      {"Display Name,E-mail Home,E-mail Work,Home Mobile,Other Phone\r\n"
       "Kiss Béla,bela@otthon.hu,bela@munka.hu,+36 20 3,+36 1 4\r\n",
       {.nev = "Kiss Béla",
        .telefon = "+36 1 4",
        .mobil1 = "+36 20 3",
        .email = "bela@otthon.hu",
        .extra_lines = {"E-mail: bela@munka.hu"}}},
      {"Név;Irányítószám;Város;Cím;Telefon;Mobil;E-mail\r\n"
       "Nagy Éva;7621;Pécs;Király u. 5.;+36 72 1;+36 30 5;eva@pecs.hu\r\n",
       {.nev = "Nagy Éva",
        .telefon = "+36 72 1",
        .mobil1 = "+36 30 5",
        .email = "eva@pecs.hu",
        .irsz = "7621",
        .helyseg = "Pécs",
        .utca = "Király u. 5."}},
  };
  for (const auto& [file, expected] : cases) {
    const auto cards = CsvCards(file);
    ASSERT_TRUE(cards) << file;
    EXPECT_EQ(cards->front(), expected);
  }
}

// A display name unlike the joined name parts is taken as the company, and the whole name comes
// from the parts.
TEST(CardsFromCsv, KeepsTheNamePartsBesideADisplayNameOfAnotherName) {
  const auto cards = CsvCards("Display Name,First Name,Last Name\r\nApple Computer AG,Jörg,Müller\r\n");
  ASSERT_TRUE(cards);
  EXPECT_EQ(cards->front().nev, "Müller Jörg");
  EXPECT_EQ(cards->front().ceg, "Apple Computer AG");
}

// The whole name goes out as it is and again split into Title, First Name and Last Name; empty
// fields keep their cells, and the note with a line break is quoted.
TEST(AppendCsvCard, WritesTheOutlookLayoutWithTheWholeNameFirst) {
  AddressCard card;
  card.nev = "Dr. Kovács Elek";
  card.email = "elek@kovacs.hu";
  card.megjegyzes = "két\nsor";
  std::string out;
  AppendCsvHeader(out);
  AppendCsvCard(out, card);
  EXPECT_EQ(out,
            "\xEF\xBB\xBF"
            "Name,Title,First Name,Last Name,Job Title,Company,Business Phone,Mobile Phone,Other Phone,Business Fax,"
            "E-mail Address,Business Street,Business City,Business Postal Code,Business Country/Region,Web Page,"
            "Notes\r\n"
            "Dr. Kovács Elek,Dr.,Elek,Kovács,,,,,,,elek@kovacs.hu,,,,,,\"két\nsor\"\r\n");
}


// A cell a spreadsheet would run as a formula goes out behind an apostrophe,
// and comes back in without it.
TEST(AppendCsvCard, WritesCellsASpreadsheetWouldRunSafe) {
  // Cells starting with = or @ get the apostrophe, and + and - get it only when more than a number
  // follows, as in -2+3. The first cell also holds quotes, so it is quoted with each quote
  // doubled.
  const std::pair<const char*, const char*> cases[] = {
      {"=HYPERLINK(\"http://x\")", "\"'=HYPERLINK(\"\"http://x\"\")\""},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"+36 30 123 4567", "+36 30 123 4567"},
      {"+1 (555) 123-4567", "+1 (555) 123-4567"},
      {"-5", "-5"},
      {"+cmd|' /C calc'!A0", "'+cmd|' /C calc'!A0"},
      {"-2+3", "'-2+3"},
      {"Kiss", "Kiss"},
  };
  for (const auto& [given, written] : cases) {
    AddressCard card;
    card.nev = "X";
    card.telefon = given;
    std::string out;
    AppendCsvHeader(out);
    AppendCsvCard(out, card);
    // The phone sits in Business Phone, between Company and Mobile Phone, so its cell lies between
    // two commas.
    EXPECT_NE(out.find(std::string(",") + written + ","), std::string::npos) << out;
    // Reading the file back must give the value without the apostrophe.
    const auto back = CsvCards(out);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->front().telefon, given);
  }
}

}  // namespace
}  // namespace qht
