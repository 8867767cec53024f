#pragma once
// A table as an Excel 2007+ workbook (.xlsx): one worksheet, the field names
// in a header row that stays in view and filters, one row per record, texts
// in UTF-8, numbers as numbers, each column as wide as its longest value.
#include <string>

#include "export/table_cells.h"
#include "tables/file_system.h"
#include "tables/qh_table.h"

namespace qht {

// The most rows and columns a worksheet of this format has.
inline constexpr int kXlsxMaxRows = 1048576;
inline constexpr int kXlsxMaxColumns = 16384;
// A cell holds at most this many characters; a longer text is cut.
inline constexpr int kXlsxMostCellCharacters = 32767;

// Whether the header row and every record of `table` have a place in one worksheet.
bool FitsXlsxWorksheet(const TQhDataset& table);

// Writes every record of `table` (which must be browsing and fit a worksheet)
// into the workbook `path`, which is replaced at once or not at all. The
// table ends on its last record.
FsStatus WriteXlsxWorkbook(TQhDataset& table, FileSystem& fs, const std::string& path,
                           const QueueProgress& progress = {});

}  // namespace qht
