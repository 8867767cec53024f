#pragma once
// The watch a detail table keeps on its master: which master fields give the
// detail's range, and a call whenever the values it would take may have
// changed (another master record, a master field edited, the master opened
// or closed, the link itself changed).
#include <functional>
#include <string>
#include <vector>

#include "tables/qh_table.h"

namespace qht {

class TQhMasterLink {
 public:
  explicit TQhMasterLink(std::function<void()> on_master_change);
  ~TQhMasterLink();
  TQhMasterLink(const TQhMasterLink&) = delete;
  TQhMasterLink& operator=(const TQhMasterLink&) = delete;

  TQhDataset* Master() const { return master_; }
  void SetMaster(TQhDataset* master);
  const std::string& FieldNames() const { return field_names_; }
  void SetFieldNames(const std::string& names);

  // The master is open and at least one master field is named.
  bool Active() const;
  // The master fields, in the order named; raises for a name the master lacks.
  std::vector<TField*> Fields() const;
  // Each master field's current value as text, followed by a tab.
  std::string KeyText() const;

  // Called by a master that is going away.
  void MasterDestroyed();

 private:
  void OnMasterNotice(DataEvent event, TField* field);
  bool IsMasterField(const TField* field) const;
  void Unhook();

  std::function<void()> on_master_change_;
  TQhDataset* master_ = nullptr;
  int observer_id_ = 0;
  std::string field_names_;
};

}  // namespace qht
