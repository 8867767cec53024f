#pragma once
// The server's card brought up to date with the desk's fields. Only the
// properties that carry a field which changed are touched, and each in its
// place with its parameters, so that what the register has no field for (a
// birthday, a second e-mail, a phone's own properties) survives an upload,
// and a name Windows-1250 cannot hold stays whole unless it changed here.
#include <string>
#include <string_view>

#include "carddav/contact_fields.h"
#include "exchange/address_card.h"

namespace qht {

// A photo changed on the desk: the new picture, or none when it was taken away.
using PhotoChange = std::optional<CardPhoto>;

// `stored` (a vCard as the server gave it) with the fields of `local` that
// differ from those the card itself gives written in, and with `photo` in
// place of the card's photo when given.
std::string PatchedCard(std::string_view stored, const SyncedFields& local, const PhotoChange* photo = nullptr);

// A vCard 3.0 for a contact the server does not have yet.
std::string NewCard(const SyncedFields& fields, std::string_view uid, const std::optional<CardPhoto>& photo = {});

// The UID of a vCard text; empty when it names none.
std::string CardUid(std::string_view vcard);

}  // namespace qht
