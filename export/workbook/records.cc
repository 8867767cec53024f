/*
 * Writes the body of each worksheet record through TMyWriter, in little-endian words. The
 * beginning, code page and dimensions records carry fixed values. Every cell body starts with its
 * row, its column and three zero attribute bytes, and then its value. The identifier and length
 * that frame each body are not written here.
 */
#include "export/workbook/records.h"

namespace qht {
namespace {

// BIFF version word of the beginning record, and the kind of stream: a worksheet.
constexpr std::uint16_t kVersion = 0x0000;
constexpr std::uint16_t kWorksheet = 0x0010;

// Each limit is written after a zero start word. The test dump shows rows as E8 03 (1000) and
// columns as 64 00 (100).
constexpr std::uint16_t kDimensionRows = 1000;
constexpr std::uint16_t kDimensionColumns = 100;

// These zero bytes sit between the column word and the value, so a cell's value always starts at
// byte 7 of its body.
constexpr int kCellAttributeBytes = 3;

}  // namespace

void TBOF::WriteData(TMyWriter& writer) const {
  writer.WriteWord(kVersion);
  writer.WriteWord(kWorksheet);
  writer.WriteWord(0);
}

void TCodePage::WriteData(TMyWriter& writer) const { writer.WriteWord(kWindows1250); }

void TDimension::WriteData(TMyWriter& writer) const {
  writer.WriteWord(0);
  writer.WriteWord(kDimensionRows);
  writer.WriteWord(0);
  writer.WriteWord(kDimensionColumns);
}

void TCell::WriteData(TMyWriter& writer) const {
  writer.WriteWord(row_);
  writer.WriteWord(column_);
  for (int i = 0; i < kCellAttributeBytes; ++i) writer.WriteByte(0);
}

void TDoubleCell::WriteData(TMyWriter& writer) const {
  TCell::WriteData(writer);
  writer.WriteDouble(value_);
}

void TStrCell::WriteData(TMyWriter& writer) const {
  TCell::WriteData(writer);
  // The length byte comes before the text. The constructor cuts the text to 255 bytes, so the cast
  // loses nothing. For example, "Nev" becomes 03 4E 65 76.
  writer.WriteByte(static_cast<std::uint8_t>(text_.size()));
  writer.WriteText(text_);
}

}  // namespace qht
