#pragma once
// Contacts as a Hungarian user's register holds them: accented family and
// given names, companies, phone numbers, e-mail addresses, towns with their
// postal codes, streets and remarks of every length. The same seed always
// gives the same contacts.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/database_set.h"

namespace qht {

inline constexpr std::uint32_t kContactsSeed = 20240315;

// One contact: a Windows-1250 text for each field of the contacts table, in its order.
using ContactValues = std::vector<std::string>;

// `Azon` numbers the contacts 1 … count in the order given.
std::vector<ContactValues> GenerateContacts(std::size_t count, std::uint32_t seed = kContactsSeed);

// Writes the contacts as a table file of the role's fields through the engine,
// each field taking the contact's value of the same name: with
// TableRole::ImportSource, a contacts file of the previous generation.
void WriteContactsTable(const std::string& path, const std::vector<ContactValues>& contacts,
                        TableRole role = TableRole::Contacts);

}  // namespace qht
