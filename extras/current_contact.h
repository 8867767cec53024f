#pragma once
#include "tables/qh_table.h"

namespace qht {

// The `Azon` of the contact the register shows; 0 when it shows none.
inline int CurrentContactAzon(TQhTable& contacts) {
  return contacts.Active() && !contacts.IsEmpty() ? contacts.FieldByName("Azon").AsInteger() : 0;
}

}  // namespace qht
