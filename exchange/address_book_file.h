#pragma once
// Address book files as a whole: which kind a file is, and the bytes of an export.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/address_card.h"
#include "exchange/vcard_writer.h"

namespace qht {

// The contacts of a vCard file (one that begins as a vCard) or else of a
// CSV file; nothing when it is neither.
std::optional<std::vector<AddressCard>> ReadAddressBook(std::string_view bytes);

// Every card in one vCard file.
std::string VCardFile(const std::vector<AddressCard>& cards, VCardVersion version);

}  // namespace qht
