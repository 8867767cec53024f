#pragma once
// A byte stream over one blob or memo field of a table's current record.
// Reading streams start with the field's bytes; a write stream starts empty.
// Whatever was written becomes the field's value when the stream is freed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qht {

class TField;

enum class TBlobStreamMode { bmRead, bmWrite, bmReadWrite };
enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

class TQhBlobStream {
 public:
  // Raises "Field '%s' is read only!" or "Table is not in edit or insert
  // mode" when a writing stream is made for a record that cannot take it.
  TQhBlobStream(TField& field, TBlobStreamMode mode);
  // A modified stream stores its content in the field; an error doing so goes
  // to the application's error handler, since nobody can catch it here.
  ~TQhBlobStream();
  TQhBlobStream(const TQhBlobStream&) = delete;
  TQhBlobStream& operator=(const TQhBlobStream&) = delete;

  std::size_t Read(void* buffer, std::size_t count);
  std::size_t Write(const void* buffer, std::size_t count);
  // The new position, kept within 0 and the size.
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin);
  std::int64_t Size() const { return static_cast<std::int64_t>(bytes_.size()); }
  std::int64_t Position() const { return static_cast<std::int64_t>(position_); }
  std::string_view Bytes() const { return bytes_; }
  bool Modified() const { return modified_; }

 private:
  TField& field_;
  std::string bytes_;
  std::size_t position_ = 0;
  bool modified_ = false;
};

}  // namespace qht
