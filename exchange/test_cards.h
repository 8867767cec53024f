/*
 * Test helpers for address cards. PrintTo lets a failing test show a card's non-empty text fields,
 * extra lines and photo size. VCardCards and CsvCards collect every card a reader reports into a
 * vector, and CsvCards gives nothing when ReadCsvCards reports failure.
 */
#pragma once
// Cards read whole for the tests, and how a failing test shows a card.
#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

#include "exchange/address_card.h"
#include "exchange/csv_cards.h"
#include "exchange/vcard_reader.h"

namespace qht {

inline void PrintTo(const AddressCard& card, std::ostream* out) {
  // Each entry of kCardFields holds a member pointer, so card.*field.text reads that field of the
  // card.
  for (const CardField& field : kCardFields)
    if (!(card.*field.text).empty()) *out << "\n  " << field.name << ": \"" << card.*field.text << '"';
  for (const std::string& line : card.extra_lines) *out << "\n  line: \"" << line << '"';
  if (card.photo) *out << "\n  photo: " << card.photo->media_type << ", " << card.photo->bytes.size() << " bytes";
}

inline std::vector<AddressCard> VCardCards(std::string_view bytes) {
  std::vector<AddressCard> cards;
  ReadVCards(bytes, [&cards](const AddressCard& card) { cards.push_back(card); });
  return cards;
}

inline std::optional<std::vector<AddressCard>> CsvCards(std::string_view bytes) {
  std::vector<AddressCard> cards;
  if (!ReadCsvCards(bytes, [&cards](const AddressCard& card) { cards.push_back(card); })) return std::nullopt;
  return cards;
}

}  // namespace qht
