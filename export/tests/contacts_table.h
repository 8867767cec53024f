#pragma once
// Contacts tables for the export's tests, held in memory: contacts given
// field by field in UTF-8, and numbered filler contacts.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/database_set.h"
#include "tables/cp1250.h"
#include "tables/qh_table.h"

namespace qht {

// Field name → value, UTF-8.
using Contact = std::map<std::string, std::string>;

inline void OpenEmptyContacts(TQhTable& table) {
  table.FieldDefs = FieldDefinitions(TableFields(TableRole::Contacts));
  table.Open();
}

inline void AddContact(TQhTable& table, const Contact& contact) {
  std::vector<std::optional<std::string>> texts(static_cast<std::size_t>(table.FieldCount()));
  for (const auto& [field, value] : contact)
    texts[table.FieldByName(field).Index()] = *Utf8ToCp1250(value);
  table.AppendRecord(texts);
}

// "Névjegy 1" … with `Azon` 1 …, from `first`.
inline void AddNumberedContacts(TQhTable& table, int count, int first = 1) {
  for (int azon = first; azon < first + count; ++azon)
    AddContact(table, {{"Nev", "Névjegy " + std::to_string(azon)}, {"Azon", std::to_string(azon)}});
}

}  // namespace qht
