#pragma once
// The Excel exports: the whole contacts table as a workbook, one row per
// contact under a row of the field names; the oldest layout beside the
// database, and an Excel 2007+ workbook wherever the user chooses.
#include <QObject>
#include <functional>
#include <string>

#include "app/program_state.h"
#include "export/table_cells.h"
#include "export/workbook/xls_file.h"

class QWidget;

namespace qht {

class ExcelExport : public QObject {
  Q_OBJECT
 public:
  // From this many records on, the export shows how far it got.
  static constexpr int kProgressFromRecords = 10000;

  // The progress dialog belongs to `window`.
  ExcelExport(ProgramState& state, QWidget* window);

  // The menu command "Excel file", while the contacts are browsed.
  void ExcelExportClick();
  // The menu command "Excel 2007+ (.xlsx)", while the contacts are browsed.
  void XlsxExportClick();
  // `file_name` as the file system names it (UTF-8). The table ends on its last record.
  void ExportToExcel(TQhTable& table, const std::string& file_name);

  // The file system the export writes through (tests replace it).
  FileSystem* Files = FileSystem::Default();

 private:
  bool Browsing() const;
  // Runs `walk` over the table's records, showing how far it got for a large table.
  void WithProgress(TQhTable& table, const std::function<void(const QueueProgress&)>& walk);
  // Asks before an existing file is replaced. False when it stays.
  bool MayReplace(const std::string& file_name);
  // Asks, then removes an existing file. False when it stays.
  bool MakeRoomFor(const std::string& file_name);
  bool Write(const std::string& file_name);

  ProgramState& state_;
  QWidget* window_;
  // Holds the cells of one export at a time, from the walk until they are written or dropped.
  TXLSfile xls_;
};

}  // namespace qht
