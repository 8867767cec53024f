#pragma once
// The register's contacts as address book cards.
#include "exchange/address_card.h"
#include "exchange/progress.h"
#include "tables/file_system.h"
#include "tables/qh_table.h"

namespace qht {

// Hands `take` every contact in the table's present order, texts in UTF-8
// and the remark's line breaks as "\n"; with `photos` (the photo table, or
// null) each contact's picture read from its file. The current record stays
// where it is. Returns how many contacts went without their photo because its
// picture could not be read or is of no known kind.
int ForEachRegisterCard(TQhTable& contacts, TQhTable* photos, FileSystem& files, const CardSink& take,
                        const ExchangeProgress& progress = {});

}  // namespace qht
