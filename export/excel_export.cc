/*
 * Runs the two Excel exports of the contacts table T1, each only while T1 is browsed. The .xls
 * export goes beside the database. It checks that the output may be written and fits a worksheet,
 * then queues each record's cells into xls_ under a progress dialog. After that it asks before
 * removing an existing file and writes, and xls_ is emptied before and after. The .xlsx export
 * lets the user choose the file and asks about replacing it before the fit check. It then writes
 * the workbook during the walk. Both report the record count on success, or the file's error.
 */
#include "export/excel_export.h"

#include <QFileInfo>
#include <QProgressDialog>

#include "app/dialogs.h"
#include "app/handler_errors.h"
#include "app/output_file_dialog.h"
#include "app/system_locale.h"
#include "export/excel_file_name.h"
#include "export/table_cells.h"
#include "export/xlsx_workbook.h"

namespace qht {
namespace {

QString Shown(const std::string& path) { return QString::fromStdString(path); }

void SayExported(Dialogs& dialogs, const std::string& file_name, int records) {
  dialogs.Uzenet(QStringLiteral("Információ"),
                 QStringLiteral("Excel export sikerült.\r(%1)\r%2 sor.").arg(Shown(file_name), CountText(records)),
                 'I');
}

// Says so when the contacts do not fit a worksheet of `rows` rows, the header row among them.
bool FitsOrSaysSo(Dialogs& dialogs, bool fits, int rows, int records) {
  // rows - 1 is the contact count, as the header takes a row: a limit of 100 rows would say 99.
  if (!fits)
    dialogs.Uzenet(QStringLiteral("Hiba"),
                   QStringLiteral("Egy Excel munkalapra legfeljebb %1 névjegy fér, ebben az adatbázisban %2 van.\r"
                                  "Az Excel export nem készült el.")
                       .arg(CountText(rows - 1), CountText(records)),
                   'H');
  return fits;
}

}  // namespace

ExcelExport::ExcelExport(ProgramState& state, QWidget* window) : QObject(window), state_(state), window_(window) {}

bool ExcelExport::Browsing() const {
  const TQhTable& t1 = state_.tables.T1;
  // The walk would post a contact being typed in without writing it.
  return t1.Active() && t1.State() == TDataSetState::dsBrowse;
}

void ExcelExport::ExcelExportClick() {
  // The file name comes from ExcelFileName, without asking where.
  if (Browsing()) ExportToExcel(state_.tables.T1, ExcelFileName(state_.database_path));
}

void ExcelExport::XlsxExportClick() {
  if (!Browsing()) return;
  TQhTable& t1 = state_.tables.T1;
  const QFileInfo database(Shown(state_.database_path));
  const std::optional<std::string> file_name = ChooseOutputFile(
      state_, *Files,
      {QStringLiteral("Excel export (Excel 2007+)"), database.absolutePath(),
       database.completeBaseName() + QStringLiteral(".xlsx"), QStringLiteral("Excel 2007+ munkafüzet (*.xlsx)"),
       QStringLiteral("xlsx")});
  // A refused replacement ends the command without a message.
  if (!file_name || !MayReplace(*file_name)) return;
  if (!FitsOrSaysSo(state_.dialogs, FitsXlsxWorksheet(t1), kXlsxMaxRows, t1.RecordCount())) return;
  FsStatus status;
  // The workbook is written inside the walk, so the progress covers the writing.
  WithProgress(t1, [&](const QueueProgress& progress) { status = WriteXlsxWorkbook(t1, *Files, *file_name, progress); });
  if (!status.ok()) {
    ShowFileError(state_.dialogs, *file_name, status.error);
    return;
  }
  SayExported(state_.dialogs, *file_name, t1.RecordCount());
}

void ExcelExport::ExportToExcel(TQhTable& table, const std::string& file_name) {
  // Drops cells left over from an earlier export.
  xls_.Reset();
  if (!MayWriteOutput(state_, *Files, file_name)) return;
  if (!FitsOrSaysSo(state_.dialogs, FitsWorksheet(table), TXLSfile::kMaxRows, table.RecordCount())) return;
  WithProgress(table, [&](const QueueProgress& progress) { QueueTableCells(table, xls_, progress); });
  // The cells are queued before the existing file is touched. Write is not reached if the user
  // refuses or the removal fails.
  const bool written = MakeRoomFor(file_name) && Write(file_name);
  // Emptied whether or not the write succeeded.
  xls_.Reset();
  if (!written) return;
  SayExported(state_.dialogs, file_name, table.RecordCount());
}

void ExcelExport::WithProgress(TQhTable& table, const std::function<void(const QueueProgress&)>& walk) {
  // With 9999 records the walk gets an empty QueueProgress and shows no dialog; with 10000 it gets
  // one.
  if (table.RecordCount() < kProgressFromRecords) {
    walk({});
    return;
  }
  // An empty cancel text gives the dialog no cancel button, so the walk cannot be stopped halfway.
  QProgressDialog progress(QStringLiteral("Excel export készül..."), QString(), 0, table.RecordCount(), window_);
  progress.setWindowTitle(QStringLiteral("QHT-Hívótár"));
  progress.setWindowModality(Qt::WindowModal);
  progress.show();
  // Each step also lets the windows paint: a modal progress dialog handles the pending events.
  walk([&progress](int done) { progress.setValue(done); });
}

bool ExcelExport::MayReplace(const std::string& file_name) {
  // No question is asked for an absent file; otherwise the answer to the 'K' dialog decides.
  return !Files->FileExists(file_name) ||
         state_.dialogs.Uzenet(
             QStringLiteral("Figyelmeztetés"),
             QStringLiteral("Már létező file! (%1)\rFelülírja a létező file-t?").arg(Shown(file_name)), 'K');
}

bool ExcelExport::MakeRoomFor(const std::string& file_name) {
  if (!Files->FileExists(file_name)) return true;
  if (!MayReplace(file_name)) return false;
  // A failed removal keeps the file and stops the export with a message.
  if (Files->RemoveFile(file_name).ok()) return true;
  state_.dialogs.Uzenet(QStringLiteral("Hiba"), QStringLiteral("Nem lehet törölni a file-t! -- Használatban van?"),
                        'H');
  return false;
}

bool ExcelExport::Write(const std::string& file_name) {
  xls_.FileName = file_name;
  const FsStatus status = xls_.WriteToFile(*Files);
  if (!status.ok()) {
    // The error text carries the path and the file system's own reason.
    const std::string engine_message = "Cannot save file " + file_name + ": " + status.error;
    ShowFileError(state_.dialogs, file_name, engine_message);
  }
  return status.ok();
}

}  // namespace qht
