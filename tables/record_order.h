#pragma once
// Sorting record entries by a list of key fields: the order of a view, and
// the file order of a table saved sorted on its index; and the place of one
// record in that order without sorting.
#include <cstddef>
#include <vector>

#include "tables/record_entry.h"

namespace qht {

// Sorts `records` by the values of `key_fields` (field positions in `store`),
// the first differing field deciding: by CompareValues, or for texts with
// `case_insensitive` by the collation of collation.h. Records of equal keys
// come in no defined order, but the same records in the same order always
// sort the same.
void SortRecords(const TQhCursor& store, const std::vector<std::size_t>& key_fields, bool case_insensitive,
                 bool descending, std::vector<TQhRecordEntry*>& records);

// Where `entry` goes among `records`, which SortRecords has put in order by the
// same keys: after every record that sorts before it or equal to it.
std::size_t InsertionPoint(const TQhCursor& store, const std::vector<std::size_t>& key_fields, bool case_insensitive,
                           bool descending, const std::vector<TQhRecordEntry*>& records, const TQhRecordEntry& entry);

}  // namespace qht
