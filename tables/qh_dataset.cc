/*
 * Implements a dataset over a shared record store. Opening loads the data and builds the field
 * objects, and browsing walks view_, a vector of entry pointers with pos_ as the 0-based cursor.
 * Editing copies a record into edit_values_. Post encodes those values into the entry, or into a
 * new entry appended to the view, and Cancel restores the entry's saved OldData. Each entry
 * carries a status that CommitChanges and CancelChanges settle across the whole store. Observers
 * hear of changes through Notify, and a change counter fires OnNeedToSaveChange whenever it leaves
 * zero or returns to it.
 */
#include <algorithm>

#include "tables/compare.h"
#include "tables/field_names.h"
#include "tables/master_link.h"
#include "tables/qh_table.h"
#include "tables/record_batch.h"
#include "tables/value_text.h"

namespace qht {

TQhDataset::TQhDataset(std::string name) : name_(std::move(name)) {}

TQhDataset::~TQhDataset() {
  // The loop walks a copy of the links, so it is unaffected if a link's MasterDestroyed removes
  // itself through RemoveDetailLink.
  for (TQhMasterLink* link : std::vector<TQhMasterLink*>(detail_links_)) link->MasterDestroyed();
}

void TQhDataset::Raise(const std::string& message) const {
  // When the dataset has a name, it prefixes the message: name "Contacts" with message "x" raises
  // "Contacts: x".
  throw EDatabaseError(name_.empty() ? message : name_ + ": " + message);
}

// ---- opening and closing ----

void TQhDataset::SetActive(bool active) {
  // Opening an open dataset or closing a closed one does nothing.
  if (active == Active()) return;
  if (!active) {
    // Closing is refused while clones exist, because InvalidateDependents rebuilds their views
    // from this dataset.
    if (!clones_.empty()) Raise("Cloned tables are not closed before source dataset is closed!");
    // A pending edit or insert is cancelled on close, never posted.
    if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert) Cancel();
    OnClosing();
    fields_.clear();
    index_fields_.clear();
    ResetView();
    state_ = TDataSetState::dsInactive;
    Notify(DataEvent::kDataSetChange);
    return;
  }
  pos_ = -1;
  LoadData();
  // If building the fields or keys, or OnOpened, throws, the loaded data is freed and the dataset
  // left inactive before the error goes on.
  try {
    MakeFields();
    index_fields_ = KeyFieldList(index_field_names_);
    state_ = TDataSetState::dsBrowse;
    OnOpened();
  } catch (...) {
    CloseAfterFailedOpen();
    throw;
  }
  // The view is built only after the state is browse and the fields exist.
  RebuildView(false);
  AfterLoad();
  if (AfterOpen) AfterOpen(*this);
}

void TQhDataset::MakeFields() {
  const FieldList& descriptors = store_->fields;
  std::vector<std::pair<std::string, TQhFieldType>> structure;
  // FieldDefs is rebuilt on every load, even when the field objects below are kept.
  FieldDefs.clear();
  for (const TQhField& d : descriptors) {
    structure.emplace_back(d.Name, d.FieldType);
    FieldDefs.push_back({d.Name, DatasetFieldType(d.FieldType), IsTextType(d.FieldType) ? d.Size : 0});
  }
  // A reload of the same structure keeps the fields and what the program set on them.
  if (!fields_.empty() && structure == fields_structure_) return;
  fields_structure_ = std::move(structure);
  fields_.clear();
  for (std::size_t i = 0; i < descriptors.size(); ++i) {
    auto field = std::make_unique<TField>(*this, i);
    // Float fields get a default display format on creation, and a reload of the same structure
    // keeps whatever the program set instead.
    if (field->DataType() == TFieldType::ftFloat) field->DisplayFormat = "0.######";
    fields_.push_back(std::move(field));
  }
}

// Repeats the field and key steps of opening without touching state or view.
void TQhDataset::RemakeFieldsAndKeys() {
  MakeFields();
  index_fields_ = KeyFieldList(index_field_names_);
}

