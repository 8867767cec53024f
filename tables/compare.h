#pragma once
// How the engine orders two values of one field, byte by byte for texts; the
// case-insensitive order of texts is in collation.h.
#include <string_view>

#include "tables/field_type.h"

namespace qht {

// Text order: an empty text first; then the common prefix decides byte by
// byte; then the shorter first.
int CompareText(std::string_view a, std::string_view b);

// Order of two value bytes of `field` (negative, zero or positive), texts as a
// field read shows them. Every order here is a strict weak ordering, as a sort needs.
int CompareValues(const TQhField& field, std::string_view a, std::string_view b);

// The same for values already cut as shown (ShownValue), as a sort prepares them.
int CompareShownValues(const TQhField& field, std::string_view a, std::string_view b);

}  // namespace qht
