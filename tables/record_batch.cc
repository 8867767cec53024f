#include "tables/record_batch.h"

#include "tables/qh_table.h"

namespace qht {
namespace {

// A chunk takes records until it holds this many bytes; the room beyond is for the last one.
constexpr std::size_t kChunkBytes = std::size_t{1} << 20;

}  // namespace

TQhRecordBatch::TQhRecordBatch(const TQhDataset& table)
    : fields_(table.Descriptors()),
      given_(fields_.size()),
      stored_(fields_.size()),
      converted_(fields_.size()) {}

void TQhRecordBatch::Add(const std::vector<std::string_view>& values) {
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    const TQhField& field = fields_[i];
    const std::string_view value = i < values.size() ? values[i] : std::string_view();
    std::string_view& slot = stored_[i];
    if (value.empty() || field.FieldType == TQhFieldType::AutoInc) {
      slot = {};
      continue;
    }
    given_[i] = true;
    if (IsTextType(field.FieldType)) {
      slot = ShownValue(field, value);
    } else if (IsBlobType(field.FieldType)) {
      slot = value;
    } else {
      converted_[i] = CanonicalValue(field, std::string(value));
      slot = converted_[i];
    }
  }
  Chunk& chunk = ChunkWithRoom();
  const std::size_t start = chunk.records.size();
  AppendEncodedRecord(fields_, stored_, &chunk.records);
  chunk.sizes.push_back(chunk.records.size() - start);
  ++count_;
}

TQhRecordBatch::Chunk& TQhRecordBatch::ChunkWithRoom() {
  if (chunks_.empty() || chunks_.back().records.size() >= kChunkBytes) {
    chunks_.emplace_back().records.reserve(kChunkBytes + kChunkBytes / 8);
  }
  return chunks_.back();
}

}  // namespace qht
