#pragma once
// A contact changed on the desk and on the server since the last sync, merged field by field.
#include <string>
#include <vector>

#include "carddav/contact_fields.h"

namespace qht {

struct FieldConflict {
  std::size_t field;       // index into kCardFields
  std::string desk_value;  // Windows-1250, as the desk had it
};

struct MergedFields {
  SyncedFields fields;
  std::vector<FieldConflict> conflicts;
};

// Each field takes the side that changed it since `base`; where both changed
// it to different texts, the server's text goes into the field and the
// desk's into a line of the remark ("Telefon (itt): …"), so that neither is lost.
MergedFields MergeFields(const SyncedFields& base, const SyncedFields& desk, const SyncedFields& server);

}  // namespace qht
