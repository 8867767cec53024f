#pragma once
// Records made away from a table and then appended to it at once. Made one
// after another, they cost one buffer for all instead of an edit, a post and
// an allocation each; a table that tells anyone of each record still gets
// them one by one (TQhDataset::AppendBatch).
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tables/record_codec.h"

namespace qht {

class TQhDataset;

class TQhRecordBatch {
 public:
  // For records of the open `table`, as its fields are now.
  explicit TQhRecordBatch(const TQhDataset& table);

  // One more record. `values` holds a value for every field of the table, as
  // SetActiveBytes takes it: a text's bytes (cut at a zero byte and to the
  // field's size here), a blob's bytes, or another field's value bytes; empty
  // for none. A field that numbers its records itself keeps its own value.
  void Add(const std::vector<std::string_view>& values);

  int Count() const { return count_; }

 private:
  friend class TQhDataset;

  // Records encoded one after another in a buffer made big enough ahead, so
  // that many records are never copied to a bigger one.
  struct Chunk {
    std::string records;
    std::vector<std::size_t> sizes;  // of each record
  };
  Chunk& ChunkWithRoom();

  FieldList fields_;  // the table's when the batch was begun
  std::vector<Chunk> chunks_;
  int count_ = 0;
  std::vector<bool> given_;         // per field: whether any record gives it a value
  std::vector<std::string_view> stored_;
  std::vector<std::string> converted_;  // per field: the last value made canonical
};

}  // namespace qht
