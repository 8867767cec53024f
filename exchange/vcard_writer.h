#pragma once
// Contacts written as vCard 4.0 (RFC 6350) or 3.0 (RFC 2426), UTF-8 with CRLF line ends.
#include <string>

#include "exchange/address_card.h"

namespace qht {

enum class VCardVersion { k30, k40 };

// One card: FN with N split in the Hungarian order, TITLE, ORG, TEL typed
// voice (the landline), cell (the mobiles) and fax, EMAIL, ADR, URL, NOTE
// (the remark with the extra lines) and the photo embedded. A second mobile
// holding a Skype name (beginning with a letter, no spaces) goes as an IMPP
// "skype:" address; else it carries X-QHT-FIELD=Mobil2 so that it comes back
// into the second mobile even without a first. The remark lines an import
// made of properties ("E-mail: …", "Születésnap: …", "Mobil: …") go as those
// properties where reading them back gives the same lines. Lines are folded
// at 75 bytes.
void AppendVCard(std::string& out, const AddressCard& card, VCardVersion version);

}  // namespace qht
