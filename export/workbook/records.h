#pragma once
// The records of a worksheet stream. Each knows its identifier and writes its
// body; the dispatcher frames them with the identifier and the body's length.
#include <cstdint>
#include <string>
#include <string_view>

#include "export/workbook/my_writer.h"

namespace qht {

class TData {
 public:
  explicit TData(std::uint16_t identifier) : identifier_(identifier) {}
  virtual ~TData() = default;

  std::uint16_t Identifier() const { return identifier_; }
  virtual void WriteData(TMyWriter& writer) const = 0;

 private:
  std::uint16_t identifier_;
};

// Beginning of the worksheet.
class TBOF : public TData {
 public:
  TBOF() : TData(0x0809) {}
  void WriteData(TMyWriter& writer) const override;
};

// The code page of every text in the stream. Without it a reader decodes the
// texts in its own locale's code page, and accented letters come out wrong.
class TCodePage : public TData {
 public:
  static constexpr std::uint16_t kWindows1250 = 1250;
  TCodePage() : TData(0x0042) {}
  void WriteData(TMyWriter& writer) const override;
};

// The used area of the sheet, always said to be 1000 rows by 100 columns:
// readers take the cells beyond it all the same.
class TDimension : public TData {
 public:
  TDimension() : TData(0x0000) {}
  void WriteData(TMyWriter& writer) const override;
};

// A cell at `row` and `column`, both counted from 0.
class TCell : public TData {
 public:
  TCell(std::uint16_t identifier, std::uint16_t row, std::uint16_t column)
      : TData(identifier), row_(row), column_(column) {}
  void WriteData(TMyWriter& writer) const override;

 private:
  std::uint16_t row_;
  std::uint16_t column_;
};

class TDoubleCell : public TCell {
 public:
  TDoubleCell(std::uint16_t row, std::uint16_t column, double value) : TCell(0x0003, row, column), value_(value) {}
  void WriteData(TMyWriter& writer) const override;

 private:
  double value_;
};

// A text cell holds at most 255 bytes: a longer text is cut. The text is
// read when the cell is written, so it must outlive the record.
class TStrCell : public TCell {
 public:
  static constexpr std::size_t kMaxLength = 255;
  TStrCell(std::uint16_t row, std::uint16_t column, std::string_view text)
      : TCell(0x0004, row, column), text_(text.substr(0, kMaxLength)) {}
  void WriteData(TMyWriter& writer) const override;

 private:
  std::string_view text_;
};

// End of the worksheet; it has no body.
class TEOF : public TData {
 public:
  TEOF() : TData(0x000A) {}
  void WriteData(TMyWriter&) const override {}
};

}  // namespace qht
