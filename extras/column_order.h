#pragma once
// Ordering a list by the column whose title was clicked, as the attachment
// list does: the direction a click gives, and the rows in that order.
#include <cstddef>
#include <string>
#include <vector>

namespace qht {

// Lives for the whole run. A click on the column clicked last turns the
// direction; a click on another column keeps it. At start the first column
// counts as clicked last and the direction is descending, so the first click
// on the first column sorts ascending and the first click on another one
// descending.
class ColumnClicks {
 public:
  // True when the clicked column is to be sorted ascending.
  bool Click(int column);

 private:
  int last_column_ = 0;
  bool ascending_ = false;
};

// The positions of `texts` (Windows-1250) in sorted order, case ignored in
// the user's collation; texts that compare equal keep their order.
std::vector<std::size_t> SortedPositions(const std::vector<std::string>& texts, bool ascending);

}  // namespace qht
