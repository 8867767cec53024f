#pragma once
// The queue of a worksheet's records, kept as the bytes they are written as,
// and the file they go to.
#include <memory>
#include <string>
#include <vector>

#include "export/workbook/records.h"
#include "tables/file_system.h"

namespace qht {

class TDispatcher {
 public:
  TDispatcher() { Clear(); }

  // Frames `record` with its identifier and body length behind the records queued before.
  void Queue(const TData& record);
  void Clear();

  // Writes the queued records and the end record as the whole content of
  // `path`; the queue stays as it is.
  FsStatus WriteToFile(FileSystem& files, const std::string& path) const;

 private:
  void StartBlock();

  // Blocks of whole records, filled one after another: a large worksheet is
  // never copied to grow.
  struct Block {
    std::unique_ptr<char[]> bytes;
    std::size_t used = 0;
  };
  std::vector<Block> blocks_;
};

}  // namespace qht
