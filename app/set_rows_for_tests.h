#pragma once
// For tests: the rows of a table file of a database set written and read as
// field names and UTF-8 values.
#include <map>
#include <string>
#include <vector>

#include "app/database_set.h"
#include "tables/cp1250.h"
#include "tables/qh_table.h"

namespace qht {

// Field name → value, UTF-8.
using Row = std::map<std::string, std::string>;

inline void WriteRows(const std::string& path, TableRole role, const std::vector<Row>& rows) {
  TQhTable table;
  table.FieldDefs = FieldDefinitions(TableFields(role));
  table.Open();
  for (const Row& row : rows) {
    table.Append();
    for (const auto& [field, value] : row) table.FieldByName(field).SetAsString(*Utf8ToCp1250(value));
    table.Post();
  }
  table.SaveToFile(path);
}

// Every row of the file in its stored order, the named fields only.
inline std::vector<Row> ReadRows(const std::string& path, const std::vector<std::string>& fields) {
  TQhTable table;
  table.SetTableName(path);
  table.Open();
  std::vector<Row> rows;
  for (table.First(); !table.Eof(); table.Next()) {
    Row row;
    for (const std::string& field : fields) row[field] = Cp1250ToUtf8(table.FieldByName(field).AsString());
    rows.push_back(std::move(row));
  }
  return rows;
}

inline std::vector<std::string> Column(const std::vector<Row>& rows, const std::string& field) {
  std::vector<std::string> values;
  for (const Row& row : rows) values.push_back(row.at(field));
  return values;
}

}  // namespace qht
