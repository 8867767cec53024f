/*
 * Three-way merge of the synced contact fields: each field keeps the desk's text where only the
 * desk changed it, otherwise the server's, and each real clash is recorded and appended to the
 * remark field as a labelled line.
 */
#include "carddav/field_merge.h"

#include "tables/cp1250.h"

namespace qht {

MergedFields MergeFields(const SyncedFields& base, const SyncedFields& desk, const SyncedFields& server) {
  MergedFields merged;
  for (std::size_t i = 0; i < kSyncedFieldCount; ++i) {
    const bool desk_changed = desk[i] != base[i];
    merged.fields[i] = desk_changed ? desk[i] : server[i];
    if (desk_changed && server[i] != base[i] && server[i] != desk[i]) {
      merged.fields[i] = server[i];
      // An emptied desk field is not recorded as a conflict, so clearing a value on the desk
      // simply gives way to the server's new text.
      if (!desk[i].empty()) merged.conflicts.push_back({i, desk[i]});
    }
  }
  std::string& remark = merged.fields[kRemarkField];
  for (const FieldConflict& conflict : merged.conflicts) {
    if (!remark.empty()) remark += "\r\n";
    remark += Utf8ToCp1250(kCardFields[conflict.field].label).value_or("") + " (itt): " + conflict.desk_value;
  }
  return merged;
}

}  // namespace qht
