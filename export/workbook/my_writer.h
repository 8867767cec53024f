#pragma once
// The writer the records encode themselves through: bytes, little-endian
// words and doubles, and text, appended to an output held in memory.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qht {

// Holds the output the records are written to.
class TMyFiler {
 public:
  explicit TMyFiler(std::string& stream) : stream_(stream) {}

 protected:
  std::string& stream_;
};

class TMyWriter : public TMyFiler {
 public:
  using TMyFiler::TMyFiler;

  void WriteByte(std::uint8_t value);
  void WriteWord(std::uint16_t value);
  void WriteDouble(double value);
  void WriteText(std::string_view bytes);

  std::size_t Position() const { return stream_.size(); }
  // Puts `value` over the word written at `position`; the end of the output stays where it is.
  void OverwriteWord(std::size_t position, std::uint16_t value);
};

}  // namespace qht