// Unlike a normal close, this frees the loaded data and skips Cancel and OnClosing.
void TQhDataset::CloseAfterFailedOpen() {
  fields_.clear();
  index_fields_.clear();
  FreeData();
  state_ = TDataSetState::dsInactive;
  Notify(DataEvent::kDataSetChange);
}

void TQhDataset::AdoptStore(std::shared_ptr<TQhCursor> store) { store_ = std::move(store); }

void TQhDataset::ResetView() {
  view_.clear();
  // Every change to view_ bumps view_changes_. Here the cursor also goes before the start, with
  // both bof_ and eof_ set.
  ++view_changes_;
  view_basis_.reset();
  misplaced_ = nullptr;
  pos_ = -1;
  bof_ = eof_ = true;
  edit_entry_ = nullptr;
}

void TQhDataset::InvalidateDependents() {
  for (TQhDataset* clone : clones_) clone->RebuildView(false);
}

TField& TQhDataset::Fields(int index) {
  // For example, index 5 on a dataset of 3 fields raises "Field index out of range (5)".
  if (index < 0 || index >= FieldCount()) Raise("Field index out of range (" + std::to_string(index) + ")");
  return *fields_[static_cast<std::size_t>(index)];
}

TField* TQhDataset::FindField(std::string_view name) {
  for (auto& field : fields_)
    if (SameFieldName(field->FieldName(), name)) return field.get();
  return nullptr;
}

TField& TQhDataset::FieldByName(std::string_view name) {
  TField* field = FindField(name);
  if (!field) Raise("Field '" + std::string(name) + "' not found");
  return *field;
}

// ---- display notices and events ----

int TQhDataset::AddObserver(DataObserver observer) {
  // Ids grow by one and are never reused, so an id stays unique for RemoveObserver.
  observers_.emplace_back(next_observer_id_, std::move(observer));
  return next_observer_id_++;
}

void TQhDataset::RemoveObserver(int id) {
  std::erase_if(observers_, [id](const auto& o) { return o.first == id; });
}

void TQhDataset::DisableControls() { ++disable_count_; }

void TQhDataset::AddDetailLink(TQhMasterLink* link) { detail_links_.push_back(link); }

void TQhDataset::RemoveDetailLink(TQhMasterLink* link) { std::erase(detail_links_, link); }

void TQhDataset::EnableControls() {
  // Calls nest: each DisableControls needs one EnableControls. Only the call that brings the count
  // to zero sends the deferred notice, so two disables, three events and two enables yield a
  // single data-set-change notice.
  if (disable_count_ > 0 && --disable_count_ == 0 && pending_dataset_change_) {
    pending_dataset_change_ = false;
    Notify(DataEvent::kDataSetChange);
  }
}

void TQhDataset::Notify(DataEvent event, TField* field) {
  // While disabled, any event, even a record or field change, is folded into one pending
  // data-set-change notice.
  if (disable_count_ > 0) {
    pending_dataset_change_ = true;
    return;
  }
  // Observers are called from a copy, so one that adds or removes observers does not upset the
  // loop.
  const auto observers = observers_;
  for (const auto& [id, observer] : observers) observer(event, field);
}

void TQhDataset::SetState(TDataSetState state) {
  // Only a real change of state notifies observers.
  if (state_ == state) return;
  state_ = state;
  Notify(DataEvent::kStateChange);
}

void TQhDataset::DoBeforeScroll() {
  if (BeforeScroll) BeforeScroll(*this);
}

void TQhDataset::DoAfterScroll() {
  if (AfterScroll) AfterScroll(*this);
}

// ---- navigation ----

const TQhRecordEntry* TQhDataset::CurrentEntry() const {
  // Returns null when pos_ is -1 or lies past the view.
  return pos_ >= 0 && pos_ < static_cast<int>(view_.size()) ? view_[static_cast<std::size_t>(pos_)] : nullptr;
}

