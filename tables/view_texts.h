#pragma once
// The texts of one field for every record of a view, laid end to end in view
// order. A quick search scans them front to back instead of jumping to every
// record in turn, which on a large register is the difference between reading
// memory in order and waiting for it at every record.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tables/record_entry.h"

namespace qht {

class ViewTexts {
 public:
  // Makes the texts again unless they were made for the same field, store
  // state and view state.
  void Update(const TQhCursor& store, const std::vector<TQhRecordEntry*>& view, std::uint64_t view_changes,
              std::size_t field);
  // Whether the texts were made for this field, store state and view state.
  bool MadeFor(const TQhCursor& store, const std::vector<TQhRecordEntry*>& view, std::uint64_t view_changes,
               std::size_t field) const;

  std::size_t size() const { return offsets_.empty() ? 0 : offsets_.size() - 1; }
  std::string_view operator[](std::size_t i) const {
    return std::string_view(text_).substr(offsets_[i], offsets_[i + 1] - offsets_[i]);
  }

 private:
  const TQhCursor* store_ = nullptr;
  std::uint64_t data_changes_ = 0;
  std::uint64_t view_changes_ = 0;
  std::size_t field_ = static_cast<std::size_t>(-1);
  std::string text_;
  std::vector<std::size_t> offsets_;
};

}  // namespace qht
