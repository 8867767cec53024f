#pragma once
// The table files that make up a database, the program's own files beside the
// executable, and the fields each table is expected to have.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tables/field_type.h"
#include "tables/table_image.h"

namespace qht {

// The file name a side table has while its file is missing: it stays closed.
inline constexpr std::string_view kTableNotInUse = "-";

// The path cut before the first occurrence of its extension (".qh"), searched
// in the whole path; a path without an extension has an empty base.
std::string BasePath(std::string_view database_path);
// A new database's path as typed, with the extension ".qh" in place of any other.
std::string WithDatabaseExtension(std::string_view path);
std::string PhotoTablePath(std::string_view base_path);
std::string AttachmentTablePath(std::string_view base_path);
std::string ReminderTablePath(std::string_view base_path);
// The folder beside the database for the pictures of imported photos: base path + "_Fotok/".
std::string PhotoFolder(std::string_view base_path);

// `program_folder` ends with its separator.
std::string DefaultDatabasePath(std::string_view program_folder);
std::string NameDayTablePath(std::string_view program_folder);
// The label window's work tables: the selection list and the labels of a print run.
std::string LabelSelectionTablePath(std::string_view program_folder);
std::string LabelPrintTablePath(std::string_view program_folder);

struct SchemaField {
  std::string_view name;
  TQhFieldType type;
  int size;  // characters of a text field; 0 for the other types
};

// A field of the contacts table as the main window shows it.
struct ContactField {
  SchemaField schema;
  int display_width;  // characters; sets the grid column's default width
  std::string label;  // Windows-1250
};

// The 15 contact fields in their fixed order: labels number them 1 … 15, the
// export writes them in this order and the grid's default columns are the first 13.
const std::vector<ContactField>& ContactFields();

enum class TableRole { Contacts, Photos, Attachments, Reminders, NameDays, ImportSource };

// The fields of a table in that role, in order, as the delivered files are made.
const std::vector<SchemaField>& TableFields(TableRole role);

// The label window's work tables: "DARAB", "SORSZAM", "MEZO1" … "MEZO5" and
// "SOR1" … "SOR5". A line may hold the whole remark, so the lines are texts of
// the engine's longest string.
const std::vector<SchemaField>& LabelSelectionFields();
const std::vector<SchemaField>& LabelPrintFields();

// The definitions from which the engine creates a table with these fields.
std::vector<FieldDefinition> FieldDefinitions(const std::vector<SchemaField>& schema_fields);

// The first reason a file with these fields cannot serve in the role, or
// nothing. Names match without regard to case; only the kind of value is
// compared, so a SmallInt serves where an Integer is listed, and text sizes
// are not compared.
std::optional<std::string> CheckExpectedFields(TableRole role,
                                               const std::vector<std::pair<std::string, TQhFieldType>>& file_fields);

}  // namespace qht