void TQhDataset::First() {
  // Each move first posts or cancels a pending edit, then runs BeforeScroll and AfterScroll around
  // the change of pos_.
  CheckBrowseMode();
  DoBeforeScroll();
  // On an empty view pos_ stays -1, and bof_ and eof_ are both true.
  pos_ = view_.empty() ? -1 : 0;
  bof_ = true;
  eof_ = view_.empty();
  DoAfterScroll();
  Notify(DataEvent::kRecordChange);
}

void TQhDataset::Last() {
  CheckBrowseMode();
  DoBeforeScroll();
  pos_ = static_cast<int>(view_.size()) - 1;
  eof_ = true;
  bof_ = view_.empty();
  DoAfterScroll();
  Notify(DataEvent::kRecordChange);
}

void TQhDataset::Next() {
  CheckBrowseMode();
  // At the last record Next only sets eof_, with no scroll events or notice. With 3 records and
  // pos_ 2, pos_ stays 2.
  if (pos_ + 1 >= static_cast<int>(view_.size())) {
    eof_ = true;
    return;
  }
  DoBeforeScroll();
  ++pos_;
  bof_ = eof_ = false;
  DoAfterScroll();
  Notify(DataEvent::kRecordChange);
}

void TQhDataset::Prior() {
  CheckBrowseMode();
  // Before the first record, Prior likewise only sets bof_.
  if (pos_ <= 0) {
    bof_ = true;
    return;
  }
  DoBeforeScroll();
  --pos_;
  bof_ = eof_ = false;
  DoAfterScroll();
  Notify(DataEvent::kRecordChange);
}

// Gives a 1-based number: pos_ 4 while browsing gives 5. With no current record it gives 0, and
// while inserting at a valid pos_ it gives -1.
int TQhDataset::RecNo() const { return state_ == TDataSetState::dsInsert || pos_ < 0 ? (pos_ < 0 ? 0 : -1) : pos_ + 1; }

void TQhDataset::SetRecNo(int rec_no) {
  CheckBrowseMode();
  if (view_.empty()) return;
  // Out-of-range numbers are clamped. On 10 records, 0 goes to the first record (target 0) and 99
  // to the last (target 9).
  const int target = std::clamp(rec_no, 1, static_cast<int>(view_.size())) - 1;
  if (target == pos_) return;
  DoBeforeScroll();
  pos_ = target;
  bof_ = eof_ = false;
  DoAfterScroll();
  Notify(DataEvent::kRecordChange);
}

// A bookmark is the entry pointer itself, or null when there is no current record.
TBookmark TQhDataset::GetBookmark() const { return CurrentEntry(); }

int TQhDataset::FindInView(const TQhRecordEntry* entry) const {
  if (!entry) return -1;
  const auto it = std::find(view_.begin(), view_.end(), entry);
  return it == view_.end() ? -1 : static_cast<int>(it - view_.begin());
}

// A bookmark is valid only while its entry is still in view_, which is found by linear search.
bool TQhDataset::BookmarkValid(TBookmark bookmark) const { return FindInView(bookmark) >= 0; }

void TQhDataset::GotoBookmark(TBookmark bookmark) {
  CheckBrowseMode();
  const int index = FindInView(bookmark);
  // An unknown bookmark leaves the cursor where it was, though a pending edit has already been
  // settled.
  if (index < 0) return;
  DoBeforeScroll();
  pos_ = index;
  bof_ = eof_ = false;
  DoAfterScroll();
  Notify(DataEvent::kRecordChange);
}

TUpdateStatus TQhDataset::UpdateStatus() const {
  const TQhRecordEntry* entry = CurrentEntry();
  // No current record reads as unmodified, and so does a discarded entry.
  if (!entry) return TUpdateStatus::usUnmodified;
  switch (entry->Status) {
    case TQhRecordStatus::rsModified: return TUpdateStatus::usModified;
    case TQhRecordStatus::rsInserted: return TUpdateStatus::usInserted;
    case TQhRecordStatus::rsDeleted: return TUpdateStatus::usDeleted;
    default: return TUpdateStatus::usUnmodified;
  }
}

// ---- field values ----

std::string_view TQhDataset::ActiveValue(std::size_t field) const {
  return ShownValue(store_->fields[field], StoredActiveValue(field));
}

