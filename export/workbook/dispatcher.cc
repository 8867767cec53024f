#include "export/workbook/dispatcher.h"

namespace qht {
namespace {

void Frame(TMyWriter& writer, const TData& record) {
  writer.WriteWord(record.Identifier());
  const std::size_t length_at = writer.Position();
  writer.WriteWord(0);
  record.WriteData(writer);
  writer.OverwriteWord(length_at, static_cast<std::uint16_t>(writer.Position() - length_at - 2));
}

}  // namespace

void TDispatcher::Queue(const TData& record) { Frame(writer_, record); }

FsStatus TDispatcher::WriteToFile(FileSystem& files, const std::string& path) const {
  std::string end;
  TMyWriter end_writer(end);
  Frame(end_writer, TEOF());
  AtomicFileWriter file(files, path);
  FsStatus status = file.Open();
  if (status.ok()) status = file.Append(queued_);
  if (status.ok()) status = file.Append(end);
  if (status.ok()) status = file.Commit();
  return status;
}

}  // namespace qht
