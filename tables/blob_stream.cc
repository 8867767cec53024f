/*
 * Gives a byte stream over one field of the current record, working on an in-memory copy of the
 * field's bytes. The constructor checks that a writing stream is allowed, then loads the field's
 * bytes unless the mode is write-only. Read, Write and Seek share one position that stays between
 * 0 and the copy's size. The destructor stores the copy back only when it is marked modified, and
 * it hands any failure to the application error handler.
 */
#include "tables/blob_stream.h"

#include <algorithm>
#include <cstring>

#include "tables/application_error.h"
#include "tables/qh_table.h"

namespace qht {
namespace {

bool IsEditing(const TQhDataset& dataset) {
  return dataset.State() == TDataSetState::dsEdit || dataset.State() == TDataSetState::dsInsert;
}

// A record being inserted counts even when the view is still empty.
bool HasCurrentRecord(const TQhDataset& dataset) {
  return IsEditing(dataset) || (dataset.Active() && !dataset.IsEmpty());
}

}  // namespace

TQhBlobStream::TQhBlobStream(TField& field, TBlobStreamMode mode) : field_(field) {
  // With no current record, the stream starts empty and unmodified and skips the writing checks,
  // so freeing it stores nothing.
  if (!HasCurrentRecord(field.DataSet())) return;
  if (mode != TBlobStreamMode::bmRead) {
    if (field.ReadOnly) field.DataSet().Raise("Field '" + field.ShownName() + "' is read only!");
    if (!IsEditing(field.DataSet())) field.DataSet().Raise("Table is not in edit or insert mode");
  }
  if (mode == TBlobStreamMode::bmWrite) {
    // A write stream counts as modified from the start, so freeing it clears the field even if
    // nothing was written.
    modified_ = true;
  } else {
    bytes_ = std::string(field.AsBytes());
  }
}

TQhBlobStream::~TQhBlobStream() {
  if (!modified_) return;
  try {
    field_.SetAsBytes(bytes_);
  } catch (const std::exception& error) {
    HandleApplicationError(error);
  }
}

std::size_t TQhBlobStream::Read(void* buffer, std::size_t count) {
  // Seek clamps the position and Write grows the buffer, so the position never passes the size and
  // this subtraction cannot wrap; at the end, n is 0.
  const std::size_t n = std::min(count, bytes_.size() - position_);
  if (n == 0) return 0;
  std::memcpy(buffer, bytes_.data() + position_, n);
  position_ += n;
  return n;
}

std::size_t TQhBlobStream::Write(const void* buffer, std::size_t count) {
  modified_ = true;
  if (count == 0) return 0;
  // Writing past the end grows the buffer: with size 3, position 3 and count 4, it resizes to 7.
  if (position_ + count > bytes_.size()) bytes_.resize(position_ + count);
  std::memcpy(bytes_.data() + position_, buffer, count);
  position_ += count;
  return count;
}

std::int64_t TQhBlobStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  const std::int64_t base = origin == TSeekOrigin::soBeginning ? 0
                            : origin == TSeekOrigin::soCurrent ? Position()
                                                               : Size();
  position_ = static_cast<std::size_t>(std::clamp<std::int64_t>(base + offset, 0, Size()));
  return Position();
}

}  // namespace qht
