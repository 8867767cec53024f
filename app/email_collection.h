#pragma once
// The addresses gathered for one mail while the program runs: each a main
// ("C"), copy ("M") or blind-copy ("T") recipient, at most once per address.
// Nothing of it is stored; it is empty at every start.
#include <cstddef>
#include <string>
#include <vector>

namespace qht {

struct CollectedAddress {
  char type;          // 'C', 'M' or 'T'
  std::string email;  // as it stood in the contact's e-mail field (Windows-1250)
  bool operator==(const CollectedAddress&) const = default;
};

class EmailCollection {
 public:
  // Adds the address at the end; false, and nothing added, when the very same
  // text (case included) is already collected.
  bool Add(char type, const std::string& email);
  bool Contains(const std::string& email) const;
  const std::vector<CollectedAddress>& Entries() const { return entries_; }
  bool Empty() const { return entries_.empty(); }

  void RemoveAt(std::size_t position);
  void Clear() { entries_.clear(); }
  void SetTypeAt(std::size_t position, char type);
  // Main recipients first, then copies, then blind copies; each kind keeps
  // the order it was collected in. The order stays until the next sort.
  void SortByType();

 private:
  std::vector<CollectedAddress> entries_;
};

}  // namespace qht
