#pragma once
// The writer the records encode themselves through: bytes, little-endian
// words and doubles, and text, put into memory the queue has made room in.
// Every cell passes here, so the writes are inline and check no room.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "tables/coding.h"

namespace qht {

// Holds the output: a buffer and the place where the next byte goes.
class TMyFiler {
 public:
  // `buffer` has room for everything written through this filer from `position` on.
  TMyFiler(char* buffer, std::size_t& position) : buffer_(buffer), position_(position) {}

 protected:
  char* buffer_;
  std::size_t& position_;
};

class TMyWriter : public TMyFiler {
 public:
  using TMyFiler::TMyFiler;

  void WriteByte(std::uint8_t value) { buffer_[position_++] = static_cast<char>(value); }
  void WriteWord(std::uint16_t value) {
    EncodeFixed16(buffer_ + position_, value);
    position_ += 2;
  }
  void WriteDouble(double value) {
    EncodeFixed64(buffer_ + position_, DoubleBits(value));
    position_ += 8;
  }
  void WriteText(std::string_view bytes) {
    if (bytes.empty()) return;
    std::memcpy(buffer_ + position_, bytes.data(), bytes.size());
    position_ += bytes.size();
  }

  std::size_t Position() const { return position_; }
  // Puts `value` over the word written at `position`; the next byte still goes where it would.
  void OverwriteWord(std::size_t position, std::uint16_t value) { EncodeFixed16(buffer_ + position, value); }
};

}  // namespace qht
