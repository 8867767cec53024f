#pragma once
// Contacts of a vCard file (2.1, 3.0 or 4.0) as the register's fields.
#include <string_view>
#include <vector>

#include "exchange/address_card.h"

namespace qht {

// One card per contact. FN (or N in the order family, given) is the name,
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
std::vector<AddressCard> CardsFromVCard(std::string_view bytes);

}  // namespace qht