void TQhDataset::ActiveValues(std::vector<std::string_view>& values) const {
  // While browsing a current record, the whole record is split at once; in other states the values
  // are read field by field from the state's source.
  if (const std::optional<std::string_view> record = ActiveRecord()) {
    SplitRecord(store_->fields, *record, values);
  } else {
    values.resize(store_->fields.size());
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = StoredActiveValue(i);
  }
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = ShownValue(store_->fields[i], values[i]);
}

std::optional<std::string_view> TQhDataset::ActiveRecord() const {
  const TQhRecordEntry* entry = state_ == TDataSetState::dsBrowse ? CurrentEntry() : nullptr;
  if (!entry) return std::nullopt;
  // Records are mostly read so as the cursor walks the view, as a copy of
  // every record reads them; in an order by name they lie all over memory,
  // and the copy waited on each.
  PrefetchAhead(static_cast<std::size_t>(pos_), true);
  return entry->Data.view();
}

std::string_view TQhDataset::StoredActiveValue(std::size_t field) const {
  switch (state_) {
    case TDataSetState::dsEdit:
    // In edit and insert states, values come from the edit buffer, so fields show unposted
    // changes.
    case TDataSetState::dsInsert: return edit_values_[field];
    case TDataSetState::dsFilter:
    case TDataSetState::dsCalcFields:
      // During filter and calc-field states, values come from the record being tested.
      return record_under_test_ ? store_->Value(*record_under_test_, field) : std::string_view();
    case TDataSetState::dsInactive: return {};
    default: {
      const TQhRecordEntry* entry = CurrentEntry();
      return entry ? store_->Value(*entry, field) : std::string_view();
    }
  }
}

TField* TQhDataset::FieldToSet(std::size_t field) {
  // Raises outside edit and insert states or on a read-only field. It returns null for AutoInc, so
  // callers skip the write without error.
  if (state_ == TDataSetState::dsCalcFields) Raise("Cannot edit CalcFields");
  if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert) Raise("Table is not in edit or insert mode");
  TField& f = *fields_[field];
  if (f.ReadOnly) Raise("Field '" + f.ShownName() + "' is read only!");
  return store_->fields[field].FieldType == TQhFieldType::AutoInc ? nullptr : &f;
}

void TQhDataset::SetActiveValue(std::size_t field, std::string value) {
  TField* f = FieldToSet(field);
  if (f == nullptr) return;
  // Setting modified_ makes CheckBrowseMode post this record rather than cancel it.
  edit_values_[field] = CanonicalValue(store_->fields[field], std::move(value));
  modified_ = true;
  Notify(DataEvent::kFieldChange, f);
}

void TQhDataset::SetActiveBytes(std::size_t field, std::string_view bytes) {
  const TQhField& descriptor = store_->fields[field];
  // Values that are neither text nor blob go through SetActiveValue and its canonical form.
  if (!IsTextType(descriptor.FieldType) && !IsBlobType(descriptor.FieldType)) {
    SetActiveValue(field, std::string(bytes));
    return;
  }
  TField* f = FieldToSet(field);
  if (f == nullptr) return;
  // Text passes through ShownValue before it is stored, while blob bytes are stored as given.
  edit_values_[field].assign(IsTextType(descriptor.FieldType) ? ShownValue(descriptor, bytes) : bytes);
  modified_ = true;
  Notify(DataEvent::kFieldChange, f);
}

std::string_view TQhDataset::ValueAt(int row, std::size_t field) const {
  // A grid may still ask for a row of the view it showed before a change.
  if (row < 0 || row >= static_cast<int>(view_.size()) || field >= store_->fields.size()) return {};
  return store_->Value(*view_[static_cast<std::size_t>(row)], field);
}

void TQhDataset::ValuesAt(int row, std::vector<std::string_view>& values) const {
  if (row < 0 || row >= static_cast<int>(view_.size())) {
    // An out-of-range row yields one empty value per field, or none when there is no store.
    values.assign(store_ ? store_->fields.size() : 0, std::string_view());
    return;
  }
  // Rows are mostly read one after another, as a grid or a list over every contact reads them.
  PrefetchAhead(static_cast<std::size_t>(row), true);
  SplitRecord(store_->fields, view_[static_cast<std::size_t>(row)]->Data.view(), values);
}

