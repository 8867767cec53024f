#include "app/database_tables.h"

#include <filesystem>

#include "tables/db_error.h"

namespace qht {

DatabaseTables::DatabaseTables() {
  for (TQhTable* table : {&T1, &K1, &C1, &P1, &T2}) table->PartialOpen = true;
  T1.SetIndexFieldNames("Nev");
  T2.SetIndexFieldNames("Nev");
}

void DatabaseTables::SetLoadWarningHandler(
    const std::function<void(const TQhTable&, const std::string&)>& handler) {
  for (TQhTable* table : {&T1, &K1, &C1, &P1, &NN1, &T2})
    table->OnLoadWarning = [handler](TQhTable& loaded, const std::string& warning) {
      if (handler) handler(loaded, warning);
    };
}

void DatabaseTables::OpenInRole(TQhTable& table, const std::string& path, TableRole role) {
  table.SetTableName(path);
  table.Open();
  std::vector<std::pair<std::string, TQhFieldType>> fields;
  for (int i = 0; i < table.FieldCount(); ++i) fields.emplace_back(table.Fields(i).FieldName(), table.Fields(i).EngineType());
  if (const auto problem = CheckExpectedFields(role, fields)) {
    table.Close();
    table.Raise(*problem);
  }
}

void DatabaseTables::OpenContacts(const std::string& path, const std::string& index_field) {
  T1.Close();
  T1.SetIndexFieldNames("");
  OpenInRole(T1, path, TableRole::Contacts);
  T1.SetIndexFieldNames(index_field);
}

void DatabaseTables::OpenSideTable(TQhTable& table, const std::string& path, TableRole role, const char* index_field,
                                   std::vector<SideFileProblem>& problems) {
  table.Close();
  if (!std::filesystem::is_regular_file(path)) {
    table.SetTableName(std::string(kTableNotInUse));
    problems.push_back({path, {}});
    return;
  }
  table.SetIndexFieldNames("");
  try {
    OpenInRole(table, path, role);
  } catch (const EDatabaseError& error) {
    // A damaged side file must not stop the rest of the set from opening.
    table.Close();
    table.SetTableName(std::string(kTableNotInUse));
    problems.push_back({path, error.what()});
    return;
  }
  table.SetIndexFieldNames(index_field);
}

std::vector<DatabaseTables::SideFileProblem> DatabaseTables::OpenSideTables(const std::string& base_path) {
  std::vector<SideFileProblem> problems;
  OpenSideTable(K1, PhotoTablePath(base_path), TableRole::Photos, "Azonosito", problems);
  OpenSideTable(C1, AttachmentTablePath(base_path), TableRole::Attachments, "Azon", problems);
  OpenSideTable(P1, ReminderTablePath(base_path), TableRole::Reminders, "Azon", problems);
  return problems;
}

bool DatabaseTables::OpenNameDays(const std::string& program_folder) {
  NN1.Close();
  const std::string path = NameDayTablePath(program_folder);
  if (!std::filesystem::is_regular_file(path)) return false;
  OpenInRole(NN1, path, TableRole::NameDays);
  return true;
}

}  // namespace qht
