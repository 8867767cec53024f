#pragma once
// Where the Excel export of a database goes: beside the database, under its
// name cut at the first dot, with ".xls".
#include <string>
#include <string_view>

namespace qht {

// Dots in the folders do not count (hidden folders and versioned folders are
// common here), nor a dot that begins the name of a hidden file.
std::string ExcelFileName(std::string_view database_path);

}  // namespace qht
