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
  // The grid and the record-change refresh hear of the file only once it has served.
  T1.DisableControls();
  try {
    OpenInRole(T1, path, TableRole::Contacts);
  } catch (const EDatabaseError&) {
    T1.EnableControls();
    throw;
  }
  T1.SetIndexFieldNames(index_field);
  T1.EnableControls();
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
  ++reminder_set_number_;
  OpenSideTable(K1, PhotoTablePath(base_path), TableRole::Photos, "Azonosito", problems);
  OpenSideTable(C1, AttachmentTablePath(base_path), TableRole::Attachments, "Azon", problems);
  OpenSideTable(P1, ReminderTablePath(base_path), TableRole::Reminders, "Azon", problems);
  return problems;
}

namespace {

// A file copied from a read-only medium would stay read-only; the new database must take changes.
void MakeWritable(const std::string& path) {
  std::error_code ignored;
  std::filesystem::permissions(path, std::filesystem::perms::owner_write, std::filesystem::perm_options::add, ignored);
}

}  // namespace

// The open table emptied and written under its new name, then opened from
// there: the new file has exactly the open table's fields. The set it came
// from is whole on disk, where every change went at once.
void DatabaseTables::MakeEmptyFile(TQhTable& table, const std::string& path, TableRole role) {
  const std::string index = table.IndexFieldNames();
  if (!InUse(table)) {
    table.Close();
    table.SetTableName("");
    table.FieldDefs = FieldDefinitions(TableFields(role));
    table.Open();
  }
  table.SetIndexFieldNames("");
  table.EmptyTable();
  table.SetTableName(path);
  table.SaveToFile(path);
  MakeWritable(path);
  table.Open();
  table.SetIndexFieldNames(index);
}

std::optional<DatabaseTables::FileFailure> DatabaseTables::MakeNewSet(const std::string& database_path) {
  const std::string base = BasePath(database_path);
  ++reminder_set_number_;
  // The side files come before the contacts: a set written over an older one
  // and cut short keeps that set's contacts with fewer side rows.
  const struct {
    TQhTable& table;
    std::string path;
    TableRole role;
  } files[] = {{K1, PhotoTablePath(base), TableRole::Photos},
               {C1, AttachmentTablePath(base), TableRole::Attachments},
               {P1, ReminderTablePath(base), TableRole::Reminders},
               {T1, database_path, TableRole::Contacts}};
  std::vector<std::string> made;
  for (const auto& file : files) {
    if (!std::filesystem::exists(file.path)) made.push_back(file.path);
    try {
      MakeEmptyFile(file.table, file.path, file.role);
    } catch (const EDatabaseError& error) {
      // Half a set would open as a set whose side files are missing.
      std::error_code ignored;
      for (const std::string& new_file : made) std::filesystem::remove(new_file, ignored);
      return FileFailure{file.path, error.Message()};
    }
  }
  return std::nullopt;
}

std::optional<DatabaseTables::WriteFailure> DatabaseTables::DeleteCurrentContact(const std::string& database_path) {
  if (std::optional<WriteFailure> failure = DeleteRowsOfContact(T1.FieldByName("Azon").AsInteger())) return failure;
  try {
    T1.DeleteAndSave(database_path);
  } catch (const EDatabaseError& error) {
    return WriteFailure{database_path, error.what()};
  }
  return std::nullopt;
}

std::optional<DatabaseTables::WriteFailure> DatabaseTables::DeleteRowsOfContact(int azon) {
  const std::pair<TQhTable*, const char*> sides[] = {{&K1, "Azonosito"}, {&C1, "Azon"}, {&P1, "NAZON"}};
  const std::string key = std::to_string(azon);
  for (const auto& [table, field] : sides) {
    if (!InUse(*table) || (table == &P1 && azon == 0)) continue;
    bool deleted = false;
    while (table->Locate(field, key, 0)) {
      table->Delete();
      deleted = true;
    }
    if (!deleted) continue;
    const std::string path = table->FilePath();
    try {
      table->SaveToFile(path);
    } catch (const EDatabaseError& error) {
      table->CancelChanges();
      return WriteFailure{path, error.what()};
    }
    table->Refresh();
  }
  return std::nullopt;
}

ContactMode DatabaseTables::Mode() const {
  switch (T1.State()) {
    case TDataSetState::dsEdit:
      return ContactMode::kChanging;
    case TDataSetState::dsInsert:
      return ContactMode::kAdding;
    default:
      return ContactMode::kBrowsing;
  }
}

int DatabaseTables::CurrentContactAzon() {
  if (!T1.Active() || T1.IsEmpty() || Mode() == ContactMode::kAdding) return 0;
  return T1.FieldByName("Azon").AsInteger();
}

bool DatabaseTables::OpenNameDays(const std::string& program_folder) {
  NN1.Close();
  const std::string path = NameDayTablePath(program_folder);
  if (!std::filesystem::is_regular_file(path)) return false;
  OpenInRole(NN1, path, TableRole::NameDays);
  return true;
}

}  // namespace qht
