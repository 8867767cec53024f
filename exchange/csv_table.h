#pragma once
// Comma-separated values as RFC 4180 writes them, and as spreadsheets write
// them with a semicolon or a tab where the comma is the decimal sign.
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qht {

// The fields of one row, valid until the next row is read. They lie one after
// another in one text, so that a row of millions of small fields costs a few
// bytes per field, not a string of its own.
class CsvRow {
 public:
  std::size_t size() const { return ends_.size(); }
  bool empty() const { return ends_.empty(); }
  std::string_view operator[](std::size_t i) const {
    const std::size_t start = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(text_).substr(start, ends_[i] - start);
  }

  // Building a row: the text of the field being read, then its end.
  std::string& Text() { return text_; }
  bool FieldEmpty() const { return text_.size() == (ends_.empty() ? 0 : ends_.back()); }
  void EndField() { ends_.push_back(text_.size()); }
  void Clear() {
    text_.clear();
    ends_.clear();
  }

 private:
  std::string text_;
  std::vector<std::size_t> ends_;
};

// The separator the first row uses: of comma, semicolon and tab the one it
// holds most often outside quotes; a comma when it holds none.
char DetectSeparator(std::string_view text);

// Hands `take` each row of `text` and the bytes read up to its end. A field
// in double quotes may hold the separator, line breaks and doubled quotes; a
// row ends with CRLF, LF or CR. Blank lines are no rows.
void ReadCsv(std::string_view text, char separator,
             const std::function<void(const CsvRow&, std::size_t read)>& take);

// One row, ending with CRLF; a field holding the separator, a quote or a line break is quoted.
void AppendCsvRow(std::string& out, std::span<const std::string_view> fields, char separator);
inline void AppendCsvRow(std::string& out, std::initializer_list<std::string_view> fields, char separator) {
  AppendCsvRow(out, std::span(fields.begin(), fields.size()), separator);
}

}  // namespace qht
