/*
 * Appends to the caller's stream single bytes, fixed-width words and doubles, raw text, and
 * rewrites a word at a given position.
 */
#include "export/workbook/my_writer.h"

#include "tables/coding.h"

namespace qht {

void TMyWriter::WriteByte(std::uint8_t value) { stream_.push_back(static_cast<char>(value)); }

void TMyWriter::WriteWord(std::uint16_t value) { PutFixed16(&stream_, value); }

void TMyWriter::WriteDouble(double value) { PutFixed64(&stream_, DoubleBits(value)); }

void TMyWriter::WriteText(std::string_view bytes) { stream_.append(bytes); }

void TMyWriter::OverwriteWord(std::size_t position, std::uint16_t value) {
  EncodeFixed16(stream_.data() + position, value);
}

}  // namespace qht
