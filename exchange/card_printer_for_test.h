#pragma once
// How a failing test shows a card: every field that is set, by name.
#include <ostream>

#include "exchange/address_card.h"

namespace qht {

inline void PrintTo(const AddressCard& card, std::ostream* out) {
  for (const CardField& field : kCardFields)
    if (!(card.*field.text).empty()) *out << "\n  " << field.name << ": \"" << card.*field.text << '"';
  for (const std::string& line : card.extra_lines) *out << "\n  line: \"" << line << '"';
  if (card.photo) *out << "\n  photo: " << card.photo->media_type << ", " << card.photo->bytes.size() << " bytes";
}

}  // namespace qht
