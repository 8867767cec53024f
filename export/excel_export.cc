#include "export/excel_export.h"

#include <QProgressDialog>

#include "app/dialogs.h"
#include "app/file_error_text.h"
#include "export/excel_file_name.h"
#include "export/table_cells.h"

namespace qht {
namespace {

QString Shown(const std::string& path) { return QString::fromStdString(path); }

QString Count(int records) { return QString::number(records); }

}  // namespace

ExcelExport::ExcelExport(ProgramState& state, QWidget* window) : QObject(window), state_(state), window_(window) {}

void ExcelExport::ExcelExportClick() {
  TQhTable& t1 = state_.tables.T1;
  // The walk would post a contact being typed in without writing it.
  if (!t1.Active() || t1.State() != TDataSetState::dsBrowse) return;
  ExportToExcel(t1, ExcelFileName(state_.database_path));
}

void ExcelExport::ExportToExcel(TQhTable& table, const std::string& file_name) {
  xls_.Reset();
  if (!FitsWorksheet(table)) {
    Uzenet(QStringLiteral("Hiba"),
           QStringLiteral("Egy Excel munkalapra legfeljebb %1 névjegy fér, ebben az adatbázisban %2 van.\r"
                          "Az Excel export nem készült el.")
               .arg(Count(TXLSfile::kMaxRows - 1), Count(table.RecordCount())),
           'H');
    return;
  }
  QueueCells(table);
  const bool written = MakeRoomFor(file_name) && Write(file_name);
  xls_.Reset();
  if (!written) return;
  Uzenet(QStringLiteral("Információ"),
         QStringLiteral("Excel export sikerült.\r(%1)\r%2 sor.").arg(Shown(file_name), Count(table.RecordCount())),
         'I');
}

void ExcelExport::QueueCells(TQhTable& table) {
  if (table.RecordCount() < kProgressFromRecords) {
    QueueTableCells(table, xls_);
    return;
  }
  QProgressDialog progress(QStringLiteral("Excel export készül..."), QString(), 0, table.RecordCount(), window_);
  progress.setWindowTitle(QStringLiteral("QHT-Hívótár"));
  progress.setWindowModality(Qt::WindowModal);
  progress.show();
  // Each step also lets the windows paint: a modal progress dialog handles the pending events.
  QueueTableCells(table, xls_, [&progress](int done) { progress.setValue(done); });
}

bool ExcelExport::MakeRoomFor(const std::string& file_name) {
  if (!Files->FileExists(file_name)) return true;
  if (!Uzenet(QStringLiteral("Figyelmeztetés"),
              QStringLiteral("Már létező file! (%1)\rFelülírja a létező file-t?").arg(Shown(file_name)), 'K'))
    return false;
  if (Files->RemoveFile(file_name).ok()) return true;
  Uzenet(QStringLiteral("Hiba"), QStringLiteral("Nem lehet törölni a file-t! -- Használatban van?"), 'H');
  return false;
}

bool ExcelExport::Write(const std::string& file_name) {
  xls_.FileName = file_name;
  const FsStatus status = xls_.WriteToFile(*Files);
  if (!status.ok()) {
    const std::string engine_message = "Cannot save file " + file_name + ": " + status.error;
    Uzenet(QStringLiteral("Hiba"), Shown(FileErrorText(file_name, engine_message)), 'H');
  }
  return status.ok();
}

}  // namespace qht
