#include "exchange/database_files.h"

#include <optional>
#include <stdexcept>

#include "app/database_set.h"
#include "app/database_tables.h"
#include "exchange/address_book_file.h"
#include "exchange/csv_cards.h"
#include "exchange/import_summary.h"
#include "exchange/register_export.h"
#include "exchange/register_import.h"
#include "exchange/vcard_lines.h"
#include "exchange/vcard_reader.h"

namespace qht {
namespace {

// The photo table beside `database`, opened when its file is there.
bool OpenPhotos(TQhTable& photos, const std::string& database) {
  const std::string path = PhotoTablePath(BasePath(database));
  if (!FileSystem::Default()->FileExists(path)) return false;
  DatabaseTables::OpenInRole(photos, path, TableRole::Photos);
  return true;
}

std::vector<AddressCard> ReadCards(const std::string& file, AddressBookFormat format) {
  std::string bytes;
  if (const FsStatus status = FileSystem::Default()->ReadFile(file, &bytes); !status.ok())
    throw std::runtime_error(status.error);
  if (format == AddressBookFormat::kCsv) {
    std::optional<std::vector<AddressCard>> cards = CardsFromCsv(bytes);
    if (!cards) throw std::runtime_error(file + ": the first row names no column of an address book");
    return std::move(*cards);
  }
  if (!LooksLikeVCard(bytes)) throw std::runtime_error(file + ": not a vCard file");
  return CardsFromVCard(bytes);
}

}  // namespace

std::vector<std::string> ImportIntoDatabase(const std::string& database, const std::string& file,
                                            AddressBookFormat format) {
  TQhTable contacts{"T1"}, photos{"K1"};
  DatabaseTables::OpenInRole(contacts, database, TableRole::Contacts);
  const bool with_photos = OpenPhotos(photos, database);
  const ImportResult result = ImportCards(ReadCards(file, format),
                                          {contacts, database, with_photos ? &photos : nullptr,
                                           PhotoFolder(BasePath(database))},
                                          *FileSystem::Default());
  if (result.failure) throw std::runtime_error(result.failure->message);
  return ImportSummaryLines(result.report);
}

std::vector<std::string> ExportDatabase(const std::string& database, const std::string& file,
                                        AddressBookFormat format) {
  TQhTable contacts{"T1"}, photos{"K1"};
  DatabaseTables::OpenInRole(contacts, database, TableRole::Contacts);
  contacts.SetIndexFieldNames("Nev");
  const bool with_photos = format != AddressBookFormat::kCsv && OpenPhotos(photos, database);
  const RegisterCards cards = CardsOfRegister(contacts, with_photos ? &photos : nullptr, *FileSystem::Default());
  const std::string bytes =
      format == AddressBookFormat::kCsv
          ? CsvFile(cards.cards)
          : VCardFile(cards.cards, format == AddressBookFormat::kVCard30 ? VCardVersion::k30 : VCardVersion::k40);
  if (const FsStatus status = WriteFileAtomically(*FileSystem::Default(), file, bytes); !status.ok())
    throw std::runtime_error(status.error);
  std::vector<std::string> lines;
  if (cards.photos_missing > 0)
    lines.push_back("warning: the pictures of " + std::to_string(cards.photos_missing) +
                    " contacts could not be read or are of no known kind; they go without a photo");
  return lines;
}

}  // namespace qht
