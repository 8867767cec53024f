#pragma once
// Contacts of a vCard file (2.1, 3.0 or 4.0) as the register's fields.
#include <string_view>

#include "exchange/address_card.h"
#include "exchange/progress.h"

namespace qht {

// Hands `take` one card per contact, and `progress` the bytes read. FN and
// N give the name (PlaceName keeps both where they differ), TITLE (else ROLE)
// the title, ORG's first part the company; TEL by type: work, home or voice
// the landline, cell the first mobile and then the second, fax the fax; the
// first EMAIL, URL and ADR (street, locality, postal code, country) fill
// their fields, else the first LABEL, NOTE the remark; an IMPP or X-SKYPE
// Skype name the second mobile when it is free; an embedded PHOTO (base64 or
// a data URI) of a kind the photo window shows is the photo. Everything else
// a person would want kept, whatever finds its field taken, a line without a
// colon and a card nested inside become readable lines of the remark; a photo
// given by a URI is named there, never fetched. What describes the file
// rather than the person (VERSION, PRODID, REV, UID …) is left out.
void ReadVCards(std::string_view bytes, const CardSink& take, const ExchangeProgress& progress = {});

}  // namespace qht
