#include "app/email_collection.h"

#include <algorithm>

namespace qht {

bool EmailCollection::Add(char type, const std::string& email) {
  if (Contains(email)) return false;
  entries_.push_back({type, email});
  return true;
}

bool EmailCollection::Contains(const std::string& email) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const CollectedAddress& entry) { return entry.email == email; });
}

}  // namespace qht
