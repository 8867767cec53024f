// Feeds any bytes to the table loader. Whatever loads must open as a table,
// show every value as text, keep its order and search working, and save to an
// image that loads again strictly with the same records. The same bytes are
// also read as a file arriving in pieces, which may break off: the outcome is
// then the read failure or the same as from memory, never anything else.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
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

// How a file arrives: in pieces of a size, and perhaps breaking off at a
// place with an error or as a file that became shorter.
struct Delivery {
  std::size_t piece = 1;
  std::size_t stop = static_cast<std::size_t>(-1);  // beyond the end: the whole file arrives
  bool shrinks = false;
};

// Made from the input, so that every input is read in its own pieces.
Delivery DeliveryFor(std::string_view bytes) {
  const std::size_t hash = std::hash<std::string_view>{}(bytes);
  return {1 + hash % 61, hash / 61 % (bytes.size() + bytes.size() / 4 + 1), (hash >> 40) % 2 == 1};
}

constexpr const char* kReadError = "injected read error";

class PieceFile final : public SequentialFile {
 public:
  PieceFile(std::string contents, Delivery delivery) : contents_(std::move(contents)), delivery_(delivery) {}
  FsStatus Read(char* dst, std::size_t n, std::size_t* got) override {
    *got = 0;
    if (failed_) Fail("the reader asked again after a failed read");
    if (pos_ >= delivery_.stop && !delivery_.shrinks) {
      failed_ = true;
      return FsStatus::Failure("Cannot read file", "image.qh", kReadError);
    }
    const std::size_t end = std::min({pos_ + std::min(n, delivery_.piece), delivery_.stop, contents_.size()});
    std::memcpy(dst, contents_.data() + pos_, end - pos_);
    *got = end - pos_;
    pos_ = end;
    return FsStatus::Ok();
  }

 private:
  std::string contents_;
  Delivery delivery_;
  std::size_t pos_ = 0;
  bool failed_ = false;
};

// Saves land in memory: an input costs no disk I/O.
class MemoryFileSystem final : public FileSystem {
 public:
  Delivery delivery;
  bool FileExists(const std::string& path) override { return files_.count(path) > 0; }
  FsStatus ReadFile(const std::string& path, std::string* contents) override {
    const auto found = files_.find(path);
    if (found == files_.end()) return {"no file " + path};
    *contents = found->second;
    return FsStatus::Ok();
  }
  FsStatus OpenSequential(const std::string& path, std::uint64_t* size, std::unique_ptr<SequentialFile>* file) override {
    std::string contents;
    FsStatus status = ReadFile(path, &contents);
    if (!status.ok()) return status;
    *size = contents.size();
    *file = std::make_unique<PieceFile>(std::move(contents), delivery);
    return status;
  }
  std::string ResolveLinks(const std::string& path) override { return path; }
  FsStatus CheckWritable(const std::string&) override { return FsStatus::Ok(); }
  bool SameFile(const std::string& a, const std::string& b) override { return a == b && FileExists(a); }
  FsStatus NewExclusiveFile(const std::string& path, const std::string&, std::unique_ptr<WritableFile>* file) override {
    if (FileExists(path)) {
      FsStatus status = FsStatus::Failure("Cannot create file", path, "File exists");
      status.exists = true;
      return status;
    }
    *file = std::make_unique<MemoryFile>(files_[path]);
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
  FsStatus SyncFolder(const std::string&) override { return FsStatus::Ok(); }
  void Put(const std::string& path, std::string_view contents) { files_[path] = contents; }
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

// The loader fed in pieces into a buffer whose bytes not yet arrived differ
// from the file's: an outcome other than from memory means it used one.
void LoadArrivingInPieces(std::string_view bytes, const LoadOutcome& from_memory, bool partial_open) {
  const Delivery delivery = DeliveryFor(bytes);
  std::string buffer(bytes);
  for (char& c : buffer) c = static_cast<char>(~c);
  std::size_t arrived = 0;
  const ArrivalFn arrive = [&](std::size_t end) {
    const std::size_t until = std::min({end, delivery.stop, bytes.size()});
    for (; arrived < until; arrived = std::min(arrived + delivery.piece, until))
      std::memcpy(buffer.data() + arrived, bytes.data() + arrived, std::min(delivery.piece, until - arrived));
    return arrived;
  };
  const LoadOutcome outcome = LoadImage(buffer, partial_open, {}, arrive);
  if (!outcome.image && outcome.message == kImageNotArrived && from_memory.message != kImageNotArrived) {
    if (delivery.stop >= bytes.size()) Fail("the whole image arrived, yet the loader says it did not");
    return;
  }
  if (outcome.message != from_memory.message || outcome.image.has_value() != from_memory.image.has_value())
    Fail("an image read in pieces loads otherwise than from memory: " + outcome.message);
  if (outcome.image && outcome.image->records != from_memory.image->records)
    Fail("an image read in pieces has other records than from memory");
}

// The table opening the bytes as a file read in pieces.
void OpenFromFile(std::string_view bytes, const LoadOutcome& from_memory) {
  MemoryFileSystem files;
  files.delivery = DeliveryFor(bytes);
  files.Put("image.qh", bytes);
  TQhTable table;
  table.Files = &files;
  table.PartialOpen = true;
  table.SetTableName("image.qh");
  try {
    table.Open();
  } catch (const EDatabaseError& e) {
    const std::string read_failure =
        std::string("Error opening table: Cannot read file image.qh: ") +
        (files.delivery.shrinks ? "it became shorter while it was read" : kReadError);
    if (e.Message() == read_failure && files.delivery.stop < bytes.size()) return;
    if (from_memory.image || e.Message() != "Error opening table: " + from_memory.message)
      Fail("a file read in pieces failed otherwise than from memory: " + e.Message());
    return;
  }
  if (!from_memory.image) Fail("a file read in pieces opened where memory did not");
  if (static_cast<std::size_t>(table.RecordCount()) != from_memory.image->records.size())
    Fail("a file read in pieces has another record count");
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
  LoadArrivingInPieces(bytes, partial, true);
  OpenFromFile(bytes, partial);
  if (partial.image) ExerciseTable(bytes, *partial.image);
  return 0;
}
