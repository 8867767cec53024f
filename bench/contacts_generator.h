#pragma once
// Contacts as a Hungarian user's register holds them: accented family and
// given names, companies, phone numbers, e-mail addresses, towns with their
// postal codes, streets and remarks of every length. The same seed always
// gives the same contacts.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qht {

inline constexpr std::uint32_t kContactsSeed = 20240315;

// One contact: a Windows-1250 text for each field of the contacts table, in its order.
using ContactValues = std::vector<std::string>;

// `Azon` numbers the contacts 1 … count in the order given.
std::vector<ContactValues> GenerateContacts(std::size_t count, std::uint32_t seed = kContactsSeed);

// Writes the contacts as a contacts table file through the engine.
void WriteContactsTable(const std::string& path, const std::vector<ContactValues>& contacts);

}  // namespace qht
