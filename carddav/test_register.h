#pragma once
// Registers on disk for the sync's tests: made from contacts and read back as contacts.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "app/database_set.h"
#include "app/set_rows_for_tests.h"
#include "carddav/sync_run.h"
#include "tables/cp1250.h"
#include "tables/qh_table.h"

namespace qht {

using Contact = Row;

// A database set at `path` (its photo table too) with the contacts numbered 1, 2 …
inline void MakeRegister(const std::string& path, std::vector<Contact> rows) {
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i]["Azon"] = std::to_string(i + 1);
  WriteRows(path, TableRole::Contacts, rows);
  WriteRows(PhotoTablePath(BasePath(path)), TableRole::Photos, {});
}

// The non-empty fields of each contact, ordered by name.
inline std::vector<Contact> ReadRegister(const std::string& path) {
  TQhTable contacts;
  contacts.SetTableName(path);
  contacts.Open();
  std::vector<Contact> rows;
  for (int row = 0; row < contacts.RecordCount(); ++row) {
    Contact contact;
    for (int i = 0; i < contacts.FieldCount(); ++i) {
      const std::string text = contacts.TextAt(row, static_cast<std::size_t>(i));
      if (!text.empty() && contacts.Fields(i).FieldName() != "Azon")
        contact[contacts.Fields(i).FieldName()] = Cp1250ToUtf8(text);
    }
    rows.push_back(contact);
  }
  std::sort(rows.begin(), rows.end(), [](const Contact& a, const Contact& b) { return a.at("Nev") < b.at("Nev"); });
  return rows;
}

// Edits the contact named `name` in the file.
inline void ChangeContact(const std::string& path, const std::string& name, const Contact& changes) {
  TQhTable contacts;
  contacts.SetTableName(path);
  contacts.Open();
  if (!contacts.Locate("Nev", *Utf8ToCp1250(name), 0)) throw std::runtime_error("no contact " + name);
  contacts.Edit();
  for (const auto& [field, value] : changes) contacts.FieldByName(field).SetAsString(*Utf8ToCp1250(value));
  contacts.Post();
  contacts.SaveToFile(path);
}

inline void DeleteContact(const std::string& path, const std::string& name) {
  TQhTable contacts;
  contacts.SetTableName(path);
  contacts.Open();
  if (!contacts.Locate("Nev", *Utf8ToCp1250(name), 0)) throw std::runtime_error("no contact " + name);
  contacts.Delete();
  contacts.SaveToFile(path);
}

// The photo rows of the register at `path`: Azonosito → the picture's path (UTF-8).
inline std::map<int, std::string> PhotoRows(const std::string& path) {
  TQhTable photos;
  photos.SetTableName(PhotoTablePath(BasePath(path)));
  photos.Open();
  std::map<int, std::string> rows;
  for (int row = 0; row < photos.RecordCount(); ++row)
    rows[std::atoi(photos.TextAt(row, photos.FieldByName("Azonosito").Index()).c_str())] =
        Cp1250ToUtf8(photos.TextAt(row, photos.FieldByName("Foto").Index()));
  return rows;
}

inline void AddPhotoRow(const std::string& path, int azon, const std::string& picture) {
  TQhTable photos;
  photos.SetTableName(PhotoTablePath(BasePath(path)));
  photos.Open();
  photos.Append();
  photos.FieldByName("Azonosito").SetAsInteger(azon);
  photos.FieldByName("Foto").SetAsString(*Utf8ToCp1250(picture));
  photos.Post();
  photos.SaveToFile(photos.FilePath());
}

// One sync of the register at `path` with its state beside it, its tables written through `files`.
inline SyncSummary SyncRegisterFile(const std::string& path, AddressBookServer& server,
                                    const SyncQuestions& questions = {}, FileSystem& files = *FileSystem::Default()) {
  DatabaseTables set;
  for (TQhTable* table : {&set.T1, &set.K1, &set.C1, &set.P1}) table->Files = &files;
  OpenSetForSync(set, path);
  const std::string state_path = SyncStatePath(BasePath(path));
  SyncState state = LoadSyncState(state_path);
  return SynchronizeRegister({set, path, state_path}, server, state, questions);
}

}  // namespace qht
