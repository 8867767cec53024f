#include "app/database_set.h"

#include <algorithm>

#include "app/same_text.h"
#include "tables/cp1250.h"

namespace qht {
namespace {

using enum TQhFieldType;

std::string ExtensionOf(std::string_view path) {
  const auto name_start = path.find_last_of('/') + 1;  // npos + 1 == 0
  const auto dot = path.find_last_of('.');
  if (dot == std::string_view::npos || dot < name_start) return {};
  return std::string(path.substr(dot));
}

ContactField Contact(std::string_view name, TQhFieldType type, int size, int display_width,
                     std::string_view utf8_label) {
  return {{name, type, size}, display_width, *Utf8ToCp1250(utf8_label)};
}

std::vector<FieldSpec> ContactSpecs() {
  std::vector<FieldSpec> specs;
  for (const ContactField& field : ContactFields()) specs.push_back(field.spec);
  return specs;
}

// A contacts file of the previous generation: no Azon, and a shorter street.
std::vector<FieldSpec> ImportSourceSpecs() {
  std::vector<FieldSpec> specs;
  for (const ContactField& field : ContactFields()) {
    if (field.spec.name == "Azon") continue;
    specs.push_back(field.spec.name == "Utca" ? FieldSpec{"Utca", SmallStr, 25} : field.spec);
  }
  return specs;
}

std::string DatasetTypeName(TQhFieldType type) { return std::string(DatasetFieldTypeName(DatasetFieldType(type))); }

}  // namespace

std::string BasePath(std::string_view database_path) {
  const std::string extension = ExtensionOf(database_path);
  if (extension.empty()) return {};
  return std::string(database_path.substr(0, database_path.find(extension)));
}

std::string PhotoTablePath(std::string_view base_path) { return std::string(base_path) + "_Foto.qh"; }
std::string AttachmentTablePath(std::string_view base_path) { return std::string(base_path) + "_Csat.qh"; }
std::string ReminderTablePath(std::string_view base_path) { return std::string(base_path) + "_Pim.qh"; }

std::string DefaultDatabasePath(std::string_view program_folder) { return std::string(program_folder) + "Qht_zox.qh"; }
std::string NameDayTablePath(std::string_view program_folder) { return std::string(program_folder) + "nn.qh"; }
std::string LabelSelectionTablePath(std::string_view program_folder) {
  return std::string(program_folder) + "NyTemp.qh";
}
std::string LabelPrintTablePath(std::string_view program_folder) { return std::string(program_folder) + "Temp.qh"; }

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

const std::vector<FieldSpec>& TableFields(TableRole role) {
  static const std::vector<FieldSpec> contacts = ContactSpecs();
  static const std::vector<FieldSpec> photos = {{"Azonosito", Integer, 0}, {"Foto", String, 255}};
  static const std::vector<FieldSpec> attachments = {
      {"Azon", Integer, 0}, {"FileName", String, 255}, {"FileDir", String, 255}};
  static const std::vector<FieldSpec> reminders = {
      {"NEV", SmallStr, 10}, {"AZON", Integer, 0},      {"NAZON", Integer, 0},  {"SZIN", SmallStr, 20},
      {"TOP", Integer, 0},   {"LEFT", Integer, 0},      {"WIDTH", Integer, 0},  {"SZOVEG", BLOB, 0},
      {"DATUM", Date, 0},    {"HEIGHT", Integer, 0},    {"FONT", String, 50},   {"ATLATSZO", Integer, 0},
      {"AKTIV", Boolean, 0}, {"KAPOCS1", SmallStr, 20}, {"KAPOCS2", Integer, 0}};
  static const std::vector<FieldSpec> name_days = {
      {"Honap", SmallInt, 0}, {"Nap", SmallInt, 0}, {"Nevnap", String, 100}};
  static const std::vector<FieldSpec> import_source = ImportSourceSpecs();
  switch (role) {
    case TableRole::Contacts: return contacts;
    case TableRole::Photos: return photos;
    case TableRole::Attachments: return attachments;
    case TableRole::Reminders: return reminders;
    case TableRole::NameDays: return name_days;
    case TableRole::ImportSource: return import_source;
  }
  return contacts;
}

const std::vector<FieldSpec>& LabelSelectionFields() {
  static const std::vector<FieldSpec> fields = {
      {"DARAB", Integer, 0},
      {"SORSZAM", Integer, 0},
      {"MEZO1", String, kMaxStringLength},
      {"MEZO2", String, kMaxStringLength},
      {"MEZO3", String, kMaxStringLength},
      {"MEZO4", String, kMaxStringLength},
      {"MEZO5", String, kMaxStringLength}};
  return fields;
}

const std::vector<FieldSpec>& LabelPrintFields() {
  static const std::vector<FieldSpec> fields = {
      {"SOR1", String, kMaxStringLength},
      {"SOR2", String, kMaxStringLength},
      {"SOR3", String, kMaxStringLength},
      {"SOR4", String, kMaxStringLength},
      {"SOR5", String, kMaxStringLength}};
  return fields;
}

std::vector<FieldDefinition> FieldDefinitions(const std::vector<FieldSpec>& specs) {
  std::vector<FieldDefinition> definitions;
  for (const FieldSpec& spec : specs)
    definitions.push_back({std::string(spec.name), DatasetFieldType(spec.type), spec.size});
  return definitions;
}

std::optional<std::string> CheckExpectedFields(TableRole role,
                                               const std::vector<std::pair<std::string, TQhFieldType>>& file_fields) {
  for (const FieldSpec& expected : TableFields(role)) {
    const auto found = std::find_if(file_fields.begin(), file_fields.end(),
                                    [&](const auto& field) { return SameText(field.first, expected.name); });
    const std::string name(expected.name);
    if (found == file_fields.end()) return "Field '" + name + "' not found";
    if (KindOf(found->second) != KindOf(expected.type))
      return "Type mismatch for field '" + name + "', expecting: " + DatasetTypeName(expected.type) +
             " actual: " + DatasetTypeName(found->second);
  }
  return std::nullopt;
}

}  // namespace qht
