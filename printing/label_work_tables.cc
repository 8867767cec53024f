/*
 * Keeps the label window's two work tables: the selection list, filled from the contacts through
 * LabelLineMaker with a count, a running number and five lines per contact, and the print table,
 * five lines per label. BuildSelectionList opens or remakes the list's file and fills it;
 * SelectAllLabels, ClearLabelSelection and MarkedLabelCount work on its counts. A print run is
 * made by AppendBlankLabels and then AppendMarkedLabels, and LabelsOf reads it back. Counts and
 * lines are read by row number through TextAt rather than through the current record.
 */
#include "printing/label_work_tables.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <string>

#include "tables/record_batch.h"

namespace qht {
namespace {

constexpr std::string_view kCountField = "DARAB";
constexpr std::array<std::string_view, kLabelRowCount> kSelectionLineFields = {"MEZO1", "MEZO2", "MEZO3", "MEZO4",
                                                                               "MEZO5"};
constexpr std::array<std::string_view, kLabelRowCount> kPrintLineFields = {"SOR1", "SOR2", "SOR3", "SOR4", "SOR5"};

std::size_t IndexOf(TQhDataset& table, std::string_view field) { return table.FieldByName(field).Index(); }

std::array<std::size_t, kLabelRowCount> IndexesOf(TQhDataset& table,
                                                  const std::array<std::string_view, kLabelRowCount>& fields) {
  std::array<std::size_t, kLabelRowCount> indexes{};
  for (int n = 0; n < kLabelRowCount; ++n) indexes[n] = IndexOf(table, fields[n]);
  return indexes;
}

// Parses leading digits with an optional minus. Text that does not start with a number ("", " 3",
// "x") or that overflows leaves 0, and "4x" gives 4.
long long WholeNumber(const std::string& text) {
  long long value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// The count is read as text, so a count that is not a number counts as 0.
long long CountAt(const TQhDataset& selection, int row, std::size_t count_field) {
  return WholeNumber(selection.TextAt(row, count_field));
}

// Sets the count of every record for which `new_count` gives one.
template <typename NewCount>
void ChangeCounts(TQhDataset& selection, NewCount&& new_count) {
  // `count` reads and writes whichever record the walk stands on.
  TField& count = selection.FieldByName(kCountField);
  for (selection.First(); !selection.Eof(); selection.Next()) {
    const std::optional<int> wanted = new_count(count.AsInteger());
    // Counts that need no change are neither edited nor posted.
    if (!wanted) continue;
    selection.Edit();
    count.SetAsInteger(*wanted);
    selection.Post();
  }
  // The walk leaves the table on its first record, not past its last.
  selection.First();
}

}  // namespace

void OpenWorkTable(TQhTable& table, const std::string& path, const std::vector<SchemaField>& fields) {
  // Closing first means the table is opened afresh on `path` even when it was already open.
  table.Close();
  if (std::filesystem::exists(path)) {
    table.SetTableName(path);
    try {
      table.Open();
      return;
    } catch (const EDatabaseError&) {
      // A work table holds nothing that lasts beyond a use: one that cannot be read is made anew.
    }
  }
  // With no name, Open makes an empty table from FieldDefs alone; it is written to `path` and then
  // opened from there, so later saves go to that file. Errors in these steps are not caught here.
  table.SetTableName("");
  table.FieldDefs = FieldDefinitions(fields);
  table.Open();
  table.SaveToFile(path);
  table.Close();
  table.SetTableName(path);
  table.Open();
}

void FillSelectionTable(TQhTable& selection, TQhDataset& contacts, const std::array<LabelRow, kLabelRowCount>& rows,
                        int print_mark) {
  selection.EmptyTable();
  const LabelLineMaker lines_of(rows, contacts);
  // Without an Azon field no contact is marked. With one, its text is compared with print_mark in
  // decimal, so a mark of 12 matches "12", and a mark of 0 marks nobody.
  const TField* azon = contacts.FindField("Azon");
  const std::string mark = std::to_string(print_mark);
  const TQhFieldType count_type = selection.Descriptor(0).FieldType;
  // Both counts are encoded once, for the type of field 0; each record is laid out as count,
  // running number, then the five lines.
  const std::string marked_count = IntegerValue(count_type, 1), unmarked_count = IntegerValue(count_type, 0);
  const TQhFieldType number_type = selection.Descriptor(1).FieldType;
  // Made ahead and appended at once: one buffer for the list instead of an edit and a post per contact.
  TQhRecordBatch batch(selection);
  LabelLines room;
  std::array<std::string_view, kLabelRowCount> lines;
  // Holds views into the two count strings, `number` and `room`; `number` and `room` are rewritten
  // for the next row, so each record goes to batch.Add before the loop moves on.
  std::vector<std::string_view> record(2 + kLabelRowCount);
  std::string number;
  for (int row = 0; row < contacts.RecordCount(); ++row) {
    const bool marked = print_mark != 0 && azon != nullptr && contacts.TextAt(row, azon->Index()) == mark;
    // Rows follow the contacts' view order, so the first contact shown gets 1.
    number = IntegerValue(number_type, row + 1);
    record[0] = marked ? marked_count : unmarked_count;
    record[1] = number;
    lines_of.LineViewsAt(row, lines, room);
    for (int n = 0; n < kLabelRowCount; ++n) record[2 + n] = lines[n];  // made of shown values: no zero byte
    batch.Add(record);
  }
  selection.AppendBatch(std::move(batch));
}

void BuildSelectionList(TQhTable& selection, const std::string& path, TQhDataset& contacts,
                        const std::array<LabelRow, kLabelRowCount>& rows, int print_mark) {
  // Made anew at every opening, the list need not wait for the disk; a file cut short is made anew at the next.
  selection.SavesWaitForDisk = false;
  // The file is opened or remade only when the table is closed, open on another path, or its file
  // is gone; otherwise the open table is refilled as it stands.
  if (!selection.Active() || selection.TableName() != path || !std::filesystem::exists(path))
    OpenWorkTable(selection, path, LabelSelectionFields());
  FillSelectionTable(selection, contacts, rows, print_mark);
  selection.First();
  selection.SaveToFile(path);
}

void SelectAllLabels(TQhDataset& selection) {
  // 0 becomes 1; any other count, such as 4 or -2, stays as it is.
  ChangeCounts(selection, [](int count) { return count == 0 ? std::optional<int>(1) : std::nullopt; });
}

void ClearLabelSelection(TQhDataset& selection) {
  ChangeCounts(selection, [](int count) { return count != 0 ? std::optional<int>(0) : std::nullopt; });
}

long long MarkedLabelCount(TQhDataset& selection) {
  const std::size_t count_field = IndexOf(selection, kCountField);
  long long total = 0;
  // Negative counts add nothing: counts 1, 4 and -2 give 5.
  for (int row = 0; row < selection.RecordCount(); ++row) total += std::max(CountAt(selection, row, count_field), 0LL);
  return total;
}

void AppendBlankLabels(TQhDataset& labels, int count) {
  // Each of the five lines holds a single space, not an empty value.
  const std::vector<std::optional<std::string>> blank(kLabelRowCount, std::string(" "));
  for (int i = 0; i < count; ++i) labels.AppendRecord(blank);
}

void AppendMarkedLabels(TQhDataset& selection, TQhDataset& labels) {
  selection.First();
  const std::size_t count_field = IndexOf(selection, kCountField);
  const auto line_fields = IndexesOf(selection, kSelectionLineFields);
  const auto label_fields = IndexesOf(labels, kPrintLineFields);
  // Sized to all of the print table's fields; only the five line fields are set, and each selected
  // row overwrites all five before its copies are appended.
  std::vector<std::optional<std::string>> record(static_cast<std::size_t>(labels.FieldCount()));
  for (int row = 0; row < selection.RecordCount(); ++row) {
    const long long copies = CountAt(selection, row, count_field);
    if (copies <= 0) continue;
    for (int n = 0; n < kLabelRowCount; ++n) record[label_fields[n]] = selection.TextAt(row, line_fields[n]);
    // A count of 2 appends two identical records; a count of 0, a negative count or one that is
    // not a number appends none.
    for (long long copy = 0; copy < copies; ++copy) labels.AppendRecord(record);
  }
}

std::vector<LabelLines> LabelsOf(TQhDataset& labels) {
  const auto fields = IndexesOf(labels, kPrintLineFields);
  // One LabelLines per record, taken by row number whatever the current record is.
  std::vector<LabelLines> texts(static_cast<std::size_t>(labels.RecordCount()));
  for (int row = 0; row < labels.RecordCount(); ++row)
    for (int n = 0; n < kLabelRowCount; ++n) texts[static_cast<std::size_t>(row)][n] = labels.TextAt(row, fields[n]);
  return texts;
}

}  // namespace qht
