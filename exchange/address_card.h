#pragma once
// A contact as address books exchange it: the register's fields as UTF-8
// texts, the facts that have no field of their own, and an embedded photo.
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qht {

struct CardPhoto {
  std::string bytes;       // the picture file's content
  std::string media_type;  // "image/jpeg", "image/png" …
  bool operator==(const CardPhoto&) const = default;
};

struct AddressCard {
  std::string nev, titulus, ceg, telefon, mobil1, mobil2, fax, email, orszag, irsz, helyseg, utca, web;
  std::string megjegyzes;  // lines end with "\n"
  // What no field holds ("Születésnap: 1980-05-12"), one readable line each;
  // the register keeps them in the remark below the note.
  std::vector<std::string> extra_lines;
  std::optional<CardPhoto> photo;
  bool operator==(const AddressCard&) const = default;
};

// The contacts table's text fields and the card's text for each, in the table's order.
struct CardField {
  const char* name;   // the register's field name
  const char* label;  // how a remark line names it (UTF-8)
  std::string AddressCard::*text;
};

inline constexpr CardField kCardFields[] = {
    {"Nev", "Név", &AddressCard::nev},
    {"Titulus", "Titulus", &AddressCard::titulus},
    {"Ceg", "Cég", &AddressCard::ceg},
    {"Telefon", "Telefon", &AddressCard::telefon},
    {"Mobil1", "Mobil 1", &AddressCard::mobil1},
    {"Mobil2", "Mobil 2", &AddressCard::mobil2},
    {"Fax", "Fax", &AddressCard::fax},
    {"Email", "E-mail", &AddressCard::email},
    {"Orszag", "Ország", &AddressCard::orszag},
    {"Irsz", "Irsz", &AddressCard::irsz},
    {"Helyseg", "Helység", &AddressCard::helyseg},
    {"Utca", "Utca", &AddressCard::utca},
    {"Megjegyzes", "Megjegyzés", &AddressCard::megjegyzes},
    {"Web", "Web", &AddressCard::web},
};

// Takes one card at a time. A reader fills the same card anew for the next
// one, so that its texts keep their room from card to card.
using CardSink = std::function<void(const AddressCard&)>;

// Empties the card, keeping the room of its texts.
void ClearCard(AddressCard& card);

// Puts `value`, trimmed, into the empty `field`, or, when the field is taken,
// keeps it as the line "<label>: <value>". An empty value is nothing to keep.
void FillOrKeep(AddressCard& card, std::string AddressCard::*field, std::string_view value, std::string_view label);

// "<label>: <value>" among the card's extra lines, unless `value` is empty.
void KeepLine(AddressCard& card, std::string_view label, std::string_view value);

// The non-empty `parts`, each trimmed, joined by `separator`.
std::string JoinNonEmpty(std::span<const std::string_view> parts, std::string_view separator);
inline std::string JoinNonEmpty(std::initializer_list<std::string_view> parts, std::string_view separator) {
  return JoinNonEmpty(std::span(parts.begin(), parts.size()), separator);
}

// The text with each CR LF or lone CR made "\n".
std::string WithLfLineEnds(std::string_view text);

// The note with the extra lines below it, lines ending with "\n".
std::string RemarkText(const AddressCard& card);

}  // namespace qht
