/*
 * Parses a written worksheet back into framed records, and those records into cells, so tests can
 * compare decoded values instead of raw bytes. ReadBiffRecords splits the stream at each 4-byte
 * header, which holds the identifier word and the body length word. CellsOf keeps only the number
 * and text records and reads their fields at the offsets TCell::WriteData uses.
 */
#pragma once
// Tests read a written worksheet back as its records.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tables/coding.h"

namespace qht {

struct BiffRecord {
  std::uint16_t id = 0;
  std::string body;
};

// Consumes one record per pass and throws when a header or body runs past the end, so a stream cut
// inside a record fails instead of giving a partial record. For example, "03 00 0F 00 …" gives
// identifier 3 and a 15-byte body.
inline std::vector<BiffRecord> ReadBiffRecords(std::string_view bytes) {
  std::vector<BiffRecord> records;
  while (!bytes.empty()) {
    if (bytes.size() < 4) throw std::runtime_error("a record header is cut short");
    const std::uint16_t length = DecodeFixed16(bytes.data() + 2);
    if (bytes.size() < 4u + length) throw std::runtime_error("a record body is cut short");
    records.push_back({DecodeFixed16(bytes.data()), std::string(bytes.substr(4, length))});
    bytes.remove_prefix(4u + length);
  }
  return records;
}

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A cell record's place and what it holds.
struct BiffCell {
  int row = 0, column = 0;  // from 0, as stored
  bool number = false;
  double value = 0;
  std::string text;
};

inline constexpr std::uint16_t kNumberRecord = 0x0003;
inline constexpr std::uint16_t kLabelRecord = 0x0004;

inline std::vector<BiffCell> CellsOf(const std::vector<BiffRecord>& records) {
  std::vector<BiffCell> cells;
  for (const BiffRecord& record : records) {
    if (record.id != kNumberRecord && record.id != kLabelRecord) continue;
    // The first two words of a cell body are the row and then the column. Both are 0-based, as
    // stored.
    BiffCell cell{DecodeFixed16(record.body.data()), DecodeFixed16(record.body.data() + 2)};
    cell.number = record.id == kNumberRecord;
    if (cell.number) {
      // The value follows the row word, the column word and the three attribute bytes, so it
      // starts at byte 7.
      cell.value = BitsToDouble(DecodeFixed64(record.body.data() + 7));
    } else {
      // Byte 7 of a text body is its length and the text starts at byte 8. The cast to unsigned
      // char keeps lengths from 128 to 255 from turning negative where char is signed.
      cell.text = record.body.substr(8, static_cast<unsigned char>(record.body[7]));
    }
    cells.push_back(std::move(cell));
  }
  return cells;
}

}  // namespace qht
