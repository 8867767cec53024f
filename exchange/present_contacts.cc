#include "exchange/present_contacts.h"

#include <algorithm>

#include "exchange/charsets.h"
#include "tables/cp1250.h"

namespace qht {
namespace {

constexpr char kSeparator = '\x01';

std::string NameKey(std::string_view name) {
  std::string key;
  for (char c : TrimSpace(name)) {
    if (c == ' ' || c == '\t') {
      if (!key.empty() && key.back() != ' ') key += ' ';
    } else {
      key += static_cast<char>(Cp1250ToUpper(static_cast<std::uint8_t>(c)));
    }
  }
  return key;
}

// An e-mail address in lower case; a phone number's digits without the
// country's prefix; anything else (a Skype name) in upper case.
std::string WayKey(std::string_view way) {
  way = TrimSpace(way);
  if (way.find('@') != std::string_view::npos) return AsciiLower(way);
  std::string digits;
  for (char c : way)
    if (c >= '0' && c <= '9') digits += c;
  if (digits.empty()) return NameKey(way);
  for (std::string_view prefix : {"0036", "36", "06"})
    if (digits.starts_with(prefix) && digits.size() >= prefix.size() + 6) return digits.substr(prefix.size());
  return digits;
}

// Calls `take` with the key of each way the contact has, or with the name alone when it has none.
template <typename Take>
bool AnyKey(std::string_view name_key, const ContactKeys& contact, Take&& take) {
  const std::string name = std::string(name_key) + kSeparator;
  bool any_way = false;
  for (const std::string& way : contact.ways) {
    const std::string key = WayKey(way);
    if (key.empty()) continue;
    any_way = true;
    if (take(name + key)) return true;
  }
  return !any_way && take(name);
}

}  // namespace

bool IsContactWay(std::string_view field_name) {
  static constexpr std::string_view kWays[] = {"Telefon", "Mobil1", "Mobil2", "Fax", "Email"};
  return std::find(std::begin(kWays), std::end(kWays), field_name) != std::end(kWays);
}

void PresentContacts::Add(const ContactKeys& contact) {
  const std::string& name = *names_.insert(NameKey(contact.name)).first;
  AnyKey(name, contact, [this](std::string key) {
    keys_.insert(std::move(key));
    return false;
  });
}

bool PresentContacts::Holds(const ContactKeys& contact) const {
  const std::string name = NameKey(contact.name);
  if (!names_.contains(name)) return false;
  return AnyKey(name, contact, [this](const std::string& key) { return keys_.contains(key); });
}

bool SameContact(const ContactKeys& a, const ContactKeys& b) {
  PresentContacts present;
  present.Add(a);
  return present.Holds(b);
}

}  // namespace qht
