#pragma once
// Address books in and out through the "File" menu: the contacts of a vCard
// or CSV file added to the register, and the register written as either.
#include <QObject>
#include <optional>
#include <string>

#include "app/program_state.h"
#include "exchange/address_book_file.h"
#include "exchange/register_import.h"

class QWidget;

namespace qht {

class AddressBookExchange : public QObject {
  Q_OBJECT
 public:
  // The progress dialog belongs to `window`.
  AddressBookExchange(ProgramState& state, QWidget* window);

  // "Import (vCard, CSV)...", while the contacts are browsed.
  void ImportClick();
  // "vCard 4.0 file...", "vCard 3.0 file..." and "CSV file...", while the contacts are browsed.
  void VCardExportClick();
  void VCard3ExportClick();
  void CsvExportClick();

  // Adds the contacts of the file `path` (UTF-8) and tells how it went;
  // offers to add those the register held already, which it skipped.
  void ImportFile(const std::string& path);

  // The file system pictures and exports are written through (tests replace it).
  FileSystem* Files = FileSystem::Default();

 signals:
  // New contacts are in the register; the first contact is current.
  void ContactsImported();

 private:
  bool Browsing() const;
  // The contacts of `bytes` added as `choice` says, or nothing when the bytes are no address book.
  std::optional<ImportResult> ImportBytes(std::string_view bytes, const ImportChoice& choice);
  void Export(AddressBookFormat format);
  std::optional<std::string> ChooseExportFile(AddressBookFormat format);
  // Asks before an existing file is replaced. False when it stays.
  bool MayReplace(const std::string& path);
  void ExportTo(const std::string& path, AddressBookFormat format);

  ProgramState& state_;
  QWidget* window_;
};

}  // namespace qht
