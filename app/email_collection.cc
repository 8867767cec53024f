/*
 * Keeps the collected addresses in a vector in the order they were added, refusing an exact text
 * duplicate by a linear scan in Contains. Sorting orders them by the type letter alone.
 */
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

void EmailCollection::RemoveAt(std::size_t position) { entries_.erase(entries_.begin() + position); }

// at() throws std::out_of_range for a position past the end.
void EmailCollection::SetTypeAt(std::size_t position, char type) { entries_.at(position).type = type; }

void EmailCollection::SortByType() {
  // stable_sort keeps the collection order within a kind; the letters compare 'C' < 'M' < 'T',
  // giving main, copy, then blind copy.
  std::stable_sort(entries_.begin(), entries_.end(),
                   [](const CollectedAddress& a, const CollectedAddress& b) { return a.type < b.type; });
}

}  // namespace qht
