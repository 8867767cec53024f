#pragma once
// Small in-memory tables for the engine's tests.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <functional>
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

// Everything a caller can see of a table, records as stored.
struct TableState {
  std::vector<std::vector<std::string>> records;  // in view order, each field's bytes
  std::vector<TUpdateStatus> statuses;
  int record_count, change_count, rec_no;
  bool modified, sorted;
  TDataSetState state;
  bool operator==(const TableState&) const = default;
};

inline TableState StateOf(TQhTable& t) {
  TableState state{{}, {}, t.RecordCount(), t.ChangeCount(), t.RecNo(), t.Modified(), t.Sorted(), t.State()};
  for (t.First(); !t.Eof(); t.Next()) {
    std::vector<std::string> record;
    for (int i = 0; i < t.FieldCount(); ++i) record.emplace_back(t.Fields(i).AsBytes());
    state.records.push_back(std::move(record));
    state.statuses.push_back(t.UpdateStatus());
  }
  t.SetRecNo(state.rec_no);
  return state;
}

// The file the table writes (named for the process: tests run side by side).
inline std::string SavedBytes(TQhTable& t) {
  const std::string path = ::testing::TempDir() + "qht_saved_bytes_" + std::to_string(::getpid()) + ".qh";
  t.SaveToFile(path);
  std::string bytes;
  EXPECT_EQ(FileSystem::Default()->ReadFile(path, &bytes).ok(), true);
  std::remove(path.c_str());
  return bytes;
}

// Two tables of the same fields, set up alike: `heard` tells of each post
// (counted in `posts`), so the engine hands it records one by one, where
// `quiet`, which tells of nothing, may take them all at once.
struct QuietAndHeardTables {
  QuietAndHeardTables(const std::vector<FieldDefinition>& fields, const std::function<void(TQhTable&)>& prepare) {
    for (TQhTable* t : {&quiet, &heard}) {
      OpenWith(*t, fields, {});
      prepare(*t);
    }
    heard.AfterPost = [this](TQhDataset&) { ++posts; };
  }
  QuietAndHeardTables(const QuietAndHeardTables&) = delete;
  QuietAndHeardTables& operator=(const QuietAndHeardTables&) = delete;

  // The two alike to a caller: records, states and the file each writes.
  void ExpectAlike(const std::string& name) {
    EXPECT_EQ(StateOf(quiet), StateOf(heard)) << name;
    EXPECT_EQ(SavedBytes(quiet), SavedBytes(heard)) << name;
  }

  TQhTable quiet, heard;
  int posts = 0;
};

}  // namespace qht::testing
