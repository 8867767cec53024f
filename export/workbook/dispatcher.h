#pragma once
// The queue of a worksheet's records, kept as the bytes they are written as,
// and the file they go to.
#include <string>

#include "export/workbook/records.h"
#include "tables/file_system.h"

namespace qht {

class TDispatcher {
 public:
  TDispatcher() : writer_(queued_) {}
  TDispatcher(const TDispatcher&) = delete;
  TDispatcher& operator=(const TDispatcher&) = delete;

  // Frames `record` with its identifier and body length behind the records queued before.
  void Queue(const TData& record);
  void Clear() { queued_.clear(); }

  // Writes the queued records and the end record as the whole content of
  // `path`; the queue stays as it is.
  FsStatus WriteToFile(FileSystem& files, const std::string& path) const;

 private:
  std::string queued_;
  TMyWriter writer_;
};

}  // namespace qht