std::string TQhDataset::TextAt(int row, std::size_t field) const {
  if (row < 0 || row >= static_cast<int>(view_.size()) || field >= store_->fields.size()) return {};
  const TQhField& descriptor = store_->fields[field];
  const std::string_view value =
      row == pos_ && state_ == TDataSetState::dsEdit ? std::string_view(edit_values_[field]) : ValueAt(row, field);
  // An empty value gives empty text, except for numeric, time and boolean fields, which
  // ValueAsText still formats.
  if (value.empty() && KindOf(descriptor.FieldType) != ValueKind::WholeNumber &&
      KindOf(descriptor.FieldType) != ValueKind::FractionalNumber && descriptor.FieldType != TQhFieldType::Time &&
      descriptor.FieldType != TQhFieldType::Boolean)
    return {};
  return ValueAsText(descriptor, value);
}

// ---- editing ----

void TQhDataset::ChangeCounterUp() {
  // The callback fires only on the step from 0 to 1. A step from 1 to 2 is silent.
  const int before = change_count_++;
  if (before == 0 && OnNeedToSaveChange) OnNeedToSaveChange(*this);
  NoteChangeCountChanged(before);
}

void TQhDataset::ChangeCounterDown() {
  const int before = change_count_;
  // The counter never drops below zero, and the callback fires only when it falls from a positive
  // value to zero.
  if (change_count_ > 0) --change_count_;
  if (change_count_ == 0 && before > 0 && OnNeedToSaveChange) OnNeedToSaveChange(*this);
  NoteChangeCountChanged(before);
}

void TQhDataset::ResetChangeCounter() {
  const int before = change_count_;
  change_count_ = 0;
  // The callback fires on every reset, even when the count was already zero.
  if (OnNeedToSaveChange) OnNeedToSaveChange(*this);
  NoteChangeCountChanged(before);
}

void TQhDataset::SetReadOnly(bool read_only) {
  // Switching read-only first posts or cancels any pending edit.
  CheckBrowseMode();
  ReadOnly = read_only;
}

// The values go into the strings of the last edit, whose room is used again:
// editing many records one after another then allocates little for each.
void TQhDataset::FillEditBuffer(const TQhRecordEntry* entry) {
  const FieldList& fields = store_->fields;
  edit_values_.resize(fields.size());
  if (entry) {
    SplitRecord(fields, entry->Data.view(), stored_values_);
    for (std::size_t i = 0; i < fields.size(); ++i)
      edit_values_[i].assign(IsTextType(fields[i].FieldType) ? VisibleText(stored_values_[i]) : stored_values_[i]);
  } else {
    // For an insert, every value is cleared but keeps its allocated room.
    for (std::string& value : edit_values_) value.clear();
  }
  modified_ = false;
}

void TQhDataset::Edit() {
  if (!Active()) Raise("Cannot perform this operation on a closed dataset");
  if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert) return;
  // Edit on an empty view starts an insert instead.
  if (view_.empty()) {
    Insert();
    return;
  }
  if (ReadOnly) Raise("Read-only record cannot be changed");
  // A cursor of -1 is taken as the first record.
  pos_ = std::max(pos_, 0);
  TQhRecordEntry* entry = view_[static_cast<std::size_t>(pos_)];
  // A record that is not live silently stays in browse state.
  if (!entry->IsLive()) return;
  // OldData is saved only on the first edit since the load or last commit, so Cancel returns to
  // the loaded bytes rather than to the last posted ones.
  if (!entry->OldData) entry->OldData = std::make_unique<RecordBytes>(entry->Data.Copy());
  // Each Edit or Insert raises the counter once. Cancel lowers it again, while Post keeps it.
  ChangeCounterUp();
  FillEditBuffer(entry);
  edit_entry_ = entry;
  SetState(TDataSetState::dsEdit);
}

