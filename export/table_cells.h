#pragma once
// A table as the cells of a worksheet: the field names in the first row, then
// one row per record, one column per field.
#include <functional>
#include <string_view>

#include "export/workbook/xls_file.h"
#include "tables/qh_table.h"

namespace qht {

// Whether the header row and every record of `table` have a place in one worksheet.
bool FitsWorksheet(const TQhDataset& table);

// How many records have been queued so far; told every kProgressStep records.
using QueueProgress = std::function<void(int records_done)>;
inline constexpr int kProgressStep = 1000;

// Where the cells of a table go; columns and rows count from 1.
class CellSink {
 public:
  virtual ~CellSink() = default;
  virtual void AddText(int column, int row, std::string_view cp1250) = 0;
  virtual void AddNumber(int column, int row, double value) = 0;
};

// Hands `sink` the header row and the records of `table` from the first to
// the last, which stays current. Numbers (small and whole numbers,
// floating-point and currency) become number cells, 0 when empty; every other
// value its text. The table must be browsing. Bound controls hear of the walk
// once, when it is over.
void WalkTableCells(TQhDataset& table, CellSink& sink, const QueueProgress& progress = {});

// The walk into a worksheet of `xls`; the table must fit one.
void QueueTableCells(TQhDataset& table, TXLSfile& xls, const QueueProgress& progress = {});

}  // namespace qht
