#include "export/table_cells.h"

namespace qht {
namespace {

bool IsNumberCell(const TField& field) {
  switch (field.DataType()) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
      return true;
    default:
      return false;
  }
}

void AddHeader(TQhDataset& table, CellSink& sink) {
  for (int i = 0; i < table.FieldCount(); ++i) sink.AddText(i + 1, 1, table.Fields(i).ShownName());
}

// The current record, which stands on `view_row` of the table's view: its
// texts are read from there, as a field would give them, without looking the
// record up once more for each field.
void AddRecord(TQhDataset& table, const std::vector<bool>& numbers, int view_row, CellSink& sink) {
  const int row = view_row + 2;
  for (int i = 0; i < table.FieldCount(); ++i) {
    const auto field = static_cast<std::size_t>(i);
    if (numbers[field]) {
      sink.AddNumber(i + 1, row, table.Fields(i).AsFloat());
    } else {
      sink.AddText(i + 1, row, table.TextAt(view_row, field));
    }
  }
}

class WorksheetCells final : public CellSink {
 public:
  explicit WorksheetCells(TXLSfile& xls) : xls_(xls) {}
  void AddText(int column, int row, std::string_view cp1250) override { xls_.AddStrCell(column, row, cp1250); }
  void AddNumber(int column, int row, double value) override { xls_.AddDoubleCell(column, row, value); }

 private:
  TXLSfile& xls_;
};

// Controls bound to the table are told of the walk's end once, not of every record on the way.
class ControlsDisabled {
 public:
  explicit ControlsDisabled(TQhDataset& table) : table_(table) { table_.DisableControls(); }
  ~ControlsDisabled() { table_.EnableControls(); }
  ControlsDisabled(const ControlsDisabled&) = delete;
  ControlsDisabled& operator=(const ControlsDisabled&) = delete;

 private:
  TQhDataset& table_;
};

}  // namespace

bool FitsWorksheet(const TQhDataset& table) {
  return table.FieldCount() <= TXLSfile::kMaxColumns && table.RecordCount() < TXLSfile::kMaxRows;
}

void WalkTableCells(TQhDataset& table, CellSink& sink, const QueueProgress& progress) {
  std::vector<bool> numbers;
  for (int i = 0; i < table.FieldCount(); ++i) numbers.push_back(IsNumberCell(table.Fields(i)));
  const ControlsDisabled quiet(table);
  table.First();
  AddHeader(table, sink);
  for (int view_row = 0; !table.Eof(); table.Next(), ++view_row) {
    AddRecord(table, numbers, view_row, sink);
    if (progress && (view_row + 1) % kProgressStep == 0) progress(view_row + 1);
  }
}

void QueueTableCells(TQhDataset& table, TXLSfile& xls, const QueueProgress& progress) {
  WorksheetCells cells(xls);
  WalkTableCells(table, cells, progress);
}

}  // namespace qht