void TQhDataset::Insert() {
  if (!Active()) Raise("Cannot perform this operation on a closed dataset");
  CheckBrowseMode();
  if (ReadOnly) Raise("You have read only access, you can not add records!");
  ChangeCounterUp();
  DoBeforeScroll();
  FillEditBuffer(nullptr);
  edit_entry_ = nullptr;
  // The state is set without a notice, so observers hear of the insert only once defaults and
  // OnNewRecord have succeeded.
  state_ = TDataSetState::dsInsert;
  try {
    SetDefaultValues();
    if (OnNewRecord) OnNewRecord(*this);
  } catch (...) {
    Cancel();  // a new record that could not be set up is not left half-made
    throw;
  }
  // Defaults and OnNewRecord do not count as changes, so an untouched new record is cancelled, not
  // posted, by CheckBrowseMode.
  modified_ = false;
  Notify(DataEvent::kStateChange);
}

void TQhDataset::Append() { Insert(); }

void TQhDataset::Post() {
  // Taken before the record changes, for FollowRecordChange.
  const bool view_held = ViewHoldsStore();
  if (state_ == TDataSetState::dsEdit) {
    if (!edit_entry_->IsLive()) Raise("Error saving record: Record has been deleted");
    edit_entry_->Data = RecordBytes::Owned(EncodeRecord(store_->fields, edit_values_));
    // A record inserted and later edited stays marked inserted.
    if (edit_entry_->Status == TQhRecordStatus::rsUnmodified) edit_entry_->Status = TQhRecordStatus::rsModified;
    FollowRecordChange(view_held, edit_entry_);
  } else if (state_ == TDataSetState::dsInsert) {
    TQhRecordEntry* entry = store_->MakeEntries(1);
    entry->Data = RecordBytes::Owned(EncodeRecord(store_->fields, edit_values_));
    entry->Status = TQhRecordStatus::rsInserted;
    // A new record always goes to the end of the view whatever the order, which is why sorted_ is
    // cleared below.
    view_.push_back(entry);
    ++view_changes_;
    pos_ = static_cast<int>(view_.size()) - 1;
    bof_ = eof_ = false;
    FollowRecordChange(view_held, entry);
  } else {
    return;
  }
  sorted_ = false;
  edit_entry_ = nullptr;
  modified_ = false;
  SetState(TDataSetState::dsBrowse);
  if (AfterPost) AfterPost(*this);
  DoAfterScroll();
  Notify(DataEvent::kRecordChange);
}

void TQhDataset::Cancel() {
  if (state_ == TDataSetState::dsEdit) {
    if (edit_entry_->OldData) {
      // Values posted since the load come back as loaded; a record only opened for editing stays as it is.
      if (edit_entry_->OldData->view() != edit_entry_->Data.view()) ++store_->data_changes;
      edit_entry_->Data = std::move(*edit_entry_->OldData);
      edit_entry_->OldData.reset();
    }
    edit_entry_->Status = TQhRecordStatus::rsUnmodified;
  } else if (state_ != TDataSetState::dsInsert) {
    return;
  }
  edit_entry_ = nullptr;
  modified_ = false;
  ChangeCounterDown();
  SetState(TDataSetState::dsBrowse);
  if (AfterCancel) AfterCancel(*this);
  DoAfterScroll();
  Notify(DataEvent::kRecordChange);
}

void TQhDataset::CheckBrowseMode() {
  if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert) return;
  // A pending record is posted only if a value was set, and cancelled otherwise.
  if (modified_) {
    Post();
  } else {
    Cancel();
  }
}

TQhRecordEntry* TQhDataset::EntryToDelete() {
  if (!Active()) Raise("Cannot perform this operation on a closed dataset");
  if (view_.empty()) Raise("Cannot perform this operation on an empty dataset");
  if (ReadOnly) Raise("Read-only record cannot be deleted");
  // A cursor of -1 is taken as the first record.
  TQhRecordEntry* entry = view_[static_cast<std::size_t>(std::max(pos_, 0))];
  if (!entry->IsLive()) Raise("Error deleting record: Record has been deleted");
  return entry;
}

