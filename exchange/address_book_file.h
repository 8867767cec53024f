#pragma once
// Address book files as a whole: which kind a file is, and the register written as one.
#include <string>
#include <string_view>

#include "exchange/address_card.h"
#include "exchange/progress.h"
#include "tables/file_system.h"
#include "tables/qh_table.h"

namespace qht {

enum class AddressBookFormat { kVCard40, kVCard30, kCsv };

// Hands `take` the contacts of a vCard file (one that begins as a vCard) or
// else of a CSV file, and `progress` the bytes read; false, with no card
// taken, when it is neither.
bool ReadAddressBook(std::string_view bytes, const CardSink& take, const ExchangeProgress& progress = {});

struct WrittenAddressBook {
  std::string bytes;
  int photos_missing = 0;  // contacts whose picture could not be read; they go without it
};

// The contacts of the register in the table's present order as a file of
// `format`; the photos of `photos` (or null) go into a vCard file.
WrittenAddressBook WriteAddressBook(TQhTable& contacts, TQhTable* photos, FileSystem& files, AddressBookFormat format,
                                    const ExchangeProgress& progress = {});

}  // namespace qht
