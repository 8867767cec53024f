#pragma once
// The Excel export: the whole contacts table as a workbook beside the
// database, one row per contact under a row of the field names.
#include <QObject>
#include <string>

#include "app/program_state.h"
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
  // `file_name` as the file system names it (UTF-8). The table ends on its last record.
  void ExportToExcel(TQhTable& table, const std::string& file_name);

  // The file system the export writes through (tests replace it).
  FileSystem* Files = FileSystem::Default();

 private:
  void QueueCells(TQhTable& table);
  // Asks before an existing file goes. False when it stays.
  bool MakeRoomFor(const std::string& file_name);
  bool Write(const std::string& file_name);

  ProgramState& state_;
  QWidget* window_;
  // Holds the cells of one export at a time, from the walk until they are written or dropped.
  TXLSfile xls_;
};

}  // namespace qht