void TQhDataset::Delete() {
  if (!Active()) Raise("Cannot perform this operation on a closed dataset");
  // Delete during an insert only throws the new record away.
  if (state_ == TDataSetState::dsInsert) {
    Cancel();
    return;
  }
  if (state_ == TDataSetState::dsEdit) {
    // An edit in progress is dropped without posting, and the record itself is then deleted.
    edit_entry_ = nullptr;
      state_ = TDataSetState::dsBrowse;
  }
  TQhRecordEntry* entry = EntryToDelete();
  const bool view_held = ViewHoldsStore();
  pos_ = std::max(pos_, 0);
  DoBeforeScroll();
  // The store now holds an entry that is not live.
  store_->all_live = false;
  // An inserted record that was never committed is discarded and its bytes freed. Any other record
  // is marked deleted and keeps its data, so CancelChanges can bring it back.
  if (entry->Status == TQhRecordStatus::rsInserted) {
    entry->Status = TQhRecordStatus::rsDiscarded;
    entry->Data = RecordBytes();
    entry->OldData.reset();
  } else {
    entry->Status = TQhRecordStatus::rsDeleted;
  }
  view_.erase(view_.begin() + pos_);
  ++view_changes_;
  if (misplaced_ == entry) misplaced_ = nullptr;
  FollowRecordChange(view_held, nullptr);
  // The cursor keeps its index, which now holds the next record. Deleting the 3rd of 3 records
  // leaves pos_ at 1.
  if (pos_ >= static_cast<int>(view_.size())) pos_ = static_cast<int>(view_.size()) - 1;
  bof_ = eof_ = view_.empty();
  ChangeCounterUp();
  if (AfterDelete) AfterDelete(*this);
  DoAfterScroll();
  Notify(DataEvent::kDataSetChange);
}

std::string TQhDataset::PendingRecord() const { return EncodeRecord(store_->fields, edit_values_); }

// A null text clears its field, and texts beyond the field count are ignored. A failure cancels
// the new record and rethrows.
void TQhDataset::AppendRecord(const std::vector<std::optional<std::string>>& texts) {
  Append();
  try {
    for (std::size_t i = 0; i < texts.size() && i < fields_.size(); ++i) {
      if (texts[i]) {
        fields_[i]->SetAsString(*texts[i]);
      } else {
        fields_[i]->Clear();
      }
    }
    // Forced true so that even a record of all-empty values is posted.
    modified_ = true;
    Post();
  } catch (...) {
    Cancel();
    throw;
  }
}

int TQhDataset::AppendBatch(TQhRecordBatch batch) {
  // Bound controls hear of the records once, as of a copy from another table.
  DisableControls();
  struct Enable {
    TQhDataset& dataset;
    ~Enable() { dataset.EnableControls(); }
  } enable{*this};
  CheckBrowseMode();
  const FieldList& fields = store_->fields;
  // The batch must have as many fields as the store, each with the same type and size.
  const bool same_fields = std::equal(fields.begin(), fields.end(), batch.fields_.begin(), batch.fields_.end(),
                                      [](const TQhField& a, const TQhField& b) {
                                        return a.FieldType == b.FieldType && a.Size == b.Size;
                                      });
  if (!same_fields) Raise("The records to append were made for other fields");
  bool refused = false;  // a read-only field given a value raises its error as SetActiveBytes would
  for (std::size_t i = 0; i < fields_.size(); ++i) refused = refused || (batch.given_[i] && fields_[i]->ReadOnly);
  // The fast path adds records directly when no event, default value or read-only field could
  // react to each one.
  if (AppendsQuietly() && !refused) {
    // An empty batch adds nothing and returns 0.
    if (batch.Count() == 0) return 0;
    view_.reserve(view_.size() + static_cast<std::size_t>(batch.Count()));
    for (TQhRecordBatch::Chunk& chunk : batch.chunks_) AddRecords(std::move(chunk.records), chunk.sizes);
    ++view_changes_;
    pos_ = static_cast<int>(view_.size()) - 1;
    bof_ = eof_ = false;
    sorted_ = false;
    modified_ = false;
    Notify(DataEvent::kRecordChange);
    return batch.Count();
  }
  std::vector<std::string_view> values;
  for (const TQhRecordBatch::Chunk& chunk : batch.chunks_) {
    std::size_t start = 0;
    // The slow path appends and posts each record in turn, and empty values leave the new record's
    // defaults in place.
    for (std::size_t size : chunk.sizes) {
      SplitRecord(fields, std::string_view(chunk.records).substr(start, size), values);
      start += size;
      Append();
      try {
        for (std::size_t i = 0; i < values.size(); ++i)
          if (!values[i].empty()) SetActiveBytes(i, values[i]);
        Post();
      } catch (...) {
        Cancel();
        throw;
      }
    }
  }
  return batch.Count();
}

