#pragma once
// No output of the program or its tools (workbook, address book, labels) is
// written over a table file: a save of the database would never bring its
// contacts back, and the next start would find the file damaged.
#include <string>
#include <vector>

#include "tables/file_system.h"

namespace qht {

// The files of the database set at `database_path`: the contacts file and its three side files.
std::vector<std::string> DatabaseSetFiles(const std::string& database_path);

// Whether writing `out` would land on a table: on one of `tables` (the open
// set's files, existing or not) through any name or link, or on an existing
// file that reads as a table of any set.
bool LandsOnTable(FileSystem& fs, const std::string& out, const std::vector<std::string>& tables);

// What the window says of such an output (UTF-8, as paths are).
std::string OutputOverTableText(const std::string& out);

}  // namespace qht
