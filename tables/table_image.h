#pragma once
// The whole-file image of a table: header, field description section, notes
// block and records.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tables/field_type.h"
#include "tables/file_system.h"
#include "tables/record_codec.h"
#include "tables/record_entry.h"

namespace qht {

using ProgressFn = std::function<void(int percent)>;

// Calls `report` each time the rounded percentage changes.
class ProgressReporter {
 public:
  explicit ProgressReporter(const ProgressFn& report) : report_(report) {}
  void Update(long long done, long long total);

 private:
  const ProgressFn& report_;
  int last_ = -1;
};

// The records read, each a view into the image or into `normalised`. Kept as
// the store's entries, made where each record is read, so that the store takes
// them over without a second list and a second pass over the entries.
class LoadedRecords {
 public:
  struct Iterator {
    const TQhRecordEntry* at;
    std::string_view operator*() const { return at->Data.view(); }
    Iterator& operator++() {
      ++at;
      return *this;
    }
    bool operator==(const Iterator&) const = default;
  };

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  std::string_view operator[](std::size_t i) const { return entries_[i].Data.view(); }
  std::string_view back() const { return entries_.back().Data.view(); }
  Iterator begin() const { return {entries_.data()}; }
  Iterator end() const { return {entries_.data() + entries_.size()}; }
  bool operator==(const LoadedRecords& other) const;

  void reserve(std::size_t count) { entries_.reserve(count); }
  void push_back(std::string_view record) { entries_.emplace_back(record); }
  std::vector<TQhRecordEntry> TakeEntries() && { return std::move(entries_); }

 private:
  std::vector<TQhRecordEntry> entries_;
};

struct LoadedImage {
  FieldList fields;
  std::string field_section;  // the D bytes, written back unchanged
  std::string notes;
  LoadedRecords records;
  std::vector<std::unique_ptr<std::string>> normalised;
  std::string warning;  // a record-level message of a partial load
};

struct LoadOutcome {
  std::optional<LoadedImage> image;  // empty when the load failed
  std::string message;               // the failure, or the warning of a partial load
};

// Fills the image buffer front to back as the reader asks: makes sure that at
// least the first `end` bytes are there and returns how many are. Fewer than
// `end` means that the rest never comes (the file could not be read), and the
// load fails with kImageNotArrived.
using ArrivalFn = std::function<std::size_t(std::size_t end)>;
inline constexpr std::string_view kImageNotArrived = "The file could not be read to its end";

// Reads an image. Record views point into `bytes`, which must outlive them.
// With `arrive`, `bytes` is the buffer of the whole file still being filled:
// each record is parsed soon after it arrives, while it is in the cache, and
// no byte is looked at before it has arrived.
LoadOutcome LoadImage(std::string_view bytes, bool partial_open, const ProgressFn& progress = {},
                      const ArrivalFn& arrive = {});

struct FieldDefinition {
  std::string name;
  TFieldType type = TFieldType::ftUnknown;
  int size = 0;
};

// The image of a table with the given fields and no records; nothing (and the
// caller raises "Error creating table (no field descriptions)") without fields.
std::optional<std::string> NewTableImage(const std::vector<FieldDefinition>& definitions);

// The bytes of the image up to `first_record`, the first record written after them.
std::string ImageHead(std::string_view field_section, std::uint32_t field_count, std::string_view notes,
                      std::string_view first_record = {});

// Writes the record count and total length into a finished image head.
void FinishImageHead(char* image, std::uint32_t record_count, std::uint32_t total_length);

// Whether the file at `path` begins as a table: a header and a field section
// that read, whatever follows (a damaged table is still a table). Reads no
// more than the header and the section it declares; a file that cannot be
// read is no table.
bool IsTableFile(FileSystem& fs, const std::string& path);

}  // namespace qht
