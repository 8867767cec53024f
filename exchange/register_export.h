#pragma once
// The register's contacts as address book cards.
#include <string>
#include <vector>

#include "exchange/address_card.h"
#include "exchange/progress.h"
#include "tables/file_system.h"
#include "tables/qh_table.h"

namespace qht {

struct RegisterCards {
  std::vector<AddressCard> cards;
  // Contacts whose photo row names a picture that cannot be read or is of no known kind; they go without it.
  int photos_missing = 0;
};

// Every contact in the table's present order, texts in UTF-8 and the remark's
// line breaks as "\n"; with `photos` (the photo table, or null) each contact's
// picture read from its file. The current record stays where it is.
RegisterCards CardsOfRegister(TQhTable& contacts, TQhTable* photos, FileSystem& files,
                              const ExchangeProgress& progress = {});

}  // namespace qht
