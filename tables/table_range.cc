// Ranges of a table and the master/detail link built on them.
#include "tables/compare.h"
#include "tables/master_link.h"
#include "tables/new_record_defaults.h"
#include "tables/qh_table.h"

namespace qht {

// While the table is closed the names are only stored and are resolved at open, where an unknown
// name makes the open fail. On an open table they are resolved at once.
void TQhTable::SetRangeFieldNames(const std::string& names) {
  if (!Active()) {
    range_field_names_ = names;
    return;
  }
  // Resolved before anything is assigned, so an unknown name throws and leaves the old names,
  // fields and keys as they were.
  const std::vector<std::size_t> fields = KeyFieldList(names);
  range_field_names_ = names;
  range_fields_ = fields;
  range_low_.clear();
  range_high_.clear();
  // The old key values belonged to the old fields. The range is therefore refilled from an active
  // master, or cancelled if it was applied without one.
  FollowMaster();
}

void TQhTable::MakeRangeKeys(bool keep_values) {
  std::vector<std::size_t> fields = KeyFieldList(range_field_names_);
  // Key values pair with range fields by position, so they survive only when asked for and when
  // the resolved field list is unchanged.
  if (!keep_values || fields != range_fields_) {
    range_low_.clear();
    range_high_.clear();
  }
  range_fields_ = std::move(fields);
}

void TQhTable::FillRangeKeys(std::string_view low_text, std::string_view high_text) {
  range_low_ = KeyValuesOfText(range_fields_, low_text);
  range_high_ = KeyValuesOfText(range_fields_, high_text);
}

void TQhTable::SetRange(std::string_view low_text, std::string_view high_text) {
  // With no store this returns quietly without applying anything, while ApplyRange and CancelRange
  // raise instead.
  if (!HasStore()) return;
  FillRangeKeys(low_text, high_text);
  ApplyRange();
}

void TQhTable::ApplyRange() {
  if (!HasStore()) Raise("Cannot do this operation on closed dataset");
  CheckBrowseMode();
  // As the tests check, applying lands on the first record in range, while cancelling keeps the
  // current record.
  range_applied_ = true;
  RebuildView(false);
}

void TQhTable::CancelRange() {
  if (!HasStore()) Raise("Cannot do this operation on closed dataset");
  CheckBrowseMode();
  range_applied_ = false;
  RebuildView(true);
}

bool TQhTable::RecordInRange(const TQhRecordEntry& entry) const {
  if (!range_applied_) return true;
  const TQhCursor& store = *Store();
  // Compared over the fields in use of the key: as many as it has values.
  const auto compare = [&](const std::vector<std::string>& key) {
    // A key shorter than the field list bounds only its leading fields, and an empty key compares
    // equal. With range Honap;Nap and "3\t10\t".."4\t1\t", record (3,15) is above the low end (15
    // > 10) and below the high end (3 < 4), so it passes. Record (3,1) is below the low end (1 <
    // 10) and is left out.
    for (std::size_t k = 0; k < key.size() && k < range_fields_.size(); ++k) {
      const std::size_t field = range_fields_[k];
      const int r = CompareValues(store.fields[field], store.Value(entry, field), key[k]);
      if (r != 0) return r;
    }
    return 0;
  };
  // Both ends are inclusive.
  return compare(range_low_) >= 0 && compare(range_high_) <= 0;
}

TQhDataset* TQhTable::MasterSource() const { return master_link_->Master(); }

const std::string& TQhTable::MasterFields() const { return master_link_->FieldNames(); }

void TQhTable::SetMasterSource(TQhDataset* master) {
  // The loop walks up the chain of masters and stops at a dataset that is not a TQhTable. It
  // raises before SetMaster, so a refused link leaves the old master in place.
  for (TQhDataset* link = master; link;) {
    if (link == this) Raise("Circular data link");
    const auto* table = dynamic_cast<const TQhTable*>(link);
    link = table ? table->MasterSource() : nullptr;
  }
  master_link_->SetMaster(master);
}

void TQhTable::SetMasterFields(const std::string& names) { master_link_->SetFieldNames(names); }

// At open and refresh the view is rebuilt next anyway, so the master's values
// only go into the keys here.
void TQhTable::TakeMasterRange() {
  if (!master_link_->Active()) return;
  const std::string text = master_link_->KeyText();
  // The same text serves as both ends, so only records equal to the master on the range fields
  // pass.
  FillRangeKeys(text, text);
  range_applied_ = true;
}

void TQhTable::FollowMaster() {
  if (!Active()) return;
  if (master_link_->Active()) {
    // A pending edit is settled before the range changes; the tests show it posted when the master
    // moves.
    CheckBrowseMode();
    const std::string text = master_link_->KeyText();
    SetRange(text, text);
  } else if (range_applied_) {
    CancelRange();
  }
}

// A new record takes its fields' defaults, then the master's values in its range fields.
void TQhTable::SetDefaultValues() {
  ApplyDefaultExpressions(*this);
  if (!master_link_->Active()) return;
  const std::vector<TField*> master_fields = master_link_->Fields();
  // Master fields and range fields are paired by position, up to the shorter list, and each value
  // is copied as a string.
  for (std::size_t k = 0; k < master_fields.size() && k < range_fields_.size(); ++k)
    Fields(static_cast<int>(range_fields_[k])).SetAsString(master_fields[k]->AsString());
}

bool TQhTable::SetsDefaultValues() { return HasDefaultExpressions(*this) || master_link_->Active(); }

}  // namespace qht
