#pragma once
// A table file that could be read only in part. Before a table loaded from it
// first writes over it, the file's original bytes are copied beside it under
// a new name, so that the records after the damage survive the save.
#include <string>

#include "tables/file_system.h"

namespace qht {

struct TQhDamage {
  std::string file;            // the file as the table names it; empty for a stream
  int records_read = 0;        // the records before the damage, which the table holds
  std::string message;         // the reader's own message, such as "Unexpected end of buffer"
  std::string original_copy;   // where the original bytes are kept, or will be before the first write
  bool original_kept = false;  // whether that copy has been made

  // The same damage found again by a reload of the same file.
  bool SameAs(const TQhDamage& other) const {
    return file == other.file && records_read == other.records_read && message == other.message;
  }
};

// Where the original bytes of the damaged `file` go: "<file>.serult" (Hungarian
// "damaged", without accents so that any file system and message can hold it),
// else "<file>.serult.2", "<file>.serult.3" …, the first name not taken.
std::string FreeOriginalCopyName(FileSystem& fs, const std::string& file);

// Copies the damaged file to the first free name; an earlier copy is never replaced.
FsStatus KeepOriginal(FileSystem& fs, TQhDamage& damage);

}  // namespace qht
