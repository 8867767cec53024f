// Feeds any bytes to the table loader. Whatever loads must open as a table,
// show every value as text, keep its order and search working, and save to an
// image that loads again strictly with the same records.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "tables/file_system.h"
#include "tables/qh_table.h"
#include "tables/table_image.h"

namespace qht {
namespace {

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "table image fuzzer: %s\n", what.c_str());
  std::abort();
}

class MemoryFile final : public WritableFile {
 public:
  explicit MemoryFile(std::string& contents) : contents_(contents) {}
  FsStatus Append(std::string_view data) override {
    contents_ += data;
    return FsStatus::Ok();
  }
  FsStatus WriteAt(std::uint64_t offset, std::string_view data) override {
    if (offset + data.size() > contents_.size()) contents_.resize(offset + data.size());
    std::memcpy(contents_.data() + offset, data.data(), data.size());
    return FsStatus::Ok();
  }
  FsStatus Sync() override { return FsStatus::Ok(); }
  FsStatus Close() override { return FsStatus::Ok(); }

 private:
  std::string& contents_;
};

// Saves land in memory: an input costs no disk I/O.
class MemoryFileSystem final : public FileSystem {
 public:
  bool FileExists(const std::string& path) override { return files_.count(path) > 0; }
  FsStatus ReadFile(const std::string& path, std::string* contents) override {
    const auto found = files_.find(path);
    if (found == files_.end()) return {"no file " + path};
    *contents = found->second;
    return FsStatus::Ok();
  }
  FsStatus NewWritableFile(const std::string& path, const std::string&, std::unique_ptr<WritableFile>* file) override {
    std::string& contents = files_[path];
    contents.clear();
    *file = std::make_unique<MemoryFile>(contents);
    return FsStatus::Ok();
  }
  FsStatus RenameFile(const std::string& from, const std::string& to) override {
    const auto found = files_.find(from);
    if (found == files_.end()) return {"no file " + from};
    std::string contents = std::move(found->second);
    files_.erase(found);
    files_[to] = std::move(contents);
    return FsStatus::Ok();
  }
  FsStatus RemoveFile(const std::string& path) override {
    files_.erase(path);
    return FsStatus::Ok();
  }
  const std::string& Contents(const std::string& path) const { return files_.at(path); }

 private:
  std::map<std::string, std::string> files_;
};

// Every value of every record as text, in view order.
std::size_t ReadEveryValue(TQhTable& table) {
  std::size_t shown = 0;
  for (table.First(); !table.Eof(); table.Next())
    for (int i = 0; i < table.FieldCount(); ++i) shown += table.Fields(i).AsString().size();
  return shown;
}

// Orders by the first field that can be ordered and finds the last record of the view again.
void OrderAndSearch(TQhTable& table) {
  for (int i = 0; i < table.FieldCount(); ++i) {
    TField& field = table.Fields(i);
    if (IsBlobType(field.EngineType())) continue;
    // A field list is split at ";", an empty name names nothing, and a name
    // that an earlier field also has names that field.
    const std::string& name = field.FieldName();
    if (name.empty() || name.find(';') != std::string::npos || table.FindField(name) != &field) return;
    try {
      table.SetSortOptions(vsoCaseInsensitive);
      table.SetIndexFieldNames(name);
    } catch (const EDatabaseError& e) {
      Fail(std::string("ordering by a plain field failed: ") + e.what());
    }
    if (table.IsEmpty() || !IsTextType(field.EngineType())) return;
    const std::string last = table.TextAt(table.RecordCount() - 1, field.Index());
    if (!last.empty() && !table.Locate(name, last, loCaseInsensitive | loPartialKey))
      Fail("a quick search for a value of the view found nothing");
    return;
  }
}

void ExerciseTable(std::string_view bytes, const LoadedImage& loaded) {
  std::istringstream stream{std::string(bytes)};
  TQhTable table;
  table.SetLoadMode(TQhLoadMode::lmStream);
  table.SetLoadStream(&stream);
  table.PartialOpen = true;
  try {
    table.Open();
  } catch (const EDatabaseError& e) {
    Fail(std::string("the table refused an image the loader took: ") + e.what());
  }
  if (static_cast<std::size_t>(table.RecordCount()) != loaded.records.size()) Fail("the table lost records");
  volatile std::size_t shown = ReadEveryValue(table);
  (void)shown;
  OrderAndSearch(table);

  MemoryFileSystem files;
  table.Files = &files;
  table.SaveToFile("saved.qh");
  const LoadOutcome again = LoadImage(files.Contents("saved.qh"), false);
  if (!again.image) Fail("the saved image does not load: " + again.message);
  if (again.image->records.size() != loaded.records.size()) Fail("the saved image has another record count");
  for (std::size_t i = 0; i < loaded.records.size(); ++i)
    if (again.image->records[i] != loaded.records[i]) Fail("record " + std::to_string(i + 1) + " changed on saving");
  if (again.image->notes != loaded.notes) Fail("the notes changed on saving");
}

}  // namespace
}  // namespace qht

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qht;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const LoadOutcome strict = LoadImage(bytes, false);
  const LoadOutcome partial = LoadImage(bytes, true);
  if (strict.image && (!partial.image || partial.image->records.size() != strict.image->records.size() ||
                       !partial.message.empty()))
    Fail("a partial load differs from a strict load that worked");
  if (!strict.image && partial.image && partial.message.empty()) Fail("a partial load hid why the strict load failed");
  if (partial.image) ExerciseTable(bytes, *partial.image);
  return 0;
}
