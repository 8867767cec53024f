#pragma once
// The program's own workbook writer: cells are queued in memory and written
// as one worksheet of the BIFF format, the stream an ".xls" file holds.
#include <string>
#include <string_view>

#include "export/workbook/dispatcher.h"
#include "tables/file_system.h"

namespace qht {

class TXLSfile {
 public:
  // A row is a 16-bit number in the file; readers take no more than 256 columns.
  static constexpr int kMaxRows = 65536;
  static constexpr int kMaxColumns = 256;

  // Holds the beginning of a worksheet and nothing else yet.
  TXLSfile() { Reset(); }

  std::string FileName;

  // `column` and `row` count from 1, up to kMaxColumns and kMaxRows.
  void AddStrCell(int column, int row, std::string_view text);
  void AddDoubleCell(int column, int row, double value);

  // Writes the queued records and the end record as the whole file
  // `FileName`, replacing a file of that name. The queue stays as it is.
  FsStatus WriteToFile(FileSystem& files = *FileSystem::Default()) const;

  // Drops every queued cell: the worksheet's beginning is all that is left.
  void Reset();

 private:
  TDispatcher dispatcher_;
};

}  // namespace qht
