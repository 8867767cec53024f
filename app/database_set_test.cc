/*
 * Tests the path helpers against traced examples and the field lists for their fixed order and
 * sizes. It also tests CheckExpectedFields, using each role's own list as the fields of a file
 * that must pass. Variations drop, rename, retype or add fields to check which problem is reported
 * and its exact message.
 */
#include "app/database_set.h"

#include <gtest/gtest.h>

namespace qht {
namespace {

using FileFields = std::vector<std::pair<std::string, TQhFieldType>>;

// The (name, type) pairs that a file made exactly from the role's list would report.
FileFields FieldsOf(TableRole role) {
  FileFields fields;
  for (const SchemaField& schema_field : TableFields(role)) fields.emplace_back(std::string(schema_field.name), schema_field.type);
  return fields;
}

TEST(DatabaseSetTest, BasePathCutsAtTheFirstExtension) {
  struct Case {
    const char* path;
    const char* base;
  };
  // "/adat.d/Ugyfelek" has its only dot outside the file name, so there is no extension and the
  // base is empty. ".config" in a folder does not count; only the file's ".qh" does.
  const Case cases[] = {
      {"/adat/Ugyfelek.qh", "/adat/Ugyfelek"},
      {"/adat/Ugyfelek.qh.qh", "/adat/Ugyfelek"},
      {"/x.qh/Adat.qh", "/x"},
      {"/home/u/.config/Adat.qh", "/home/u/.config/Adat"},
      {"/adat/Ugyfelek", ""},
      {"/adat.d/Ugyfelek", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(BasePath(c.path), c.base) << c.path;
}

TEST(DatabaseSetTest, ANewDatabaseAlwaysEndsInQh) {
  // A missing or foreign extension becomes ".qh"; ".QH" counts as the database extension; only the
  // last extension of "uj.qh.bak" is replaced.
  const std::pair<const char*, const char*> cases[] = {
      {"/adat/uj", "/adat/uj.qh"},          {"/adat/uj.txt", "/adat/uj.qh"},     {"/adat/uj.qh", "/adat/uj.qh"},
      {"/adat/uj.QH", "/adat/uj.QH"},       {"/adat.d/uj", "/adat.d/uj.qh"},     {"/adat.d/uj.txt", "/adat.d/uj.qh"},
      {"/adat/uj.qh.bak", "/adat/uj.qh.qh"}};
  for (const auto& [typed, made] : cases) EXPECT_EQ(WithDatabaseExtension(typed), made) << typed;
}

TEST(DatabaseSetTest, SideFilesAndProgramFiles) {
  EXPECT_EQ(PhotoTablePath("/adat/Ugyfelek"), "/adat/Ugyfelek_Foto.qh");
  EXPECT_EQ(AttachmentTablePath("/adat/Ugyfelek"), "/adat/Ugyfelek_Csat.qh");
  // An empty base gives a bare file name.
  EXPECT_EQ(ReminderTablePath(""), "_Pim.qh");
  EXPECT_EQ(DefaultDatabasePath("/opt/qht/"), "/opt/qht/Qht_zox.qh");
  EXPECT_EQ(NameDayTablePath("/opt/qht/"), "/opt/qht/nn.qh");
  EXPECT_EQ(LabelSelectionTablePath("/opt/qht/"), "/opt/qht/NyTemp.qh");
  EXPECT_EQ(LabelPrintTablePath("/opt/qht/"), "/opt/qht/Temp.qh");
}

TEST(DatabaseSetTest, ContactFieldsInTheirFixedOrder) {
  const auto& fields = ContactFields();
  ASSERT_EQ(fields.size(), 15u);
  EXPECT_EQ(fields[0].schema.name, "Nev");
  EXPECT_EQ(fields[12].schema.name, "Megjegyzes");
  EXPECT_EQ(fields[12].schema.type, TQhFieldType::Memo);
  EXPECT_EQ(fields[14].schema.name, "Azon");
  EXPECT_EQ(fields[14].schema.type, TQhFieldType::Integer);
  for (const ContactField& field : fields) {
    if (IsTextType(field.schema.type)) {
      // Each text field is SmallStr exactly when its size is at most kMaxSmallStrSize, so the type
      // and size never disagree.
      EXPECT_EQ(field.schema.type == TQhFieldType::SmallStr, field.schema.size <= kMaxSmallStrSize) << field.schema.name;
    }
  }
}

TEST(DatabaseSetTest, ImportSourceIsTheContactsWithoutAzonAndAShortStreet) {
  const auto& source = TableFields(TableRole::ImportSource);
  // Azon is removed from the end of the list, so Utca stays at index 11 and Web moves to the last
  // place, 13.
  ASSERT_EQ(source.size(), 14u);
  EXPECT_EQ(source[11].name, "Utca");
  EXPECT_EQ(source[11].type, TQhFieldType::SmallStr);
  EXPECT_EQ(source[11].size, 25);
  EXPECT_EQ(source[13].name, "Web");
}

TEST(DatabaseSetTest, EveryRoleAcceptsItsOwnFields) {
  for (TableRole role : {TableRole::Contacts, TableRole::Photos, TableRole::Attachments, TableRole::Reminders,
                         TableRole::NameDays, TableRole::ImportSource})
    EXPECT_EQ(CheckExpectedFields(role, FieldsOf(role)), std::nullopt);
}

TEST(DatabaseSetTest, DefinitionsCreateTheListedEngineTypes) {
  // Includes the label work tables, which are never checked against a role but are still created
  // through FieldDefinitions.
  const std::vector<const std::vector<SchemaField>*> lists = {
      &TableFields(TableRole::Contacts),  &TableFields(TableRole::Photos),   &TableFields(TableRole::Attachments),
      &TableFields(TableRole::Reminders), &TableFields(TableRole::NameDays), &TableFields(TableRole::ImportSource),
      &LabelSelectionFields(),            &LabelPrintFields()};
  for (const auto* schema_fields : lists) {
    const std::vector<FieldDefinition> definitions = FieldDefinitions(*schema_fields);
    ASSERT_EQ(definitions.size(), schema_fields->size());
    for (std::size_t i = 0; i < schema_fields->size(); ++i) {
      const SchemaField& schema_field = (*schema_fields)[i];
      EXPECT_EQ(definitions[i].name, schema_field.name);
      // The engine type is recovered from the dataset type together with the size, so a SmallStr
      // and a String of the same dataset type stay apart.
      EXPECT_EQ(EngineFieldType(definitions[i].type, definitions[i].size), schema_field.type) << schema_field.name;
      EXPECT_EQ(definitions[i].size, schema_field.size) << schema_field.name;
    }
  }
}

TEST(DatabaseSetTest, FileWithoutAzonServesOnlyAsImportSource) {
  FileFields fields = FieldsOf(TableRole::Contacts);
  // Azon is the last contact field, so this drops exactly it.
  fields.pop_back();
  EXPECT_EQ(CheckExpectedFields(TableRole::Contacts, fields), "Field 'Azon' not found");
  EXPECT_EQ(CheckExpectedFields(TableRole::ImportSource, fields), std::nullopt);
}

TEST(DatabaseSetTest, NamesMatchWithoutCaseAndExtraFieldsAreIgnored) {
  // Lower and upper case names still match, the extra Date field is ignored, and SmallStr passes
  // where String is listed.
  FileFields fields = {{"azon", TQhFieldType::Integer},
                       {"FILENAME", TQhFieldType::String},
                       {"Extra", TQhFieldType::Date},
                       {"filedir", TQhFieldType::SmallStr}};
  EXPECT_EQ(CheckExpectedFields(TableRole::Attachments, fields), std::nullopt);
}

TEST(DatabaseSetTest, OnlyTheKindOfValueIsCompared) {
  FileFields fields = FieldsOf(TableRole::Contacts);
  // SmallInt has the same kind as the listed Integer; String does not, and the message names both
  // dataset types.
  fields.back().second = TQhFieldType::SmallInt;
  EXPECT_EQ(CheckExpectedFields(TableRole::Contacts, fields), std::nullopt);

  fields.back().second = TQhFieldType::String;
  EXPECT_EQ(CheckExpectedFields(TableRole::Contacts, fields),
            "Type mismatch for field 'Azon', expecting: Integer actual: String");
}

TEST(DatabaseSetTest, ReportsTheFirstFieldInListOrder) {
  FileFields fields = FieldsOf(TableRole::Reminders);
  // AKTIV is retyped before the erase, so its index is still 12. SZIN, at index 3, comes earlier
  // in the list and is the one reported.
  fields[12].second = TQhFieldType::Integer;  // AKTIV
  fields.erase(fields.begin() + 3);           // SZIN
  EXPECT_EQ(CheckExpectedFields(TableRole::Reminders, fields), "Field 'SZIN' not found");
}

}  // namespace
}  // namespace qht
