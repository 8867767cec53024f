#pragma once
// Small in-memory tables for the engine's tests.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tables/cp1250.h"
#include "tables/qh_table.h"

namespace qht::testing {

// A Windows-1250 text written readably in the test source.
inline std::string W(std::string_view utf8) { return Utf8ToCp1250(utf8).value(); }

using Row = std::vector<std::optional<std::string>>;

// Opens `table` as an empty table of `fields` and appends `rows`, values in field order.
inline void OpenWith(TQhTable& table, std::vector<FieldDefinition> fields, const std::vector<Row>& rows) {
  table.FieldDefs = std::move(fields);
  table.Open();
  for (const Row& row : rows) table.AppendRecord(row);
  table.First();
}

// The texts of one field over the whole view, in view order.
inline std::vector<std::string> Column(TQhDataset& table, std::string_view field) {
  std::vector<std::string> texts;
  for (table.First(); !table.Eof(); table.Next()) texts.push_back(table.FieldByName(field).AsString());
  return texts;
}

}  // namespace qht::testing
