#pragma once
// The exchange between a database set on disk and an address book file, as
// the command line runs it: no questions, the summary as lines of text.
#include <string>
#include <vector>

#include "exchange/address_book_file.h"

namespace qht {

// Adds the contacts of `file` (a vCard file, or with kCsv a CSV file) to the
// database `database` and its photo table when it has one; the lines of the
// import's summary. Raises the engine's error when the database cannot be
// opened, and std::runtime_error when the file cannot be read, is not of the
// format or a file cannot be written (the database then stays as it was).
std::vector<std::string> ImportIntoDatabase(const std::string& database, const std::string& file,
                                            AddressBookFormat format);

// Writes the contacts of `database` in the order of their names into `file`,
// replacing it; the photos go into a vCard file. The lines tell of pictures that could not be read.
// Raises std::runtime_error, writing nothing, when `file` is a table file.
std::vector<std::string> ExportDatabase(const std::string& database, const std::string& file,
                                        AddressBookFormat format);

}  // namespace qht
