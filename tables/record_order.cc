#include "tables/record_order.h"

#include <algorithm>
#include <bit>
#include <functional>

#include "tables/coding.h"
#include "tables/collation.h"
#include "tables/compare.h"

namespace qht {
namespace {

// How the values of one key field are compared.
enum class KeyOrder : std::uint8_t {
  kBytes,         // byte by byte: a text, or the collation key of a text when case is ignored
  kShorterFirst,  // a right-aligned short text: the shorter first, then byte by byte
  kValue,         // by CompareShownValues: numbers, dates, flags
};

KeyOrder OrderOf(const TQhField& field) {
  if (field.FieldType == TQhFieldType::SmallStr && field.Alignment == 1) return KeyOrder::kShorterFirst;
  const bool text =
      IsTextType(field.FieldType) || field.FieldType == TQhFieldType::Memo || field.FieldType == TQhFieldType::FmtMemo;
  return text ? KeyOrder::kBytes : KeyOrder::kValue;
}

int Sign(int r) { return r < 0 ? -1 : r > 0 ? 1 : 0; }

// One key field's value as a sort compares it: as shown, and the bytes it is
// ordered by (the value itself, or its collation key where case is ignored).
struct KeyValue {
  std::string_view shown;
  std::string_view key;
};

int CompareKey(KeyOrder order, const TQhField& field, KeyValue a, KeyValue b) {
  switch (order) {
    case KeyOrder::kShorterFirst:
      if (a.shown.size() != b.shown.size()) return a.shown.size() < b.shown.size() ? -1 : 1;
      [[fallthrough]];
    case KeyOrder::kBytes: return Sign(a.key.compare(b.key));
    case KeyOrder::kValue: break;
  }
  return CompareShownValues(field, a.shown, b.shown);
}

constexpr std::uint32_t kNone = static_cast<std::uint32_t>(-1);

// What a sort compares, worked out once per record instead of once per
// comparison: each key field's value as shown and the bytes it is ordered
// by, which are the value itself or, where case is ignored, the collation key.
class SortKeys {
 public:
  SortKeys(const TQhCursor& store, const std::vector<std::size_t>& key_fields, bool case_insensitive,
           const std::vector<TQhRecordEntry*>& records)
      : store_(store), key_fields_(key_fields), width_(key_fields.size()) {
    for (std::size_t key : key_fields) {
      orders_.push_back(OrderOf(store.fields[key]));
      collated_.push_back(case_insensitive && orders_.back() != KeyOrder::kValue);
    }
    shown_.reserve(records.size() * width_);
    for (const TQhRecordEntry* entry : records)
      for (std::size_t k = 0; k < width_; ++k)
        shown_.push_back(ShownValue(store.fields[key_fields[k]], store.Value(*entry, key_fields[k])));
    keys_ = shown_;
    if (std::find(collated_.begin(), collated_.end(), true) != collated_.end()) MakeCollationKeys();
  }

  std::size_t width() const { return width_; }
  // Whether the first field compares byte by byte, so that its first bytes can stand for it.
  bool FirstByBytes() const { return orders_[0] == KeyOrder::kBytes; }
  std::string_view Key(std::size_t k, std::size_t row) const { return keys_[row * width_ + k]; }

  int Compare(std::size_t k, std::size_t row_a, std::size_t row_b) const {
    const std::size_t a = row_a * width_ + k, b = row_b * width_ + k;
    return CompareKey(orders_[k], store_.fields[key_fields_[k]], {shown_[a], keys_[a]}, {shown_[b], keys_[b]});
  }

 private:
  void MakeCollationKeys();

  const TQhCursor& store_;
  const std::vector<std::size_t>& key_fields_;
  std::size_t width_;
  std::vector<KeyOrder> orders_;
  std::vector<bool> collated_;
  std::vector<std::string_view> shown_;  // row by row, one per key field
  std::vector<std::string_view> keys_;   // the same, or the collation keys
  std::string collation_keys_;
};

void SortKeys::MakeCollationKeys() {
  std::size_t shown_bytes = 0;
  for (std::string_view text : shown_) shown_bytes += text.size();
  collation_keys_.reserve(2 * shown_bytes + 16 * shown_.size());  // about what Latin texts need
  // A column holds the same text many times (towns, companies, common names),
  // and a collation key costs far more than finding the one made already: an
  // open-addressing table of the first value of each text finds it.
  std::vector<std::uint32_t> first_with(std::bit_ceil(2 * shown_.size()), kNone);
  const std::size_t mask = first_with.size() - 1;
  std::vector<std::pair<std::size_t, std::size_t>> spans(shown_.size());
  for (std::size_t i = 0; i < shown_.size(); ++i) {
    if (!collated_[i % width_]) continue;
    std::size_t slot = std::hash<std::string_view>{}(shown_[i]) & mask;
    while (first_with[slot] != kNone && shown_[first_with[slot]] != shown_[i]) slot = (slot + 1) & mask;
    if (first_with[slot] != kNone) {
      spans[i] = spans[first_with[slot]];
      continue;
    }
    first_with[slot] = static_cast<std::uint32_t>(i);
    const std::size_t start = collation_keys_.size();
    AppendCollationKey(shown_[i], &collation_keys_);
    spans[i] = {start, collation_keys_.size() - start};
  }
  // The views are taken once the keys no longer move.
  for (std::size_t i = 0; i < keys_.size(); ++i)
    if (collated_[i % width_]) keys_[i] = std::string_view(collation_keys_).substr(spans[i].first, spans[i].second);
}

// Single records compared as SortRecords orders them, each one's keys made
// when it is compared: for a search through a sorted view or a pass over one,
// where making the keys of every record first would cost more than the work.
class RecordComparer {
 public:
  RecordComparer(const TQhCursor& store, const std::vector<std::size_t>& key_fields, bool case_insensitive,
                 bool descending)
      : store_(store), key_fields_(key_fields), case_insensitive_(case_insensitive), descending_(descending) {
    for (std::size_t key : key_fields) orders_.push_back(OrderOf(store.fields[key]));
  }

