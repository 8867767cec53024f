#pragma once
// Records made away from a table and then appended to it at once. Made one
// after another, they cost one buffer for all instead of an edit, a post and
// an allocation each; a table that tells anyone of each record still gets
// them one by one (TQhDataset::AppendBatch).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tables/record_codec.h"
#include "tables/record_copy.h"

namespace qht {

class TQhDataset;

class TQhRecordBatch {
 public:
  // For records of the open `table`, as its fields are now.
  explicit TQhRecordBatch(const TQhDataset& table);

  // One more record. `values` holds a value for every field of the table as
  // the table stores it (see record_codec.h): a text without a zero byte (cut
  // here to its field's size), a blob's bytes, a fixed-size value's bytes at
  // its field's width (made so here otherwise); empty for none. A field that
  // numbers its records itself keeps its own value.
  void Add(const std::vector<std::string_view>& values);
  // One more record, made by `copy` (for records of this batch's fields) from
  // `source_record` and `given` as RecordCopy::Append makes it; false, with
  // nothing added, where it makes none.
  bool AddCopied(const RecordCopy& copy, std::string_view source_record, const std::vector<std::string_view>& given);

  int Count() const { return count_; }

 private:
  friend class TQhDataset;

  // Records encoded one after another in a buffer made big enough ahead, so
  // that many records are never copied to a bigger one.
  struct Chunk {
    std::string records;
    std::vector<std::size_t> sizes;  // of each record
    std::size_t limit = 0;  // of bytes, past which the next record goes into a new chunk
  };
  Chunk& ChunkWithRoom();
  // Appends one record, which `encode` appends to the chunk's records
  // unless it returns false.
  template <typename Encode>
  bool AddEncoded(Encode encode);

  // What a field takes, and its size: a text's longest, a fixed value's width.
  enum class Kind : std::uint8_t { kOwnValue, kText, kBlob, kFixed };
  struct FieldKind {
    Kind kind;
    std::size_t size;
  };

  FieldList fields_;  // the table's when the batch was begun
  std::vector<FieldKind> kinds_;
  std::vector<Chunk> chunks_;
  std::size_t bytes_in_full_chunks_ = 0;
  int count_ = 0;
  std::vector<char> given_;  // per field: whether any record gives it a value
  std::vector<std::string_view> stored_;
  std::vector<std::string> converted_;  // per field: the last value made canonical
};

}  // namespace qht
