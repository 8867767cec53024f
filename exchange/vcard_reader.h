#pragma once
// Contacts of a vCard file (2.1, 3.0 or 4.0) as the register's fields.
#include <string_view>

#include "exchange/address_card.h"
#include "exchange/progress.h"

namespace qht {

// Hands `take` one card per contact, and `progress` the bytes read. FN (or N in the order family, given) is the name,
// TITLE (else ROLE) the title, ORG's first part the company; TEL by type:
// work, home or voice the landline, cell the first mobile and then the
// second, fax the fax; the first EMAIL, URL and ADR (street, locality,
// postal code, country) fill their fields, NOTE the remark; an IMPP or
// X-SKYPE Skype name the second mobile when it is free; an embedded PHOTO
// (base64 or a data URI) of a kind the photo window shows is the photo.
// Everything else a person would want kept, and whatever finds its field
// taken, becomes a readable line of the remark; a photo given by a URI is
// named there, never fetched. What describes the file rather than the person
// (VERSION, PRODID, REV, UID, LABEL …) is left out.
void ReadVCards(std::string_view bytes, const CardSink& take, const ExchangeProgress& progress = {});

}  // namespace qht
