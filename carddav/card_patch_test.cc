/*
 * Checks that PatchedCard rewrites only the vCard lines behind fields that differ from the phone
 * card, keeping each line's group, types and the properties with no field, and that NewCard
 * produces a card whose UID and fields read back unchanged. Each case builds its expected fields
 * by overwriting chosen indices of what FieldsOfVCard reads from kPhoneCard, so reading the
 * patched card back must give exactly those fields.
 */
#include "carddav/card_patch.h"

#include <gtest/gtest.h>

#include "tables/cp1250.h"

namespace qht {
namespace {

// A phone's card: a name Windows-1250 cannot hold, typed phones, two e-mails and properties the register has no field for.
const std::string kPhoneCard =
    "BEGIN:VCARD\r\n"
    "VERSION:3.0\r\n"
    "UID:phone-1\r\n"
    "FN:Nguyễn Văn An\r\n"
    "N:Nguyễn;Văn An;;;\r\n"
    "item1.TEL;TYPE=HOME,VOICE:+36 1 111 2222\r\n"
    "TEL;TYPE=CELL:+36 30 333 4444\r\n"
    "EMAIL;TYPE=INTERNET,WORK:an@example.hu\r\n"
    "EMAIL;TYPE=INTERNET,HOME:an.home@example.hu\r\n"
    "ADR;TYPE=HOME:;;Fő utca 1.;Budapest;;1011;Magyarország\r\n"
    "BDAY:1980-05-12\r\n"
    "X-ANDROID-CUSTOM:vnd.android.cursor.item/nickname;Ani\r\n"
    "NOTE:Régi megjegyzés\r\n"
    "END:VCARD\r\n";

// Starts from the card's own stored fields, so only the listed indices differ. Each UTF-8 text is
// converted to Windows-1250 and the result is dereferenced, so every text given here must be one
// that Windows-1250 can hold.
SyncedFields Fields(std::initializer_list<std::pair<std::size_t, const char*>> changes) {
  SyncedFields fields = FieldsOfVCard(kPhoneCard);
  for (const auto& [field, utf8] : changes) fields[field] = *Utf8ToCp1250(utf8);
  return fields;
}

TEST(PatchedCard, ChangesOnlyThePropertiesOfChangedFieldsInTheirPlace) {
  // The present texts must occur in the patched card and the absent texts must not. local is the
  // full set of fields that the patched card must read back as.
  struct Case {
    const char* what;
    SyncedFields local;
    std::vector<std::string> present;
    std::vector<std::string> absent;
  };
  // The cases show several rules. Emptying the mobile removes its TEL line rather than leaving it
  // empty. A new fax line goes just before END:VCARD. Changing the name rewrites both FN and N.
  // The remark's CRLF is written as an escaped \n in NOTE.
  const Case cases[] = {
      {"landline changed: its line keeps its group and types",
       Fields({{3, "+36 1 999 8888"}}),
       {"item1.TEL;TYPE=HOME,VOICE:+36 1 999 8888\r\n", "FN:Nguyễn Văn An\r\n", "EMAIL;TYPE=INTERNET,HOME:an.home@"},
       {"111 2222"}},
      {"first e-mail changed: the second stays",
       Fields({{7, "uj@example.hu"}}),
       {"EMAIL;TYPE=INTERNET,WORK:uj@example.hu\r\n", "an.home@example.hu", "BDAY:1980-05-12\r\n"},
       {"an@example.hu"}},
      {"mobile emptied: its line goes",
       Fields({{4, ""}}),
       {"item1.TEL;TYPE=HOME,VOICE:+36 1 111 2222\r\n"},
       {"333 4444"}},
      {"fax added: a new line before the end",
       Fields({{6, "+36 1 555 6666"}}),
       {"TEL;TYPE=fax:+36 1 555 6666\r\nEND:VCARD\r\n", "X-ANDROID-CUSTOM:vnd.android.cursor.item/nickname;Ani\r\n"},
       {}},
      {"name changed here: FN and N written anew",
       Fields({{0, "Dr. Kovács Anna"}}),
       {"FN:Dr. Kovács Anna\r\n", "N:Kovács;Anna;;Dr.;\r\n", "UID:phone-1\r\n"},
       {"Nguyễn"}},
      {"town changed: the address keeps its type",
       Fields({{10, "Szeged"}}),
       {"ADR;TYPE=HOME:;;Fő utca 1.;Szeged;;1011;Magyarország\r\n"},
       {"Budapest"}},
      {"remark changed", Fields({{12, "Új\r\nsor"}}), {"NOTE:Új\\nsor\r\n"}, {"Régi"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string patched = PatchedCard(kPhoneCard, c.local);
    // On failure, each check prints the text it looked for and the whole patched card, and
    // SCOPED_TRACE adds the case's description.
    for (const std::string& text : c.present) EXPECT_NE(patched.find(text), std::string::npos) << text << "\n" << patched;
    for (const std::string& text : c.absent) EXPECT_EQ(patched.find(text), std::string::npos) << text << "\n" << patched;
    // This is a round trip: the patched text must parse back into the requested fields, including
    // every field the case left unchanged.
    EXPECT_EQ(FieldsOfVCard(patched), c.local) << patched;
  }
}

TEST(PatchedCard, UnchangedFieldsLeaveTheCardAsItWas) {
  // When no field differs, the output must match the input byte for byte, with its CRLF endings
  // and property order.
  EXPECT_EQ(PatchedCard(kPhoneCard, FieldsOfVCard(kPhoneCard)), kPhoneCard);
}

TEST(NewCard, CarriesTheUidAndReadsBackAsTheFields) {
  const SyncedFields fields = Fields({{0, "Kiss Éva"}, {5, "kiss.eva"}});
  const std::string card = NewCard(fields, "abc-123");
  // CardUid reads the UID back out of the text that NewCard wrote.
  EXPECT_EQ(CardUid(card), "abc-123");
  EXPECT_EQ(FieldsOfVCard(card), fields);
}

}  // namespace
}  // namespace qht
