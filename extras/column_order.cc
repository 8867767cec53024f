/*
 * Gives the sort direction for successive clicks on column titles. Sorts row texts through
 * collation keys and returns the row positions in order, leaving the texts where they are.
 */
#include "extras/column_order.h"

#include <algorithm>
#include <numeric>

#include "tables/collation.h"

namespace qht {

bool ColumnClicks::Click(int column) {
  if (column == last_column_) {
    ascending_ = !ascending_;
  } else {
    last_column_ = column;
  }
  return ascending_;
}

std::vector<std::size_t> SortedPositions(const std::vector<std::string>& texts, bool ascending) {
  std::vector<std::string> keys(texts.size());
  // Each text's key is built once, so every comparison during the sort is a plain string
  // comparison.
  for (std::size_t i = 0; i < texts.size(); ++i) AppendCollationKey(texts[i], &keys[i]);
  std::vector<std::size_t> positions(texts.size());
  std::iota(positions.begin(), positions.end(), 0);
  std::stable_sort(positions.begin(), positions.end(),
                   [&](std::size_t a, std::size_t b) { return ascending ? keys[a] < keys[b] : keys[b] < keys[a]; });
  return positions;
}

}  // namespace qht
