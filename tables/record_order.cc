#include "tables/record_order.h"

#include <algorithm>

#include "tables/collation.h"
#include "tables/compare.h"

namespace qht {
namespace {

bool IsComparedAsText(TQhFieldType type) {
  return IsTextType(type) || type == TQhFieldType::Memo || type == TQhFieldType::FmtMemo;
}

// What a sort compares, worked out once per record instead of once per
// comparison: each key field's value as shown, and where case is ignored the
// text's collation key.
class SortKeys {
 public:
  SortKeys(const TQhCursor& store, const std::vector<std::size_t>& key_fields, bool case_insensitive,
           const std::vector<TQhRecordEntry*>& records)
      : store_(store), key_fields_(key_fields), width_(key_fields.size()) {
    for (std::size_t key : key_fields)
      collated_.push_back(case_insensitive && IsComparedAsText(store.fields[key].FieldType));
    values_.reserve(records.size() * width_);
    std::vector<std::size_t> key_ends;
    for (const TQhRecordEntry* entry : records) {
      for (std::size_t k = 0; k < width_; ++k) {
        const TQhField& field = store.fields[key_fields[k]];
        values_.push_back(ShownValue(field, store.Value(*entry, key_fields[k])));
        if (collated_[k]) {
          AppendCollationKey(values_.back(), &collation_keys_);
          key_ends.push_back(collation_keys_.size());
        }
      }
    }
    // The views are taken once the keys no longer move.
    collated_views_.assign(values_.size(), {});
    std::size_t next = 0, start = 0;
    for (std::size_t i = 0; i < values_.size(); ++i) {
      if (!collated_[i % width_]) continue;
      collated_views_[i] = std::string_view(collation_keys_).substr(start, key_ends[next] - start);
      start = key_ends[next++];
    }
  }

  // The view of record `row`'s first key that the sort keeps beside it.
  std::string_view First(std::size_t row) const {
    return collated_[0] ? collated_views_[row * width_] : values_[row * width_];
  }

  int CompareField(std::size_t k, std::size_t row_a, std::size_t row_b) const {
    return CompareField(k, row_a, row_b, Key(k, row_a), Key(k, row_b));
  }

  int CompareField(std::size_t k, std::size_t row_a, std::size_t row_b, std::string_view a, std::string_view b) const {
    const TQhField& field = store_.fields[key_fields_[k]];
    if (!collated_[k]) return CompareShownValues(field, a, b);
    if (field.FieldType == TQhFieldType::SmallStr && field.Alignment == 1) {
      const std::size_t la = values_[row_a * width_ + k].size(), lb = values_[row_b * width_ + k].size();
      if (la != lb) return la < lb ? -1 : 1;
    }
    const int r = a.compare(b);
    return r < 0 ? -1 : r > 0 ? 1 : 0;
  }

  std::size_t width() const { return width_; }

 private:
  std::string_view Key(std::size_t k, std::size_t row) const {
    const std::size_t i = row * width_ + k;
    return collated_[k] ? collated_views_[i] : values_[i];
  }

  const TQhCursor& store_;
  const std::vector<std::size_t>& key_fields_;
  std::size_t width_;
  std::vector<bool> collated_;
  std::vector<std::string_view> values_;  // row by row, one per key field
  std::string collation_keys_;
  std::vector<std::string_view> collated_views_;
};

}  // namespace

void SortRecords(const TQhCursor& store, const std::vector<std::size_t>& key_fields, bool case_insensitive,
                 bool descending, std::vector<TQhRecordEntry*>& records) {
  if (key_fields.empty() || records.size() < 2) return;
  const SortKeys keys(store, key_fields, case_insensitive, records);
  struct Item {
    TQhRecordEntry* entry;
    std::string_view first;
    std::size_t row;
  };
  std::vector<Item> items;
  items.reserve(records.size());
  for (std::size_t row = 0; row < records.size(); ++row) items.push_back({records[row], keys.First(row), row});
  const auto before = [&](const Item& a, const Item& b) {
    int r = keys.CompareField(0, a.row, b.row, a.first, b.first);
    for (std::size_t k = 1; r == 0 && k < keys.width(); ++k) r = keys.CompareField(k, a.row, b.row);
    return descending ? r > 0 : r < 0;
  };
  std::stable_sort(items.begin(), items.end(), before);
  for (std::size_t i = 0; i < items.size(); ++i) records[i] = items[i].entry;
}

}  // namespace qht
