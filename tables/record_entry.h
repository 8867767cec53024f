#pragma once
// The in-memory store of a table: field descriptors, the notes text and every
// record entry with its change status.
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tables/damaged_file.h"
#include "tables/large_pages.h"
#include "tables/record_codec.h"

namespace qht {

// An encoded record: a view into the loaded file image, or an owned copy.
class RecordBytes {
 public:
  RecordBytes() = default;
  static RecordBytes Borrowed(std::string_view bytes) {
    RecordBytes r;
    r.view_ = bytes;
    return r;
  }
  static RecordBytes Owned(std::string bytes) {
    RecordBytes r;
    r.owned_ = std::make_unique<std::string>(std::move(bytes));
    r.view_ = *r.owned_;
    return r;
  }
  // The loaded image never changes while a store uses it, so a borrowed
  // record stays borrowed; an owned one is copied deeply.
  RecordBytes Copy() const { return owned_ ? Owned(*owned_) : Borrowed(view_); }
  std::string_view view() const { return view_; }

 private:
  std::string_view view_;
  std::unique_ptr<std::string> owned_;
};

enum class TQhRecordStatus : std::uint8_t { rsUnmodified, rsModified, rsInserted, rsDeleted, rsDiscarded };

struct TQhRecordEntry {
  TQhRecordEntry() = default;
  explicit TQhRecordEntry(std::string_view borrowed) : Data(RecordBytes::Borrowed(borrowed)) {}

  RecordBytes Data;
  std::unique_ptr<RecordBytes> OldData;  // few records are ever edited: kept small for the rest
  TQhRecordStatus Status = TQhRecordStatus::rsUnmodified;

  bool IsLive() const { return Status != TQhRecordStatus::rsDeleted && Status != TQhRecordStatus::rsDiscarded; }
};

// A number no other store of the process has: the store's records are told by it and data_changes.
inline std::uint64_t NewStoreSerial() {
  static std::atomic<std::uint64_t> made{0};
  return ++made;
}

class TQhCursor {
 public:
  FieldList fields;
  std::string field_section;
  std::string notes;
  std::vector<TQhRecordEntry*> entries;  // store order
  std::uint64_t data_changes = 0;  // goes up whenever records are added, removed or change their values
  // No entry has been deleted or discarded since the records were loaded, so
  // that a view of them all is a copy of the entries, read without their status.
  bool all_live = false;
  std::uint64_t serial = NewStoreSerial();
  // The loaded file; borrowed records point into it. Not a std::string: a file
  // read in pieces need not be zero-filled first.
  std::unique_ptr<char[]> image;
  std::size_t image_size = 0;
  std::string_view Image() const { return {image.get(), image_size}; }
  void MakeImage(std::size_t size) {
    image.reset(new char[size]);
    image_size = size;
    // Filled page by page, a file of a million contacts made the system stop
    // at each of 50 000 fresh small pages, which cost its open more than the
    // read and the records together.
    AdviseLargePages(image.get(), size);
  }
  std::vector<std::unique_ptr<std::string>> normalised;
  // The bytes of records added together, one buffer per batch, borrowed by their entries.
  std::vector<std::unique_ptr<std::string>> batches;
  std::optional<TQhDamage> damage;  // the loaded file was read only in part

  // The loaded records' entries are made in one block, and so are those of a
  // batch; records added one by one take theirs from blocks made ahead.
  TQhRecordEntry* MakeEntries(std::size_t count) {
    return Append(count == 1 ? SpareEntry() : NewBlock(std::vector<TQhRecordEntry>(count)), count);
  }
  // The entries the loader made as it read the records, taken over as they are.
  void TakeEntries(std::vector<TQhRecordEntry> block) {
    const std::size_t count = block.size();
    Append(NewBlock(std::move(block)), count);
  }
  void Clear() {
    entries.clear();
    blocks_.clear();
    spare_ = nullptr;
    spares_left_ = 0;
    normalised.clear();
    batches.clear();
    image.reset();
    image_size = 0;
  }

  std::string_view Value(const TQhRecordEntry& entry, std::size_t field) const {
    return FieldValue(fields, entry.Data.view(), field);
  }

 private:
  static constexpr std::size_t kSpareEntries = 64;

  TQhRecordEntry* NewBlock(std::vector<TQhRecordEntry> block) { return blocks_.emplace_back(std::move(block)).data(); }
  TQhRecordEntry* Append(TQhRecordEntry* block, std::size_t count) {
    ++data_changes;
    for (std::size_t i = 0; i < count; ++i) entries.push_back(block + i);
    return block;
  }
  TQhRecordEntry* SpareEntry() {
    if (spares_left_ == 0) {
      spare_ = NewBlock(std::vector<TQhRecordEntry>(kSpareEntries));
      spares_left_ = kSpareEntries;
    }
    --spares_left_;
    return spare_++;
  }

  std::vector<std::vector<TQhRecordEntry>> blocks_;  // never resized once made: entries point into them
  TQhRecordEntry* spare_ = nullptr;  // the next entry of the last block made ahead
  std::size_t spares_left_ = 0;
};

}  // namespace qht
