/*
 * Chooses between the vCard and CSV readers by how the bytes begin, and builds an export file by
 * passing each register card, in table order, to the CSV or vCard appender.
 */
#include "exchange/address_book_file.h"

#include "exchange/csv_cards.h"
#include "exchange/register_export.h"
#include "exchange/vcard_lines.h"
#include "exchange/vcard_reader.h"
#include "exchange/vcard_writer.h"

namespace qht {

bool ReadAddressBook(std::string_view bytes, const CardSink& take, const ExchangeProgress& progress) {
  // Whatever does not look like vCard is left to the CSV reader, whose false means the bytes are
  // neither.
  if (!LooksLikeVCard(bytes)) return ReadCsvCards(bytes, take, progress);
  ReadVCards(bytes, take, progress);
  return true;
}

WrittenAddressBook WriteAddressBook(TQhTable& contacts, TQhTable* photos, FileSystem& files, AddressBookFormat format,
                                    const ExchangeProgress& progress) {
  WrittenAddressBook book;
  // Room for contacts of the usual length, so that the text seldom moves as it grows.
  constexpr std::size_t kBytesPerContact = 320;
  // For example, 1000 records reserve 320000 bytes up front.
  book.bytes.reserve(static_cast<std::size_t>(contacts.RecordCount()) * kBytesPerContact);
  if (format == AddressBookFormat::kCsv) {
    AppendCsvHeader(book.bytes);
    book.photos_missing = ForEachRegisterCard(
        contacts, nullptr, files, [&book](const AddressCard& card) { AppendCsvCard(book.bytes, card); }, progress);
    return book;
  }
  // Any format other than vCard 3.0 here is written as vCard 4.0.
  const VCardVersion version = format == AddressBookFormat::kVCard30 ? VCardVersion::k30 : VCardVersion::k40;
  book.photos_missing = ForEachRegisterCard(
      contacts, photos, files, [&](const AddressCard& card) { AppendVCard(book.bytes, card, version); }, progress);
  return book;
}

}  // namespace qht
