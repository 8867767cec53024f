#include "export/workbook/dispatcher.h"

namespace qht {
namespace {

constexpr std::size_t kBlockSize = 1 << 20;
// Header, cell place and attributes, length byte and the longest text.
constexpr std::size_t kLongestRecord = 4 + 7 + 1 + TStrCell::kMaxLength;

void Frame(TMyWriter& writer, const TData& record) {
  writer.WriteWord(record.Identifier());
  const std::size_t length_at = writer.Position();
  writer.WriteWord(0);
  record.WriteData(writer);
  writer.OverwriteWord(length_at, static_cast<std::uint16_t>(writer.Position() - length_at - 2));
}

}  // namespace

// A block takes records while less than kBlockSize of it is used, so the last one always has room.
void TDispatcher::StartBlock() {
  blocks_.push_back({std::make_unique_for_overwrite<char[]>(kBlockSize + kLongestRecord)});
}

void TDispatcher::Clear() {
  blocks_.clear();
  StartBlock();
}

void TDispatcher::Queue(const TData& record) {
  if (blocks_.back().used >= kBlockSize) StartBlock();
  Block& block = blocks_.back();
  TMyWriter writer(block.bytes.get(), block.used);
  Frame(writer, record);
}

FsStatus TDispatcher::WriteToFile(FileSystem& files, const std::string& path) const {
  char end[4];
  std::size_t end_size = 0;
  TMyWriter end_writer(end, end_size);
  Frame(end_writer, TEOF());
  AtomicFileWriter file(files, path);
  FsStatus status = file.Open();
  for (const Block& block : blocks_)
    if (status.ok()) status = file.Append({block.bytes.get(), block.used});
  if (status.ok()) status = file.Append({end, end_size});
  if (status.ok()) status = file.Commit();
  return status;
}

}  // namespace qht
