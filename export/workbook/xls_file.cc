/*
 * Turns 1-based cell coordinates into stored 0-based ones, checked against the format's limits,
 * and queues the cell records in a TDispatcher. Reset empties the queue and puts the fixed
 * beginning records back at its head.
 */
#include "export/workbook/xls_file.h"

#include <stdexcept>

namespace qht {
namespace {

// For example, row 65536 with most 65536 is stored as 65535. A row of 0 or 65537 throws
// out_of_range, and the message names the row.
std::uint16_t StoredIndex(int counted_from_one, int most, const char* what) {
  if (counted_from_one < 1 || counted_from_one > most)
    throw std::out_of_range(std::string("a worksheet has no ") + what + " " + std::to_string(counted_from_one));
  return static_cast<std::uint16_t>(counted_from_one - 1);
}

}  // namespace

void TXLSfile::AddStrCell(int column, int row, std::string_view text) {
  // The public methods take the column first, but the record takes the row first.
  dispatcher_.Queue(TStrCell(StoredIndex(row, kMaxRows, "row"), StoredIndex(column, kMaxColumns, "column"), text));
}

void TXLSfile::AddDoubleCell(int column, int row, double value) {
  dispatcher_.Queue(TDoubleCell(StoredIndex(row, kMaxRows, "row"), StoredIndex(column, kMaxColumns, "column"), value));
}

FsStatus TXLSfile::WriteToFile(FileSystem& files) const { return dispatcher_.WriteToFile(files, FileName); }

void TXLSfile::Reset() {
  dispatcher_.Clear();
  dispatcher_.Queue(TBOF());
  dispatcher_.Queue(TCodePage());
  dispatcher_.Queue(TDimension());
}

}  // namespace qht
