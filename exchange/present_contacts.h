#pragma once
// The contacts a register holds already, known by name and by the ways to
// reach them, so that importing a file again does not add them twice.
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace qht {

// A contact's name and its phones, fax and e-mail, as the register stores them (Windows-1250).
struct ContactKeys {
  std::string name;
  std::vector<std::string> ways;
};

// Whether a field of the contacts (by its name: "Telefon", "Email" …) is one of a contact's ways.
bool IsContactWay(std::string_view field_name);

// Two contacts are the same when their names are the same (case and spacing
// aside) and they share a phone number (its digits, a leading +36, 0036 or
// 06 aside) or an e-mail address (case aside), or neither has any.
class PresentContacts {
 public:
  void Add(const ContactKeys& contact);
  bool Holds(const ContactKeys& contact) const;
  bool Empty() const { return names_.empty(); }

 private:
  std::unordered_set<std::string> names_;  // a quick first test
  std::unordered_set<std::string> keys_;  // name, a separator and one way (none when it has none)
};

// Whether `a` and `b` are the same contact by the rule above.
bool SameContact(const ContactKeys& a, const ContactKeys& b);

}  // namespace qht
