#pragma once
// How the engine orders two values of one field.
#include <string_view>

#include "tables/field_type.h"

namespace qht {

// Text order: an empty text first; then the common prefix decides (byte by
// byte, or by the user locale's collation ignoring case); then the shorter first.
int CompareText(std::string_view a, std::string_view b, bool case_insensitive);

// Order of two value bytes of `field` (negative, zero or positive).
int CompareValues(const TQhField& field, std::string_view a, std::string_view b, bool case_insensitive);

}  // namespace qht
