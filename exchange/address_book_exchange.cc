/*
 * Runs the File-menu import and export of contacts in the register table T1, between the dialogs
 * of ProgramState and the address book readers and writers. Import goes from ImportClick to
 * ImportFile to ImportBytes: the file is read through Files, given to ReadAddressBook, and each
 * card goes to a ContactImport whose report is shown. When rows were skipped, the user may have
 * the same bytes read a second time with those rows taken. Export goes from Export through
 * ChooseExportFile and MayReplace to ExportTo, which builds the whole file in memory before
 * writing it. Both directions act only while T1 is open and browsing.
 */
#include "exchange/address_book_exchange.h"

#include <QFileInfo>
#include <QScopeGuard>

#include "app/database_set.h"
#include "app/dialogs.h"
#include "app/handler_errors.h"
#include "app/output_file_dialog.h"
#include "app/set_consistency.h"
#include "app/shell/shell.h"
#include "app/table_progress.h"
#include "exchange/address_book_file.h"
#include "exchange/import_summary.h"
#include "exchange/register_import.h"

namespace qht {
namespace {

// fromStdString reads the bytes as UTF-8.
QString Shown(const std::string& text) { return QString::fromStdString(text); }

// The dialogs break lines at '\r', so {"a", "b"} becomes "a\rb".
QString Lines(const std::vector<std::string>& lines) {
  QStringList shown;
  for (const std::string& line : lines) shown << Shown(line);
  return shown.join(QLatin1Char('\r'));
}

}  // namespace

// The window is the QObject parent, so the object goes with it.
AddressBookExchange::AddressBookExchange(ProgramState& state, QWidget* window)
    : QObject(window), state_(state), window_(window) {}

bool AddressBookExchange::Browsing() const {
  const TQhTable& t1 = state_.tables.T1;
  // False while a record is edited or inserted, so no import or export starts in the middle of an
  // edit.
  return t1.Active() && t1.State() == TDataSetState::dsBrowse;
}

void AddressBookExchange::ImportClick() {
  if (!Browsing()) return;
  // The documents folder may not exist; the database's folder always does.
  const FileDialogRequest request{QStringLiteral("Névjegyek importálása (vCard, CSV)"),
                                  QFileInfo(Shown(state_.database_path)).absolutePath(), QString(),
                                  QStringLiteral("Névjegyek (*.vcf *.vcard *.csv);;vCard (*.vcf *.vcard);;"
                                                 "CSV (*.csv);;Minden file (*)"),
                                  QString()};
  const std::optional<QString> chosen = state_.dialogs.OpenFileName(request);
  // A cancelled dialog gives nullopt and nothing happens.
  if (chosen) ImportFile(chosen->toStdString());
}

void AddressBookExchange::ImportFile(const std::string& path) {
  std::string bytes;
  // A read error is shown and nothing in the register is touched.
  if (const FsStatus status = Files->ReadFile(path, &bytes); !status.ok()) {
    ShowFileError(state_.dialogs, path, status.error);
    return;
  }
  const std::optional<ImportResult> result = ImportBytes(bytes, {});
  if (!result) {
    // ReadAddressBook took no card here, so the register is unchanged.
    state_.dialogs.Uzenet(
        QStringLiteral("HIBA"),
        QStringLiteral("Nem megfelelő file formátum!\r(%1)\rA file se nem vCard, se nem olyan CSV, amelynek első "
                       "sora ismert oszlopneveket tartalmaz.")
            .arg(Shown(path)),
        'H');
    return;
  }
  // Emitted before the failure is checked, so listeners refresh whenever the import ran, even when
  // it ended with a failure.
  emit ContactsImported();
  if (result->failure) {
    ShowFileError(state_.dialogs, result->failure->path, result->failure->message);
    return;
  }
  const std::vector<int>& skipped = result->report.skipped;
  const QString summary = Lines(ImportSummaryLines(result->report));
  if (skipped.empty()) {
    state_.dialogs.Uzenet(QStringLiteral("Információ"), summary, 'I');
    return;
  }
  // The 'K' question returns false on No, which ends the import. With three skipped rows it asks
  // about "3" contacts.
  if (!state_.dialogs.Uzenet(
          QStringLiteral("Információ"),
          summary + QStringLiteral("\r\rFelveszi mégis a kimaradt %1 névjegyet?").arg(skipped.size()), 'K'))
    return;
  // The same bytes are read again, this time with the skipped row numbers to be added.
  const std::optional<ImportResult> again = ImportBytes(bytes, {false, skipped});
  // Emitted again because the second pass changes the register too.
  emit ContactsImported();
  if (again->failure)
    ShowFileError(state_.dialogs, again->failure->path, again->failure->message);
  else
    state_.dialogs.Uzenet(QStringLiteral("Információ"), Lines(ImportSummaryLines(again->report)), 'I');
}

std::optional<ImportResult> AddressBookExchange::ImportBytes(std::string_view bytes, const ImportChoice& choice) {
  DatabaseTables& tables = state_.tables;
  TQhTable& t1 = tables.T1;
  TableProgress progress(QStringLiteral("Névjegyek importálása..."), window_);
  progress.Watch(t1, QStringLiteral("A névjegyek mentése..."));
  // Saves to T1 and to the photo table each show their own text in the progress dialog.
  progress.Watch(tables.K1, QStringLiteral("A fényképek mentése..."));
  // The grid and the record-change refresh hear only of the end.
  t1.DisableControls();
  // The guard enables the controls on every way out, including the nullopt return and exceptions,
  // so the grid is not left frozen.
  const auto enable = qScopeGuard([&t1] { t1.EnableControls(); });
  // The photo table is passed only when photos are in use; otherwise null.
  ContactImport import({t1, state_.database_path, tables.PhotosInUse() ? &tables.K1 : nullptr,
                        PhotoFolder(BasePath(state_.database_path)), HighestAzonNamed(tables)},
                       *Files, choice);
  const bool address_book = ReadAddressBook(
      bytes, [&import](const AddressCard& card) { import.Add(card); },
      [&progress](long long done, long long total) {
        progress.Step(QStringLiteral("A névjegyek beolvasása..."), done, total);
      });
  if (!address_book) return std::nullopt;
  ImportResult result = import.Finish();
  // The first contact is made current before callers hear of the import.
  t1.First();
  return result;
}

void AddressBookExchange::VCardExportClick() { Export(AddressBookFormat::kVCard40); }
void AddressBookExchange::VCard3ExportClick() { Export(AddressBookFormat::kVCard30); }
// The three menu commands differ only in the format they pass.
void AddressBookExchange::CsvExportClick() { Export(AddressBookFormat::kCsv); }

void AddressBookExchange::Export(AddressBookFormat format) {
  if (!Browsing()) return;
  const std::optional<std::string> path = ChooseExportFile(format);
  // Nothing is written when browsing has stopped, the dialog is cancelled or the user keeps the
  // existing file.
  if (path && MayReplace(*path)) ExportTo(*path, format);
}

std::optional<std::string> AddressBookExchange::ChooseExportFile(AddressBookFormat format) {
  const bool csv = format == AddressBookFormat::kCsv;
  const QFileInfo database(Shown(state_.database_path));
  const QString suffix = csv ? QStringLiteral("csv") : QStringLiteral("vcf");
  // The suggested file sits beside the database with its base name, e.g. "/home/x/Adat.qh" gives
  // "Adat.vcf" for both vCard versions or "Adat.csv".
  const FileDialogRequest request{
      format == AddressBookFormat::kVCard40   ? QStringLiteral("Névjegyek exportálása (vCard 4.0)")
      : format == AddressBookFormat::kVCard30 ? QStringLiteral("Névjegyek exportálása (vCard 3.0)")
                                   : QStringLiteral("Névjegyek exportálása (CSV)"),
      database.absolutePath(), database.completeBaseName() + QLatin1Char('.') + suffix,
      csv ? QStringLiteral("CSV (*.csv)") : QStringLiteral("vCard (*.vcf)"), suffix};
  return ChooseOutputFile(state_, *Files, request);
}

bool AddressBookExchange::MayReplace(const std::string& path) {
  // The question is asked only when the file exists, and Yes gives true.
  return !Files->FileExists(path) ||
         state_.dialogs.Uzenet(QStringLiteral("Figyelmeztetés"),
                               QStringLiteral("Már létező file! (%1)\rFelülírja a létező file-t?").arg(Shown(path)),
                               'K');
}

void AddressBookExchange::ExportTo(const std::string& path, AddressBookFormat format) {
  DatabaseTables& tables = state_.tables;
  TableProgress progress(QStringLiteral("Névjegyek exportálása..."), window_);
  // The whole book is built before the path is opened, so a failure while building leaves the file
  // as it was.
  const WrittenAddressBook book =
      WriteAddressBook(tables.T1, tables.PhotosInUse() ? &tables.K1 : nullptr, *Files, format,
                       [&progress](long long done, long long total) {
                         progress.Step(QStringLiteral("A névjegyek kiírása..."), done, total);
                       });
  if (const FsStatus status = WriteFileAtomically(*Files, path, book.bytes); !status.ok()) {
    ShowFileError(state_.dialogs, path, "Cannot save file " + path + ": " + std::string(status.Reason()));
    return;
  }
  // The count is the record count of T1, e.g. "120 névjegy exportálva.".
  QString text = QStringLiteral("%1 névjegy exportálva.\r(%2)").arg(tables.T1.RecordCount()).arg(Shown(path));
  // Contacts whose picture could not be read are still in the file; this line only tells how many
  // lack a picture.
  if (book.photos_missing > 0)
    text += QStringLiteral("\r%1 névjegy képe nem került ki: a képfile nem olvasható, vagy nem ismert formátumú.")
                .arg(book.photos_missing);
  state_.dialogs.Uzenet(QStringLiteral("Információ"), text, 'I');
}

}  // namespace qht