bool TQhDataset::AppendsQuietly() {
  // Needs the controls disabled, which AppendBatch has already done.
  return Active() && !ReadOnly && ControlsDisabled() && !BeforeScroll && !AfterScroll && !OnNewRecord && !AfterPost &&
         !OnNeedToSaveChange && !SetsDefaultValues();
}

void TQhDataset::AddRecords(std::string records, const std::vector<std::size_t>& sizes) {
  // The batch bytes are owned by store_->batches. Entries borrow slices of them, so the string
  // must stay there as long as those entries.
  const std::string_view bytes = *store_->batches.emplace_back(std::make_unique<std::string>(std::move(records)));
  // The entries come back as one consecutive run, walked with ++entry.
  TQhRecordEntry* entry = store_->MakeEntries(sizes.size());
  std::size_t start = 0;
  for (std::size_t size : sizes) {
    // The counter rises once per record, so 3 records raise it by 3.
    ChangeCounterUp();
    const bool view_held = ViewHoldsStore();
    entry->Data = RecordBytes::Borrowed(bytes.substr(start, size));
    entry->Status = TQhRecordStatus::rsInserted;
    view_.push_back(entry);
    FollowRecordChange(view_held, entry);
    start += size;
    ++entry;
  }
}

void TQhDataset::CancelChanges() {
  // Does nothing on a closed dataset or one without changes.
  if (!Active() || !HasChanges()) return;
  if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert) Cancel();
  store_->all_live = false;
  for (auto& entry : store_->entries) {
    switch (entry->Status) {
      case TQhRecordStatus::rsModified:
      case TQhRecordStatus::rsDeleted:
        // Modified and deleted records get their loaded bytes back, while inserted ones are
        // discarded.
        if (entry->OldData) entry->Data = std::move(*entry->OldData);
        entry->OldData.reset();
        entry->Status = TQhRecordStatus::rsUnmodified;
        break;
      case TQhRecordStatus::rsInserted:
        entry->Status = TQhRecordStatus::rsDiscarded;
        entry->Data = RecordBytes();
        entry->OldData.reset();
        break;
      default: break;
    }
  }
  // Bumps the store's change count, rebuilds the view from scratch and sets the change counter to
  // zero.
  ++store_->data_changes;
  RebuildView(true);
  ResetChangeCounter();
}

void TQhDataset::CommitChanges() {
  if (!Active() || !HasChanges()) return;
  // A pending edit is settled first so that it is committed too.
  CheckBrowseMode();
  CommitRecords();
  RebuildView(true);
  ResetChangeCounter();
}

void TQhDataset::CommitRecords() {
  for (auto& entry : store_->entries) {
    // Committed deletes become discarded and lose their bytes. Every other entry not already
    // discarded becomes unmodified, and OldData is dropped so that the next edit saves a new
    // baseline.
    if (entry->Status == TQhRecordStatus::rsDeleted) {
      entry->Status = TQhRecordStatus::rsDiscarded;
      entry->Data = RecordBytes();
    } else if (entry->Status != TQhRecordStatus::rsDiscarded) {
      entry->Status = TQhRecordStatus::rsUnmodified;
    }
    entry->OldData.reset();
  }
}

}  // namespace qht