  // The keys of one record, kept by the caller while it compares.
  struct Keys {
    std::vector<KeyValue> values;
    std::vector<std::string> collation_keys;
  };
  void MakeKeys(const TQhRecordEntry& entry, Keys& keys) const {
    keys.values.resize(key_fields_.size());
    keys.collation_keys.resize(key_fields_.size());
    for (std::size_t k = 0; k < key_fields_.size(); ++k) {
      const std::string_view shown = ShownValue(store_.fields[key_fields_[k]], store_.Value(entry, key_fields_[k]));
      keys.values[k] = {shown, shown};
      if (!case_insensitive_ || orders_[k] == KeyOrder::kValue) continue;
      keys.collation_keys[k].clear();
      AppendCollationKey(shown, &keys.collation_keys[k]);
      keys.values[k].key = keys.collation_keys[k];
    }
  }
  // Whether the record of `a` sorts before the record of `b`.
  bool Before(const Keys& a, const Keys& b) const {
    int r = 0;
    for (std::size_t k = 0; r == 0 && k < key_fields_.size(); ++k)
      r = CompareKey(orders_[k], store_.fields[key_fields_[k]], a.values[k], b.values[k]);
    return descending_ ? r > 0 : r < 0;
  }

 private:
  const TQhCursor& store_;
  const std::vector<std::size_t>& key_fields_;
  bool case_insensitive_;
  bool descending_;
  std::vector<KeyOrder> orders_;
};

}  // namespace

std::size_t InsertionPoint(const TQhCursor& store, const std::vector<std::size_t>& key_fields, bool case_insensitive,
                           bool descending, const std::vector<TQhRecordEntry*>& records,
                           const TQhRecordEntry& entry) {
  const RecordComparer comparer(store, key_fields, case_insensitive, descending);
  RecordComparer::Keys placed, probe;
  comparer.MakeKeys(entry, placed);
  std::size_t lo = 0, hi = records.size();
  while (lo < hi) {
    const std::size_t mid = lo + (hi - lo) / 2;
    comparer.MakeKeys(*records[mid], probe);
    if (comparer.Before(placed, probe)) {
      hi = mid;
    } else {
      lo = mid + 1;
    }
  }
  return lo;
}

void SortRecords(const TQhCursor& store, const std::vector<std::size_t>& key_fields, bool case_insensitive,
                 bool descending, std::vector<TQhRecordEntry*>& records) {
  if (key_fields.empty() || records.size() < 2) return;
  const SortKeys keys(store, key_fields, case_insensitive, records);
  // Most comparisons are settled by the first sixteen bytes of the first key
  // and its length, kept beside each record where the sort reads them in
  // order: in a large table the keys themselves lie all over memory, many
  // names share their first eight bytes, and many are given more than once.
  struct Item {
    std::uint64_t prefix;
    std::uint64_t prefix_rest;
    TQhRecordEntry* entry;
    std::uint32_t row;
    std::uint32_t size;  // of the first key, at most kPrefixBytes + 1
  };
  constexpr std::size_t kPrefixBytes = 16;
  const bool by_prefix = keys.FirstByBytes();
  std::vector<Item> items;
  items.reserve(records.size());
  for (std::size_t row = 0; row < records.size(); ++row) {
    const std::string_view first = by_prefix ? keys.Key(0, row) : std::string_view();
    items.push_back({BigEndianPrefix64(first), BigEndianPrefix64(first.substr(std::min<std::size_t>(first.size(), 8))),
                     records[row], static_cast<std::uint32_t>(row),
                     static_cast<std::uint32_t>(std::min(first.size(), kPrefixBytes + 1))});
  }
  // Keys of at most sixteen bytes that agree in them differ only where one is longer.
  const auto first_key = [&](const Item& a, const Item& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix ? -1 : 1;
    if (a.prefix_rest != b.prefix_rest) return a.prefix_rest < b.prefix_rest ? -1 : 1;
    if (!by_prefix || (a.size > kPrefixBytes && b.size > kPrefixBytes)) return keys.Compare(0, a.row, b.row);
    return a.size == b.size ? 0 : a.size < b.size ? -1 : 1;
  };
  const auto before = [&](const Item& a, const Item& b) {
    int r = first_key(a, b);
    for (std::size_t k = 1; r == 0 && k < keys.width(); ++k) r = keys.Compare(k, a.row, b.row);
    return descending ? r > 0 : r < 0;
  };
  // Records that come in order already (an import in its source's order, a
  // reload of a file saved in order) are left as they are for one pass.
  if (std::is_sorted(items.begin(), items.end(), before)) return;
  std::sort(items.begin(), items.end(), before);
  for (std::size_t i = 0; i < items.size(); ++i) records[i] = items[i].entry;
}

}  // namespace qht
