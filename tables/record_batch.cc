#include "tables/record_batch.h"

#include <algorithm>

#include "tables/large_pages.h"
#include "tables/qh_table.h"

namespace qht {
namespace {

// A chunk takes records until it holds its limit of bytes; the room beyond is
// for the last one. The first holds a megabyte, each next one as much as all
// before it, up to a largest: a batch of many megabytes then lies in a few
// chunks, each big enough for the system's large pages.
constexpr std::size_t kFirstChunkBytes = std::size_t{1} << 20;
constexpr std::size_t kLargestChunkBytes = std::size_t{16} << 20;

}  // namespace

TQhRecordBatch::TQhRecordBatch(const TQhDataset& table)
    : fields_(table.Descriptors()), given_(fields_.size()), stored_(fields_.size()), converted_(fields_.size()) {
  for (const TQhField& field : fields_) {
    if (field.FieldType == TQhFieldType::AutoInc)
      kinds_.push_back({Kind::kOwnValue, 0});
    else if (IsTextType(field.FieldType))
      kinds_.push_back({Kind::kText, static_cast<std::size_t>(std::max<int>(field.Size, 0))});
    else if (IsBlobType(field.FieldType))
      kinds_.push_back({Kind::kBlob, 0});
    else
      kinds_.push_back({Kind::kFixed, field.BufferSize});
  }
}

template <typename Encode>
bool TQhRecordBatch::AddEncoded(Encode encode) {
  Chunk& chunk = ChunkWithRoom();
  const std::size_t start = chunk.records.size();
  if (!encode(&chunk.records)) return false;
  chunk.sizes.push_back(chunk.records.size() - start);
  ++count_;
  return true;
}

void TQhRecordBatch::Add(const std::vector<std::string_view>& values) {
  const std::size_t given = std::min(values.size(), fields_.size());
  std::fill(stored_.begin() + static_cast<std::ptrdiff_t>(given), stored_.end(), std::string_view());
  // Through local pointers: the flags written as chars could alias the vectors' own.
  const std::string_view* value_of = values.data();
  const FieldKind* kind_of = kinds_.data();
  std::string_view* stored = stored_.data();
  char* given_of = given_.data();
  for (std::size_t i = 0; i < given; ++i) {
    const std::string_view value = value_of[i];
    const auto [kind, size] = kind_of[i];
    std::string_view& slot = stored[i];
    slot = {};
    if (value.empty() || kind == Kind::kOwnValue) continue;
    given_of[i] = true;
    if (kind == Kind::kText) {
      slot = value.substr(0, size);
    } else if (kind == Kind::kBlob || IsCanonicalFixedValue(fields_[i], value)) {
      slot = value;
    } else {
      converted_[i] = CanonicalValue(fields_[i], std::string(value));
      slot = converted_[i];
    }
  }
  AddEncoded([this](std::string* records) {
    AppendEncodedRecord(fields_, stored_, records);
    return true;
  });
}

bool TQhRecordBatch::AddCopied(const RecordCopy& copy, std::string_view source_record,
                               const std::vector<std::string_view>& given) {
  return AddEncoded(
      [&](std::string* records) { return copy.Append(source_record, given, records, given_.data()); });
}

TQhRecordBatch::Chunk& TQhRecordBatch::ChunkWithRoom() {
  if (chunks_.empty() || chunks_.back().records.size() >= chunks_.back().limit) {
    if (!chunks_.empty()) bytes_in_full_chunks_ += chunks_.back().records.size();
    const std::size_t limit = std::clamp(bytes_in_full_chunks_, kFirstChunkBytes, kLargestChunkBytes);
    Chunk& chunk = chunks_.emplace_back();
    chunk.limit = limit;
    chunk.records.reserve(limit + limit / 8);
    AdviseLargePages(chunk.records.data(), chunk.records.capacity());
  }
  return chunks_.back();
}

}  // namespace qht
