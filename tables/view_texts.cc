/*
 * Caches one field's shown texts for all view records in a single string with end offsets, rebuilt
 * only when the store, its data counter, the view counter, the field or the view size changes.
 */
#include "tables/view_texts.h"

#include <algorithm>

namespace qht {

void ViewTexts::Update(const TQhCursor& store, const std::vector<TQhRecordEntry*>& view, std::uint64_t view_changes,
                       std::size_t field) {
  if (MadeFor(store, view, view_changes, field)) return;
  store_ = &store;
  data_changes_ = store.data_changes;
  view_changes_ = view_changes;
  field_ = field;
  text_.clear();
  // Offsets start at 0 and each record adds its end, so "ab", "", "c" give 0, 2, 2, 3.
  offsets_.assign(1, 0);
  offsets_.reserve(view.size() + 1);
  for (const TQhRecordEntry* entry : view) {
    text_ += ShownValue(store.fields[field], store.Value(*entry, field));
    offsets_.push_back(text_.size());
  }
}

bool ViewTexts::MadeFor(const TQhCursor& store, const std::vector<TQhRecordEntry*>& view, std::uint64_t view_changes,
                        std::size_t field) const {
  return store_ == &store && data_changes_ == store.data_changes && view_changes_ == view_changes && field_ == field &&
         size() == view.size();
}

}  // namespace qht
