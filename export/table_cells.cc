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

void QueueHeader(TQhDataset& table, TXLSfile& xls) {
  for (int i = 0; i < table.FieldCount(); ++i) xls.AddStrCell(i + 1, 1, table.Fields(i).ShownName());
}

void QueueRecord(TQhDataset& table, const std::vector<bool>& numbers, int row, TXLSfile& xls) {
  for (int i = 0; i < table.FieldCount(); ++i) {
    const TField& field = table.Fields(i);
    if (numbers[static_cast<std::size_t>(i)]) {
      xls.AddDoubleCell(i + 1, row, field.AsFloat());
    } else {
      xls.AddStrCell(i + 1, row, field.AsString());
    }
  }
}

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

void QueueTableCells(TQhDataset& table, TXLSfile& xls, const QueueProgress& progress) {
  std::vector<bool> numbers;
  for (int i = 0; i < table.FieldCount(); ++i) numbers.push_back(IsNumberCell(table.Fields(i)));
  const ControlsDisabled quiet(table);
  table.First();
  QueueHeader(table, xls);
  int row = 2;
  for (; !table.Eof(); table.Next()) {
    QueueRecord(table, numbers, row, xls);
    if (progress && (row - 1) % kProgressStep == 0) progress(row - 1);
    ++row;
  }
}

}  // namespace qht
