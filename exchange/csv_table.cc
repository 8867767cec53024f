#include "exchange/csv_table.h"

#include <algorithm>

namespace qht {

char DetectSeparator(std::string_view text) {
  std::size_t counts[3] = {0, 0, 0};
  constexpr char kSeparators[3] = {',', ';', '\t'};
  bool quoted = false;
  for (char c : text) {
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '\n') break;
    for (int i = 0; i < 3; ++i) counts[i] += c == kSeparators[i];
  }
  const auto most = std::max_element(std::begin(counts), std::end(counts));
  return *most == 0 ? ',' : kSeparators[most - std::begin(counts)];
}

std::vector<CsvRow> ReadCsv(std::string_view text, char separator) {
  std::vector<CsvRow> rows;
  CsvRow row;
  std::string field;
  bool quoted = false;
  bool field_started = false;  // the row has a field (or a separator) so far
  const auto end_field = [&] {
    row.push_back(std::move(field));
    field.clear();
  };
  const auto end_row = [&] {
    if (field_started || !field.empty()) {
      end_field();
      rows.push_back(std::move(row));
    }
    row.clear();
    field_started = false;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c != '"') {
        field += c;
      } else if (i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else {
        quoted = false;
      }
    } else if (c == '"' && field.empty()) {
      quoted = field_started = true;
    } else if (c == separator) {
      end_field();
      field_started = true;
    } else if (c == '\n' || c == '\r') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      end_row();
    } else {
      field += c;
    }
  }
  end_row();
  return rows;
}

namespace {

bool NeedsQuotes(std::string_view field, char separator) {
  return std::any_of(field.begin(), field.end(),
                     [separator](char c) { return c == separator || c == '"' || c == '\r' || c == '\n'; });
}

}  // namespace

void AppendCsvRow(std::string& out, const CsvRow& fields, char separator) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += separator;
    const std::string& field = fields[i];
    if (!NeedsQuotes(field, separator)) {
      out += field;
      continue;
    }
    out += '"';
    for (char c : field) {
      if (c == '"') out += '"';
      out += c;
    }
    out += '"';
  }
  out += "\r\n";
}

}  // namespace qht
