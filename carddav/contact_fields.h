#pragma once
// A contact as the sync compares it: the register's text fields exactly as the
// contacts table stores them (Windows-1250, one line, cut to the field), and
// the fingerprint by which a change on the desk is found without a column of its own.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "exchange/address_card.h"

namespace qht {

inline constexpr std::size_t kSyncedFieldCount = std::size(kCardFields);
inline constexpr std::size_t kNevField = 0;
inline constexpr std::size_t kRemarkField = 12;

using SyncedFields = std::array<std::string, kSyncedFieldCount>;  // in the order of kCardFields

// The card's texts as the register would store them; the remark is the
// card's note alone, since what has no field stays on the server's card.
SyncedFields StoredFields(const AddressCard& card);

// The fields as a card in UTF-8, the remark's line breaks as "\n".
AddressCard CardOfFields(const SyncedFields& fields);

// A hash of the fields (and the photo's path), 16 hexadecimal digits; the same in every run and build.
std::string FieldHash(const SyncedFields& fields, std::string_view photo_path = {});

// The fields of the first contact of a vCard text; empty fields when it holds none.
SyncedFields FieldsOfVCard(std::string_view vcard);
// The embedded photo of the first contact of a vCard text, of a kind the photo window shows.
std::optional<CardPhoto> PhotoOfVCard(std::string_view vcard);

}  // namespace qht
