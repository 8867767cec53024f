#include "exchange/address_book_file.h"

#include "exchange/csv_cards.h"
#include "exchange/vcard_lines.h"
#include "exchange/vcard_reader.h"

namespace qht {

std::optional<std::vector<AddressCard>> ReadAddressBook(std::string_view bytes) {
  if (LooksLikeVCard(bytes)) return CardsFromVCard(bytes);
  return CardsFromCsv(bytes);
}

std::string VCardFile(const std::vector<AddressCard>& cards, VCardVersion version) {
  std::string out;
  for (const AddressCard& card : cards) AppendVCard(out, card, version);
  return out;
}

}  // namespace qht
