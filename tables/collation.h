#pragma once
// The case-insensitive order of texts: the user locale's collation, ignoring
// case but not accents. A C or POSIX locale names no language; there the
// Hungarian collation serves, since the program's texts are Hungarian.
#include <string>
#include <string_view>

namespace qht {

// The locale whose collation orders texts, for ICU's default locale `icu_default`.
std::string CollationLocaleFor(std::string_view icu_default);

// Appends the sort key of the Windows-1250 `text`: keys compared byte by byte
// order their texts by the collation, and texts the collation finds equal by
// their length, the shorter first. An empty text comes first.
void AppendCollationKey(std::string_view text, std::string* keys);

}  // namespace qht
