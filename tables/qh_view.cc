// The view of a table: which records it shows, in which order, and finding
// records in it.
#include <algorithm>

#include "tables/compare.h"
#include "tables/cp1250.h"
#include "tables/field_names.h"
#include "tables/qh_table.h"
#include "tables/record_order.h"
#include "tables/value_text.h"

namespace qht {
namespace {

// The values of a key text: each value is followed by a tab.
std::vector<std::string> SplitKeyText(std::string_view text) {
  // Each tab ends the value before it, and text after the last tab is one more value. Example:
  // "a\t\tb" gives {"a", "", "b"}, "a\tb\t" gives {"a", "b"}, an empty text gives no values, and
  // "\t" gives one empty value.
  std::vector<std::string> values;
  std::size_t start = 0;
  while (start < text.size()) {
    const auto tab = text.find('\t', start);
    if (tab == std::string_view::npos) {
      values.emplace_back(text.substr(start));
      break;
    }
    values.emplace_back(text.substr(start, tab - start));
    start = tab + 1;
  }
  return values;
}

// upper_key must already be upper-cased, because only the text's bytes are upper-cased here, as
// CP1250. With partial, text only needs to begin with the key; without it, the lengths must be
// equal. Example: "kovács" against "KOV" is true with partial and false without it.
bool StartsWithUpper(std::string_view text, std::string_view upper_key, bool partial) {
  if (partial ? text.size() < upper_key.size() : text.size() != upper_key.size()) return false;
  for (std::size_t i = 0; i < upper_key.size(); ++i)
    if (Cp1250ToUpper(static_cast<std::uint8_t>(text[i])) != static_cast<std::uint8_t>(upper_key[i])) return false;
  return true;
}

}  // namespace

// Indices come in the order the names are given. Each listed field's Alignment is copied from its
// field object into the store's descriptor, so calling this also changes the store.
std::vector<std::size_t> TQhDataset::KeyFieldList(const std::string& names) {
  std::vector<std::size_t> list;
  for (std::string_view name : SplitFieldNames(names)) list.push_back(FieldByName(name).Index());
  for (std::size_t index : list) {
    if (IsBlobType(store_->fields[index].FieldType))
      Raise("There are calc or BLOB fields in list of key fields");
    store_->fields[index].Alignment = static_cast<std::uint8_t>(fields_[index]->Alignment);
  }
  return list;
}

// KeyFieldList runs before either member is assigned, so a raise for a BLOB key leaves the old
// names, indices and view as they were. While inactive, the names are only stored.
void TQhDataset::SetIndexFieldNames(const std::string& names) {
  if (names == index_field_names_) return;
  if (Active()) {
    index_fields_ = KeyFieldList(names);
    index_field_names_ = names;
    RebuildView(true);
  } else {
    index_field_names_ = names;
  }
}

void TQhDataset::SetSortOptions(unsigned options) {
  if (options == sort_options_) return;
  sort_options_ = options;
  if (Active()) RebuildView(true);
}

void TQhDataset::SetFiltered(bool filtered) {
  if (filtered == filtered_) return;
  filtered_ = filtered;
  // A new filter rebuilds without keeping the current record.
  if (Active()) RebuildView(false);
}

// A view that is already in step with the store needs only its misplaced record moved, and
// otherwise it is filled again. Either way the basis is then recorded as matching, and the cursor
// goes back to the remembered record when it is still shown.
void TQhDataset::RebuildView(bool keep_position) {
  const TQhRecordEntry* remembered = nullptr;
  if (Active()) {
    CheckBrowseMode();
    remembered = CurrentEntry();
    DisableControls();
    DoBeforeScroll();
  }
  if (store_ && ViewHoldsStore()) {
    PlaceMisplacedRecord();
  } else {
    FillView();
  }
  // Both paths leave the view in index order, so any ordering fields mean the view is sorted.
  if (!index_fields_.empty() && store_) sorted_ = true;
  misplaced_ = nullptr;
  view_basis_ = store_ ? std::optional(CurrentViewBasis()) : std::nullopt;
  pos_ = -1;
  if (Active()) {
    // kept is -1 when keeping isn't asked for or the record left the view. In that case the cursor
    // goes to row 0, or to -1 on an empty view. bof_ holds when nothing was kept or the kept row
    // is the first.
    const int kept = keep_position ? FindInView(remembered) : -1;
    pos_ = kept >= 0 ? kept : view_.empty() ? -1 : 0;
    bof_ = kept <= 0;
    eof_ = view_.empty();
    DoAfterScroll();
    Notify(DataEvent::kDataSetChange);
    EnableControls();
  }
}

// view_changes_ grows even with no store, so views cached by that count go stale. state_ is
// dsFilter only while ranges and filters are checked, and it is restored before sorting.
void TQhDataset::FillView() {
  view_.clear();
  ++view_changes_;
  if (!store_) return;
  const TDataSetState saved = state_;
  state_ = TDataSetState::dsFilter;
  const bool ranged = RangeApplied();
  const bool filtered = filtered_ && OnFilterRecord;
  // The whole entry list is copied only when every entry is live and nothing narrows the view.
  if (store_->all_live && !ranged && !filtered) {
    view_ = store_->entries;
  } else {
    FillViewOneByOne(ranged, filtered);
  }
  state_ = saved;
  if (!index_fields_.empty()) SortView();
}

// Dead entries are skipped before the range and filter tests. The filter handler reads the entry
// through record_under_test_, and accept starts true, so a handler that leaves it alone keeps the
// record.
void TQhDataset::FillViewOneByOne(bool ranged, bool filtered) {
  view_.reserve(store_->entries.size());
  for (auto& entry : store_->entries) {
    if (!entry->IsLive() || (ranged && !RecordInRange(*entry))) continue;
    if (filtered) {
      bool accept = true;
      record_under_test_ = entry;
      OnFilterRecord(*this, accept);
      record_under_test_ = nullptr;
      if (!accept) continue;
    }
    view_.push_back(entry);
  }
}

void TQhDataset::SortView() {
  SortRecords(*store_, index_fields_, (sort_options_ & vsoCaseInsensitive) != 0,
              (sort_options_ & vsoDescendSort) != 0, view_);
}

TQhDataset::ViewBasis TQhDataset::CurrentViewBasis() const {
  return {store_->data_changes, index_fields_, sort_options_, RangeApplied() || (filtered_ && OnFilterRecord)};
}

// Whether the view holds the records a fill would put in it, in their order
// but for at most the one misplaced record. Only posts and deletes made
// through this view keep that; any other change of the store, of the order or
// of what narrows the view breaks it.
bool TQhDataset::ViewHoldsStore() const {
  // A narrowed view is never taken as held, since a post can change whether a record passes the
  // range or filter.
  if (!view_basis_ || view_basis_->narrowed) return false;
  return *view_basis_ == CurrentViewBasis() && (sorted_ || misplaced_ || index_fields_.empty());
}

// Posts and deletes made through a held view update its basis, so it keeps matching. In an ordered
// view the posted record becomes the misplaced one. A second, different posted record drops the
// basis, because PlaceMisplacedRecord moves only one; the next rebuild then fills the view again.
void TQhDataset::FollowRecordChange(bool view_held, const TQhRecordEntry* posted) {
  ++store_->data_changes;
  const bool ordered = !index_fields_.empty();
  const bool second_misplaced = posted && ordered && misplaced_ && misplaced_ != posted;
  if (!view_held || second_misplaced) {
    view_basis_.reset();
    misplaced_ = nullptr;
    return;
  }
  view_basis_->data_changes = store_->data_changes;
  if (posted && ordered) misplaced_ = posted;
}

// The other rows are still in order, so the record is taken out and put back at its insertion
// point among them. Nothing happens when it isn't found in the view.
void TQhDataset::PlaceMisplacedRecord() {
  const int from = FindInView(misplaced_);
  if (from < 0) return;
  TQhRecordEntry* entry = view_[static_cast<std::size_t>(from)];
  view_.erase(view_.begin() + from);
  const std::size_t to = InsertionPoint(*store_, index_fields_, (sort_options_ & vsoCaseInsensitive) != 0,
                                        (sort_options_ & vsoDescendSort) != 0, view_, *entry);
  view_.insert(view_.begin() + static_cast<std::ptrdiff_t>(to), entry);
  ++view_changes_;
}

// A scan visits the records in the view's order, all over memory: the entries
// and records a little ahead are fetched while the current one is compared.
// A record read whole is fetched whole, up to a few lines: a walk over its
// values waited for each line of it beyond the first.
void TQhDataset::PrefetchAhead(std::size_t i, bool whole_records) const {
  // Entries are fetched 16 rows ahead and record bytes 8 ahead. Example: a 150-byte record read
  // whole takes (150+63)/64 = 3 lines, a 1000-byte one is capped at 8, and without whole_records
  // only 1 line is fetched.
  if (i + 16 < view_.size()) __builtin_prefetch(view_[i + 16]);
  if (i + 8 >= view_.size()) return;
  const std::string_view record = view_[i + 8]->Data.view();
  constexpr std::size_t kLine = 64, kMostLines = 8;
  const std::size_t lines = whole_records ? std::min((record.size() + kLine - 1) / kLine, kMostLines) : 1;
  for (std::size_t line = 0; line < lines; ++line) __builtin_prefetch(record.data() + line * kLine);
}

namespace {

// A text field's value against a search text, with the options of a quick search.
bool TextMatches(std::string_view value, const std::string& key, const std::string& upper_key, bool ci, bool partial) {
  // An empty value never matches, not even an empty key.
  if (value.empty()) return false;
  if (ci) return StartsWithUpper(value, upper_key, partial);
  return partial ? value.starts_with(key) : value == key;
}

}  // namespace

// Only as many fields are compared as both lists hold. Text fields use the quick-search rules, and
// other fields compare their value's text exactly.
bool TQhDataset::MatchesWithOptions(const TQhRecordEntry& entry, const std::vector<std::size_t>& fields,
                                    const std::vector<std::string>& values,
                                    const std::vector<std::string>& upper_values, unsigned options) const {
  const bool ci = (options & loCaseInsensitive) != 0;
  const bool partial = (options & loPartialKey) != 0;
  for (std::size_t k = 0; k < fields.size() && k < values.size(); ++k) {
    const TQhField& field = store_->fields[fields[k]];
    const std::string_view value = ShownValue(field, store_->Value(entry, fields[k]));
    if (IsTextType(field.FieldType)) {
      if (!TextMatches(value, values[k], upper_values[k], ci, partial)) return false;
      continue;
    }
    // An empty date or date-time value, though not a Time, stands for none, as does an empty BLOB,
    // so it never matches.
    const bool null_when_empty = KindOf(field.FieldType) == ValueKind::DateOrTime &&
                                 field.FieldType != TQhFieldType::Time;
    if ((value.empty() && (null_when_empty || IsBlobType(field.FieldType))) || ValueAsText(field, value) != values[k])
      return false;
  }
  return true;
}

// Bisecting needs a view sorted case-sensitively by index fields that begin with the key fields.
// Example: with index {2, 5}, key {2} bisects but key {5} does not.
bool TQhDataset::BisectsBy(const std::vector<std::size_t>& key_fields) const {
  return sorted_ && (sort_options_ & vsoCaseInsensitive) == 0 && !key_fields.empty() &&
         key_fields.size() <= index_fields_.size() &&
         std::equal(key_fields.begin(), key_fields.end(), index_fields_.begin());
}

// A bisect jumps to a record at every step, each far from the last in memory.
// Searches repeated on an unchanged view (lookups, a side table followed
// record by record) read the key's values laid end to end instead; a single
// search after a change does not pay for laying them out.
const ViewTexts* TQhDataset::SortedKeyTexts(std::size_t field) {
  // The first search at a new store and view state only records that state and returns null, so it
  // reads the records. A second search at the same state lays the texts out and uses them.
  if (sorted_key_texts_.MadeFor(*store_, view_, view_changes_, field)) return &sorted_key_texts_;
  const std::pair state(store_->data_changes, view_changes_);
  if (last_bisect_ != state) {
    last_bisect_ = state;
    return nullptr;
  }
  sorted_key_texts_.Update(*store_, view_, view_changes_, field);
  return &sorted_key_texts_;
}

int TQhDataset::SearchByKeyTexts(const std::vector<std::size_t>& key_fields, const std::vector<std::string>& key_values,
                                 int start) {
  const FieldList& descriptors = store_->fields;
  // Extra fields or values beyond the shorter list are ignored.
  const std::size_t used = std::min(key_fields.size(), key_values.size());
  const auto compare = [&](const TQhRecordEntry& entry) {
    for (std::size_t k = 0; k < used; ++k) {
      const int r = CompareValues(descriptors[key_fields[k]], store_->Value(entry, key_fields[k]), key_values[k]);
      if (r != 0) return r;
    }
    return 0;
  };
  const std::vector<std::size_t> used_fields(key_fields.begin(), key_fields.begin() + static_cast<std::ptrdiff_t>(used));
  if (start == 0 && BisectsBy(used_fields)) {
    const bool descending = (sort_options_ & vsoDescendSort) != 0;
    const ViewTexts* texts = used == 1 ? SortedKeyTexts(key_fields[0]) : nullptr;
    const TQhField& first = descriptors[key_fields[0]];
    const std::string_view first_key = ShownValue(first, key_values[0]);
    const auto compare_row = [&](std::size_t row) {
      return texts ? CompareShownValues(first, (*texts)[row], first_key) : compare(*view_[row]);
    };
    // This finds the first row that isn't before the key, with the test flipped for a descending
    // view. Example: ascending 1,3,3,5 with key 3 narrows hi to 2, then to 1, then lo becomes 1,
    // and row 1 is returned.
    std::size_t lo = 0, hi = view_.size();
    while (lo < hi) {
      const std::size_t mid = lo + (hi - lo) / 2;
      const int r = compare_row(mid);
      if (descending ? r > 0 : r < 0) {
        lo = mid + 1;
      } else {
        hi = mid;
      }
    }
    return lo < view_.size() && compare_row(lo) == 0 ? static_cast<int>(lo) : -1;
  }
  // A search resuming after a row walks the view from there.
  if (start > 0) {
    for (int i = start; i < static_cast<int>(view_.size()); ++i) {
      PrefetchAhead(static_cast<std::size_t>(i), false);
      if (compare(*view_[static_cast<std::size_t>(i)]) == 0) return i;
    }
    return -1;
  }
  // From the start, the store is read in the order of memory instead of the
  // view's, and the matches are then looked for in the view.
  std::vector<const TQhRecordEntry*> matches;
  // Dead entries are skipped here, just as a fill skips them.
  for (const TQhRecordEntry* entry : store_->entries)
    if (entry->IsLive() && compare(*entry) == 0) matches.push_back(entry);
  return FirstInView(std::move(matches));
}

// The pointers are sorted so that each view row is tested by binary search. The result is the
// lowest view row among the matches, or -1 when none of them is shown, as with a filtered-out
// record.
int TQhDataset::FirstInView(std::vector<const TQhRecordEntry*> entries) const {
  if (entries.size() <= 1) return FindInView(entries.empty() ? nullptr : entries[0]);
  std::sort(entries.begin(), entries.end());
  for (std::size_t i = 0; i < view_.size(); ++i)
    if (std::binary_search(entries.begin(), entries.end(), view_[i])) return static_cast<int>(i);
  return -1;
}

bool TQhDataset::Locate(const std::string& key_fields, const std::vector<std::string>& values, unsigned options) {
  CheckBrowseMode();
  // The cursor stays where it is when the view is empty, no field is named, no value is given, or
  // the only value is empty.
  if (view_.empty() || SplitFieldNames(key_fields).empty() || values.empty() ||
      (values.size() == 1 && values[0].empty()))
    return false;
  const std::vector<std::size_t> fields = KeyFieldList(key_fields);
  int found = -1;
  // Any option means a scan in view order; without options the exact key search is used, and it
  // can bisect.
  if (options != 0) {
    // Upper-cased once here, not once per record of the scan.
    std::vector<std::string> upper_values;
    for (const std::string& value : values) upper_values.push_back(Cp1250ToUpper(value));
    if (fields.size() == 1 && IsTextType(store_->fields[fields[0]].FieldType)) {
      // The quick search: one text field, read from the view's texts in order.
      view_texts_.Update(*store_, view_, view_changes_, fields[0]);
      const bool ci = (options & loCaseInsensitive) != 0, partial = (options & loPartialKey) != 0;
      for (std::size_t i = 0; i < view_texts_.size() && found < 0; ++i)
        if (TextMatches(view_texts_[i], values[0], upper_values[0], ci, partial)) found = static_cast<int>(i);
    } else {
      for (std::size_t i = 0; i < view_.size() && found < 0; ++i) {
        PrefetchAhead(i, false);
        if (MatchesWithOptions(*view_[i], fields, values, upper_values, options)) found = static_cast<int>(i);
      }
    }
  } else {
    std::vector<std::string> keys;
    // The key texts are turned into stored values so that CompareValues can compare them with the
    // records.
    for (std::size_t k = 0; k < fields.size() && k < values.size(); ++k)
      keys.push_back(KeyTextAsValue(store_->fields[fields[k]], values[k]));
    found = SearchByKeyTexts(fields, keys, 0);
  }
  if (found < 0) return false;
  // Before and after scroll events bracket the move, and bof and eof are cleared because a record
  // was found.
  DoBeforeScroll();
  pos_ = found;
  bof_ = eof_ = false;
  DoAfterScroll();
  Notify(DataEvent::kRecordChange);
  return true;
}

// The cursor doesn't move. The result fields are read as text from the found row, and the result
// is nullopt when no row matches.
std::optional<std::vector<std::string>> TQhDataset::Lookup(const std::string& key_fields,
                                                           const std::vector<std::string>& values,
                                                           const std::string& result_fields) {
  CheckBrowseMode();
  if (view_.empty() || values.empty()) return std::nullopt;
  const std::vector<std::size_t> fields = KeyFieldList(key_fields);
  std::vector<std::string> keys;
  for (std::size_t k = 0; k < fields.size() && k < values.size(); ++k)
    keys.push_back(KeyTextAsValue(store_->fields[fields[k]], values[k]));
  const int found = SearchByKeyTexts(fields, keys, 0);
  if (found < 0) return std::nullopt;
  std::vector<std::string> results;
  for (std::string_view name : SplitFieldNames(result_fields))
    results.push_back(TextAt(found, FieldByName(name).Index()));
  return results;
}

// Texts are paired with fields in order, and any beyond the field count are dropped.
std::vector<std::string> TQhDataset::KeyValuesOfText(const std::vector<std::size_t>& key_fields,
                                                     std::string_view values_text) const {
  const std::vector<std::string> texts = SplitKeyText(values_text);
  std::vector<std::string> keys;
  for (std::size_t k = 0; k < key_fields.size() && k < texts.size(); ++k)
    keys.push_back(KeyTextAsValue(store_->fields[key_fields[k]], texts[k]));
  return keys;
}

bool TQhDataset::FindKeyText(const std::string& key_fields, std::string_view values_text, bool from_start) {
  CheckBrowseMode();
  DoBeforeScroll();
  const std::vector<std::size_t> fields = KeyFieldList(key_fields);
  const std::vector<std::string> keys = KeyValuesOfText(fields, values_text);
  // Without from_start, the search resumes after the current row. With pos_ at -1 that start is 0,
  // which is the from-start search.
  const int found = keys.empty() || view_.empty() ? -1 : SearchByKeyTexts(fields, keys, from_start ? 0 : pos_ + 1);
  if (found < 0) return false;
  pos_ = found;
  bof_ = eof_ = false;
  DoAfterScroll();
  Notify(DataEvent::kRecordChange);
  return true;
}

}  // namespace qht
