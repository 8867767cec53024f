/*
 * Keeps a detail's link to one master dataset and reports every change that could alter the
 * detail's key values through the one callback given at construction. SetMaster registers an
 * observer and a detail link on the new master. Unhook removes both before another master is set
 * and when the link is destroyed. The callback runs on a new master, new field names, the master
 * going away, or a master notice that passes OnMasterNotice. The field names are split again on
 * each call. Fields and KeyText dereference master_ without a check, so they need a master set.
 */
#include "tables/master_link.h"

#include <algorithm>

#include "tables/field_names.h"

namespace qht {

TQhMasterLink::TQhMasterLink(std::function<void()> on_master_change) : on_master_change_(std::move(on_master_change)) {}

TQhMasterLink::~TQhMasterLink() { Unhook(); }

void TQhMasterLink::Unhook() {
  // Without a master nothing is registered, so calling Unhook again, or after MasterDestroyed,
  // makes no calls.
  if (!master_) return;
  master_->RemoveObserver(observer_id_);
  master_->RemoveDetailLink(this);
  master_ = nullptr;
}

void TQhMasterLink::SetMaster(TQhDataset* master) {
  // Setting the same master again neither registers twice nor runs the callback.
  if (master == master_) return;
  Unhook();
  master_ = master;
  if (master_) {
    // The observer captures this, so it must be removed before the link dies; the destructor's
    // Unhook does that.
    observer_id_ = master_->AddObserver([this](DataEvent event, TField* field) { OnMasterNotice(event, field); });
    master_->AddDetailLink(this);
  }
  // This also runs when the master is cleared to null.
  on_master_change_();
}

void TQhMasterLink::SetFieldNames(const std::string& names) {
  if (names == field_names_) return;
  field_names_ = names;
  on_master_change_();
}

bool TQhMasterLink::Active() const { return master_ && master_->Active() && !SplitFieldNames(field_names_).empty(); }

std::vector<TField*> TQhMasterLink::Fields() const {
  std::vector<TField*> fields;
  for (std::string_view name : SplitFieldNames(field_names_)) fields.push_back(&master_->FieldByName(name));
  return fields;
}

std::string TQhMasterLink::KeyText() const {
  std::string text;
  for (const TField* field : Fields()) text += field->AsString() + '\t';
  return text;
}

void TQhMasterLink::MasterDestroyed() {
  // The master is going away, so its observer and link are not removed here. Clearing master_
  // makes a later Unhook skip them.
  master_ = nullptr;
  on_master_change_();
}

bool TQhMasterLink::IsMasterField(const TField* field) const {
  const auto names = SplitFieldNames(field_names_);
  return std::any_of(names.begin(), names.end(),
                     [&](std::string_view name) { return master_->FindField(name) == field; });
}

void TQhMasterLink::OnMasterNotice(DataEvent event, TField* field) {
  // While the master is in dsSetKey state, no notice reaches the callback.
  if (master_->State() == TDataSetState::dsSetKey) return;
  switch (event) {
    case DataEvent::kDataSetChange:
    case DataEvent::kRecordChange:
      break;
    case DataEvent::kFieldChange:
      // Compares pointers, so only a field that FindField returns for one of the named fields
      // counts.
      if (!IsMasterField(field)) return;
      break;
    case DataEvent::kStateChange:
      // A new master record is another record; edit and browse keep the same one.
      if (master_->State() != TDataSetState::dsInsert) return;
      break;
  }
  on_master_change_();
}

}  // namespace qht
