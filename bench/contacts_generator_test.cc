/*
 * Checks the generator's contract. The same seed gives equal contacts and another seed gives
 * different ones. Every value fits its field's declared size and Azon counts from 1. The shares of
 * accented names, empty and long remarks, Budapest codes and e-mail addresses fall in plausible
 * ranges. A written table reads back through the engine with the same values.
 */
#include "bench/contacts_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/database_set.h"
#include "tables/qh_table.h"

namespace qht {
namespace {

TEST(ContactsGeneratorTest, SameSeedSameContacts) {
  EXPECT_EQ(GenerateContacts(200), GenerateContacts(200));
  // Only the seed differs here, so any difference must come from the random stream.
  EXPECT_NE(GenerateContacts(200), GenerateContacts(200, kContactsSeed + 1));
}

TEST(ContactsGeneratorTest, EveryValueFitsItsField) {
  const std::vector<SchemaField>& fields = TableFields(TableRole::Contacts);
  const std::vector<ContactValues> contacts = GenerateContacts(2000);
  for (std::size_t c = 0; c < contacts.size(); ++c) {
    ASSERT_EQ(contacts[c].size(), fields.size());
    for (std::size_t f = 0; f < fields.size(); ++f) {
      // A field size of 0 is treated as no declared limit and is not checked.
      if (fields[f].size > 0) {
        EXPECT_LE(contacts[c][f].size(), static_cast<std::size_t>(fields[f].size)) << fields[f].name;
      }
    }
    // Position 14 is Azon, which must equal the contact's 1-based place in the vector.
    EXPECT_EQ(contacts[c][14], std::to_string(c + 1));
    EXPECT_FALSE(contacts[c][0].empty());
  }
}

TEST(ContactsGeneratorTest, LooksLikeAHungarianRegister) {
  const std::vector<ContactValues> contacts = GenerateContacts(2000);
  // The fraction of the 2000 contacts that satisfy the predicate.
  const auto share = [&](auto predicate) {
    return static_cast<double>(std::count_if(contacts.begin(), contacts.end(), predicate)) / contacts.size();
  };
  const auto accented = [](const std::string& text) {
    // In Windows-1250, every accented letter is a byte of 0x80 or above.
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  };
  EXPECT_GT(share([&](const ContactValues& c) { return accented(c[0]); }), 0.3) << "names with accents";
  EXPECT_GT(share([](const ContactValues& c) { return c[12].empty(); }), 0.3) << "contacts without a remark";
  EXPECT_GT(share([](const ContactValues& c) { return c[12].size() > 200; }), 0.02) << "long remarks";
  // Budapest draws have 35% odds, which gives a wide margin over 0.2.
  EXPECT_GT(share([](const ContactValues& c) { return c[10] == "Budapest" && c[9].size() == 4 && c[9][0] == '1'; }),
            0.2);
  EXPECT_GT(share([](const ContactValues& c) { return c[7].find('@') != std::string::npos; }), 0.5);
}

TEST(ContactsGeneratorTest, WritesATableTheEngineReadsBack) {
  const std::string path = (std::filesystem::path(testing::TempDir()) / "generated_contacts.qh").string();
  const std::vector<ContactValues> contacts = GenerateContacts(300);
  WriteContactsTable(path, contacts);
  TQhTable table;
  table.SetTableName(path);
  table.Open();
  ASSERT_EQ(table.RecordCount(), 300);
  table.Last();
  // Compares the last record field by field by position, which relies on the file's field order
  // matching ContactValues.
  for (int f = 0; f < table.FieldCount(); ++f) EXPECT_EQ(table.Fields(f).AsString(), contacts.back()[f]);
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace qht
