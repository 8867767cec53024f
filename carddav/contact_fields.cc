/*
 * Converts between address cards and the Windows-1250 field arrays that the sync compares, and
 * hashes those arrays. StoredFields normalises line breaks, fits each text to Windows-1250 and
 * cuts it to the register's column size. Fields read from a server card can therefore be compared
 * directly with what the database holds. CardOfFields turns them back into UTF-8. FieldsOfVCard
 * and PhotoOfVCard parse vCard text and keep only its first contact.
 */
#include "carddav/contact_fields.h"

#include <cstdint>
#include <cstdio>

#include "app/database_set.h"
#include "exchange/cp1250_fit.h"
#include "exchange/vcard_reader.h"
#include "tables/cp1250.h"

namespace qht {
namespace {

// Characters each text field keeps; 0 for the remark, which has no limit.
std::array<std::size_t, kSyncedFieldCount> FieldSizes() {
  // A field that has no match in ContactFields keeps size 0, which StoredFields treats as no
  // limit.
  std::array<std::size_t, kSyncedFieldCount> sizes{};
  for (std::size_t i = 0; i < kSyncedFieldCount; ++i)
    for (const ContactField& field : ContactFields())
      if (field.schema.name == kCardFields[i].name) sizes[i] = static_cast<std::size_t>(field.schema.size);
  return sizes;
}

// Line breaks as the remark box stores them; runs of them as ", " in a one-line field.
std::string LineBreaksStored(std::string_view text, bool remark) {
  // In the remark, CRLF, a lone CR and a lone LF each become a single CRLF. In other fields a
  // break is dropped unless text follows it: "a\r\nb" becomes "a, b", and a break at the end
  // disappears.
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\r' && c != '\n') {
      out += c;
    } else if (remark) {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += "\r\n";
    } else if (i + 1 < text.size() && text[i + 1] != '\r' && text[i + 1] != '\n') {
      out += ", ";
    }
  }
  return out;
}

}  // namespace

SyncedFields StoredFields(const AddressCard& card) {
  // The sizes are computed once, on the first call.
  static const std::array<std::size_t, kSyncedFieldCount> sizes = FieldSizes();
  SyncedFields fields;
  for (std::size_t i = 0; i < kSyncedFieldCount; ++i) {
    const bool remark = i == kRemarkField;
    std::string text = FitToCp1250(LineBreaksStored(card.*kCardFields[i].text, remark)).bytes;
    // The cut counts bytes, and in single-byte Windows-1250 that equals characters. The remark is
    // never cut.
    if (!remark && sizes[i] > 0 && text.size() > sizes[i]) text.resize(sizes[i]);
    fields[i] = std::move(text);
  }
  return fields;
}

AddressCard CardOfFields(const SyncedFields& fields) {
  AddressCard card;
  for (std::size_t i = 0; i < kSyncedFieldCount; ++i) card.*kCardFields[i].text = Cp1250ToUtf8(fields[i]);
  // The stored remark uses CRLF, so it is converted to LF line ends as the header promises.
  card.megjegyzes = WithLfLineEnds(card.megjegyzes);
  return card;
}

// FNV-1a over each text with its length, so that moving bytes between fields changes the hash.
std::string FieldHash(const SyncedFields& fields, std::string_view photo_path) {
  // The two constants are the 64-bit FNV-1a start value and multiplier. The length prefix keeps
  // ("ab","c") and ("a","bc") apart, because they mix "2:ab1:c" and "1:a2:bc".
  std::uint64_t hash = 14695981039346656037ull;
  const auto mix = [&hash](std::string_view text) {
    const std::string length = std::to_string(text.size()) + ':';
    for (std::string_view part : {std::string_view(length), text})
      for (unsigned char byte : part) hash = (hash ^ byte) * 1099511628211ull;
  };
  for (const std::string& field : fields) mix(field);
  mix(photo_path);
  char text[17];
  // The hash is printed as 16 zero-padded lowercase hex digits, which fill the 17-byte buffer with
  // its terminator.
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

SyncedFields FieldsOfVCard(std::string_view vcard) {
  SyncedFields fields;
  bool first = true;
  // ReadVCards visits every contact, but only the first is kept. With no contact, all fields stay
  // empty strings.
  ReadVCards(vcard, [&](const AddressCard& card) {
    if (first) fields = StoredFields(card);
    first = false;
  });
  return fields;
}

std::optional<CardPhoto> PhotoOfVCard(std::string_view vcard) {
  std::optional<CardPhoto> photo;
  bool first = true;
  ReadVCards(vcard, [&](const AddressCard& card) {
    if (first) photo = card.photo;
    first = false;
  });
  return photo;
}

}  // namespace qht
