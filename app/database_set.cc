/*
 * Builds the file names of a database set from the contacts file's path, and holds the field lists
 * each table role must have. The lists are function-local statics built on first use.
 * ContactFields is the single source for both the contacts list and the import-source list derived
 * from it. FieldDefinitions turns a list into the definitions the engine creates a table from.
 * CheckExpectedFields compares an existing file's fields against a role's list.
 */
#include "app/database_set.h"

#include <algorithm>

#include "app/same_text.h"
#include "tables/cp1250.h"

namespace qht {
namespace {

using enum TQhFieldType;

// Returns the last extension with its dot, but only when the dot lies in the last name after '/'.
// For example, "/adat/uj.txt" gives ".txt". For "/adat.d/uj", the name starts at 8 and the dot
// sits at 5, so the result is empty.
std::string ExtensionOf(std::string_view path) {
  const auto name_start = path.find_last_of('/') + 1;  // npos + 1 == 0
  const auto dot = path.find_last_of('.');
  if (dot == std::string_view::npos || dot < name_start) return {};
  return std::string(path.substr(dot));
}

// The label is converted to Windows-1250 once and the result is used directly, so each label given
// here has to convert.
ContactField Contact(std::string_view name, TQhFieldType type, int size, int display_width,
                     std::string_view utf8_label) {
  return {{name, type, size}, display_width, *Utf8ToCp1250(utf8_label)};
}

// Keeps only the schema part of each contact field, in the same order, dropping the display width
// and label.
std::vector<SchemaField> ContactSchema() {
  std::vector<SchemaField> schema_fields;
  for (const ContactField& field : ContactFields()) schema_fields.push_back(field.schema);
  return schema_fields;
}

// A contacts file of the previous generation: no Azon, and a shorter street.
std::vector<SchemaField> ImportSourceSchema() {
  std::vector<SchemaField> schema_fields;
  for (const ContactField& field : ContactFields()) {
    if (field.schema.name == "Azon") continue;
    // Utca keeps its position but becomes SmallStr 25 instead of String 50. With Azon dropped from
    // the end, the list has 14 fields and Utca is at index 11.
    schema_fields.push_back(field.schema.name == "Utca" ? SchemaField{"Utca", SmallStr, 25} : field.schema);
  }
  return schema_fields;
}

// Goes through the dataset type, so messages use its name; the tests expect "Integer" and
// "String".
std::string DatasetTypeName(TQhFieldType type) { return std::string(DatasetFieldTypeName(DatasetFieldType(type))); }

}  // namespace

// The extension is taken from the last name but cut at its first occurrence anywhere in the path.
// "/x.qh/Adat.qh" yields ".qh" first found at 2, giving "/x". "/adat/Ugyfelek.qh.qh" gives
// "/adat/Ugyfelek".
std::string BasePath(std::string_view database_path) {
  const std::string extension = ExtensionOf(database_path);
  if (extension.empty()) return {};
  // With an empty base, the side files below become bare names such as "_Pim.qh".
  return std::string(database_path.substr(0, database_path.find(extension)));
}

// Only the last extension is replaced, and ".qh" is kept in any case. "/adat/uj.qh.bak" becomes
// "/adat/uj.qh.qh", "/adat/uj.QH" stays as it is, and "/adat/uj" gains ".qh".
std::string WithDatabaseExtension(std::string_view path) {
  const std::string extension = ExtensionOf(path);
  if (SameText(extension, ".qh")) return std::string(path);
  return std::string(path.substr(0, path.size() - extension.size())) + ".qh";
}

// Each side file is the base path plus a fixed suffix, so it shares the contacts file's folder and
// stem.
std::string PhotoTablePath(std::string_view base_path) { return std::string(base_path) + "_Foto.qh"; }
std::string AttachmentTablePath(std::string_view base_path) { return std::string(base_path) + "_Csat.qh"; }
std::string ReminderTablePath(std::string_view base_path) { return std::string(base_path) + "_Pim.qh"; }
std::string PhotoFolder(std::string_view base_path) { return std::string(base_path) + "_Fotok/"; }

// Plain concatenation, which relies on `program_folder` ending with its separator.
std::string DefaultDatabasePath(std::string_view program_folder) { return std::string(program_folder) + "Qht_zox.qh"; }
std::string NameDayTablePath(std::string_view program_folder) { return std::string(program_folder) + "nn.qh"; }
std::string LabelSelectionTablePath(std::string_view program_folder) {
  return std::string(program_folder) + "NyTemp.qh";
}
std::string LabelPrintTablePath(std::string_view program_folder) { return std::string(program_folder) + "Temp.qh"; }

// The order is part of the contract: Megjegyzes is index 12 and Memo, and Azon is last at index
// 14. Non-text fields have size 0.
const std::vector<ContactField>& ContactFields() {
  static const std::vector<ContactField> fields = {
      Contact("Nev", String, 50, 44, "Név"),
      Contact("Titulus", SmallStr, 25, 18, "Titulus"),
      Contact("Ceg", String, 50, 43, "Cég / Munkahely"),
      Contact("Telefon", SmallStr, 30, 36, "Telefon (vezetékes)"),
      Contact("Mobil1", SmallStr, 20, 24, "Telefon (mobil 1)"),
      Contact("Mobil2", SmallStr, 20, 24, "Tel. (mobil 2) / Skype"),
      Contact("Fax", SmallStr, 20, 24, "Fax"),
      Contact("Email", String, 40, 40, "E-mail"),
      Contact("Orszag", SmallStr, 20, 20, "Ország"),
      Contact("Irsz", SmallStr, 8, 8, "Irsz"),
      Contact("Helyseg", SmallStr, 25, 25, "Helység:"),
      Contact("Utca", String, 50, 50, "Út/Utca/Tér, házsz.:"),
      Contact("Megjegyzes", Memo, 0, 12, "Megjegyzés"),
      Contact("Web", String, 40, 40, "WEB link"),
      Contact("Azon", Integer, 0, 10, "Azon"),
  };
  return fields;
}

// Every list is built once on the first call. The contacts and import-source lists are derived
// from ContactFields, so changing a contact field changes both.
const std::vector<SchemaField>& TableFields(TableRole role) {
  static const std::vector<SchemaField> contacts = ContactSchema();
  static const std::vector<SchemaField> photos = {{"Azonosito", Integer, 0}, {"Foto", String, 255}};
  static const std::vector<SchemaField> attachments = {
      {"Azon", Integer, 0}, {"FileName", String, 255}, {"FileDir", String, 255}};
  // NAZON holds the Azon of the contact a reminder belongs to; deletion of a contact's reminders
  // searches it.
  static const std::vector<SchemaField> reminders = {
      {"NEV", SmallStr, 10}, {"AZON", Integer, 0},      {"NAZON", Integer, 0},  {"SZIN", SmallStr, 20},
      {"TOP", Integer, 0},   {"LEFT", Integer, 0},      {"WIDTH", Integer, 0},  {"SZOVEG", BLOB, 0},
      {"DATUM", Date, 0},    {"HEIGHT", Integer, 0},    {"FONT", String, 50},   {"ATLATSZO", Integer, 0},
      {"AKTIV", Boolean, 0}, {"KAPOCS1", SmallStr, 20}, {"KAPOCS2", Integer, 0}};
  static const std::vector<SchemaField> name_days = {
      {"Honap", SmallInt, 0}, {"Nap", SmallInt, 0}, {"Nevnap", String, 100}};
  static const std::vector<SchemaField> import_source = ImportSourceSchema();
  switch (role) {
    case TableRole::Contacts: return contacts;
    case TableRole::Photos: return photos;
    case TableRole::Attachments: return attachments;
    case TableRole::Reminders: return reminders;
    case TableRole::NameDays: return name_days;
    case TableRole::ImportSource: return import_source;
  }
  // Reached only for a value outside the enum; the contacts list is returned then.
  return contacts;
}

const std::vector<SchemaField>& LabelSelectionFields() {
  static const std::vector<SchemaField> fields = {
      {"DARAB", Integer, 0},
      {"SORSZAM", Integer, 0},
      {"MEZO1", String, kMaxStringLength},
      {"MEZO2", String, kMaxStringLength},
      {"MEZO3", String, kMaxStringLength},
      {"MEZO4", String, kMaxStringLength},
      {"MEZO5", String, kMaxStringLength}};
  return fields;
}

const std::vector<SchemaField>& LabelPrintFields() {
  static const std::vector<SchemaField> fields = {
      {"SOR1", String, kMaxStringLength},
      {"SOR2", String, kMaxStringLength},
      {"SOR3", String, kMaxStringLength},
      {"SOR4", String, kMaxStringLength},
      {"SOR5", String, kMaxStringLength}};
  return fields;
}

// Name and size are passed unchanged. The tests check that EngineFieldType, given the dataset type
// and size, gives back each listed type.
std::vector<FieldDefinition> FieldDefinitions(const std::vector<SchemaField>& schema_fields) {
  std::vector<FieldDefinition> definitions;
  for (const SchemaField& schema_field : schema_fields)
    definitions.push_back({std::string(schema_field.name), DatasetFieldType(schema_field.type), schema_field.size});
  return definitions;
}

// Walks the expected list in order and returns at the first problem, so a missing field is
// reported before a mismatch further down the list. Fields the file has beyond the list are
// ignored. Among duplicate names, the first match counts.
std::optional<std::string> CheckExpectedFields(TableRole role,
                                               const std::vector<std::pair<std::string, TQhFieldType>>& file_fields) {
  for (const SchemaField& expected : TableFields(role)) {
    const auto found = std::find_if(file_fields.begin(), file_fields.end(),
                                    [&](const auto& field) { return SameText(field.first, expected.name); });
    const std::string name(expected.name);
    if (found == file_fields.end()) return "Field '" + name + "' not found";
    // Compares only kinds, so a file's SmallInt passes where Integer is listed, but String does
    // not.
    if (KindOf(found->second) != KindOf(expected.type))
      return "Type mismatch for field '" + name + "', expecting: " + DatasetTypeName(expected.type) +
             " actual: " + DatasetTypeName(found->second);
  }
  return std::nullopt;
}

}  // namespace qht
