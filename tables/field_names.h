#pragma once
// Lists of field names as the program writes them, and names as a file stores them.
#include <string>
#include <string_view>
#include <vector>

namespace qht {

// The names of a ";"-separated list, trimmed of spaces, empty ones left out.
std::vector<std::string_view> SplitFieldNames(std::string_view names);

// Whether two field names are one, compared without regard to case.
bool SameFieldName(std::string_view a, std::string_view b);

// A field name as a table file stores it: every space turned into "_".
std::string StoredFieldName(std::string_view name);

}  // namespace qht
