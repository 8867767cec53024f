/*
 * Moves contacts between a database's contact table and a vCard or CSV file. An import reads the
 * whole file and opens the contact table and its side tables. It then feeds each card the reader
 * finds to a ContactImport and turns the report into summary lines. An export writes the table,
 * ordered by its Nev field, through WriteAddressBook and WriteFileAtomically. Failures come back
 * as thrown exceptions.
 */
#include "exchange/database_files.h"

#include <stdexcept>

#include "app/database_set.h"
#include "app/database_tables.h"
#include "app/output_guard.h"
#include "app/set_consistency.h"
#include "exchange/csv_cards.h"
#include "exchange/import_summary.h"
#include "exchange/register_import.h"
#include "exchange/vcard_lines.h"
#include "exchange/vcard_reader.h"
#include "tables/db_error.h"

namespace qht {
namespace {

// The photo table beside `database`, opened when its file is there.
bool OpenPhotos(TQhTable& photos, const std::string& database) {
  // This returns false when no photo file is there, and the export then goes without pictures.
  const std::string path = PhotoTablePath(BasePath(database));
  if (!FileSystem::Default()->FileExists(path)) return false;
  DatabaseTables::OpenInRole(photos, path, TableRole::Photos);
  return true;
}

std::string ReadWholeFile(const std::string& file) {
  std::string bytes;
  if (const FsStatus status = FileSystem::Default()->ReadFile(file, &bytes); !status.ok())
    throw std::runtime_error(status.error);
  return bytes;
}

}  // namespace

std::vector<std::string> ImportIntoDatabase(const std::string& database, const std::string& file,
                                            AddressBookFormat format) {
  const std::string bytes = ReadWholeFile(file);
  const bool csv = format == AddressBookFormat::kCsv;
  // A CSV file is not checked here, because ReadCsvCards itself returns false when its header
  // names no known column.
  if (!csv && !LooksLikeVCard(bytes)) throw std::runtime_error(file + ": not a vCard file");
  DatabaseTables tables;
  for (TQhTable* table : {&tables.T1, &tables.K1, &tables.C1, &tables.P1}) table->PartialOpen = false;
  // Nothing shows the contacts here: ordering them by name at the open and again after the import is work for no one.
  tables.T1.SetIndexFieldNames("");
  DatabaseTables::OpenInRole(tables.T1, database, TableRole::Contacts);
  const std::string base = BasePath(database);
  // Only a problem with the photo table stops the import; problems with the other side tables are
  // passed over.
  for (const DatabaseTables::SideFileProblem& problem : tables.OpenSideTables(base))
    if (problem.path == PhotoTablePath(base) && !problem.error.empty()) throw EDatabaseError(problem.error);
  // The photo table goes in only when it is in use; otherwise the import gets a null pointer for
  // it.
  ContactImport import({tables.T1, database, tables.PhotosInUse() ? &tables.K1 : nullptr, PhotoFolder(base),
                        HighestAzonNamed(tables)},
                       *FileSystem::Default());
  const CardSink add = [&import](const AddressCard& card) { import.Add(card); };
  if (!csv)
    ReadVCards(bytes, add);
  else if (!ReadCsvCards(bytes, add))
    throw std::runtime_error(file + ": the first row names no column of an address book");
  // Finish runs after every card has been added, and its failure is thrown; otherwise its report
  // becomes the returned lines.
  const ImportResult result = import.Finish();
  if (result.failure) throw std::runtime_error(result.failure->message);
  return ImportSummaryLines(result.report);
}

std::vector<std::string> ExportDatabase(const std::string& database, const std::string& file,
                                        AddressBookFormat format) {
  // This refuses a target that LandsOnTable finds among the database set's files.
  if (LandsOnTable(*FileSystem::Default(), file, DatabaseSetFiles(database)))
    throw std::runtime_error(file + " is a table file; no address book is written over a table");
  TQhTable contacts{"T1"}, photos{"K1"};
  DatabaseTables::OpenInRole(contacts, database, TableRole::Contacts);
  contacts.SetIndexFieldNames("Nev");
  // A CSV file never carries pictures; a vCard carries them only when the photo table file exists.
  const bool with_photos = format != AddressBookFormat::kCsv && OpenPhotos(photos, database);
  const WrittenAddressBook book =
      WriteAddressBook(contacts, with_photos ? &photos : nullptr, *FileSystem::Default(), format);
  if (const FsStatus status = WriteFileAtomically(*FileSystem::Default(), file, book.bytes); !status.ok())
    throw std::runtime_error(status.error);
  std::vector<std::string> lines;
  // The only line returned is a warning that counts the contacts whose pictures were left out.
  if (book.photos_missing > 0)
    lines.push_back("warning: the pictures of " + std::to_string(book.photos_missing) +
                    " contacts could not be read or are of no known kind; they go without a photo");
  return lines;
}

}  // namespace qht
