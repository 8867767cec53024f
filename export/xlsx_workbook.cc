/*
 * Writes a table as an .xlsx workbook with libxlsxwriter. WriteXlsxWorkbook builds the workbook in
 * constant-memory mode inside a temporary file, and WalkTableCells feeds each cell to XlsxCells.
 * XlsxCells converts Windows-1250 texts to UTF-8, writes them, and records each column's widest
 * value. Finish then freezes the header, adds the autofilter and sets the column widths. The first
 * library error is kept and reported once the workbook is closed. On success, the temporary file's
 * bytes are read back and handed to WriteFileAtomically for the target path.
 */
#include "export/xlsx_workbook.h"

#include <unistd.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "tables/cp1250.h"

namespace qht {
namespace {

// No column is made wider than 60 characters, however long its values.
constexpr int kWidestColumn = 60;
// Header cells are widened by 3 characters to leave room for the filter button.
constexpr int kFilterButtonRoom = 3;

// The characters of the longest line of a Windows-1250 text, one byte each.
int LongestLine(std::string_view text) {
  std::size_t longest = 0;
  // Each line ends at a CR or LF, or at the end of the text. For "ab\r\ncde" the lengths are 2, 0
  // (between CR and LF) and 3, so the result is 3. An empty text gives 0.
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
    longest = std::max(longest, end - start);
    start = end + 1;
  }
  return static_cast<int>(longest);
}

// UTF-8, with a line break as a spreadsheet keeps it in a cell: LF alone.
std::string CellText(std::string_view cp1250) {
  std::string text = Cp1250ToUtf8(cp1250);
  // Drops the CR of each CRLF pair, so "a\r\nb" becomes "a\nb". A lone CR stays.
  for (auto at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) text.erase(at, 1);
  return text;
}

int NumberWidth(double value) {
  char digits[32];
  // Uses the shortest decimal form, so 7 counts as 1 character and 0.5 as 3. A conversion error
  // counts as 0.
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
  return error == std::errc() ? static_cast<int>(end - digits) : 0;
}

class XlsxCells final : public CellSink {
 public:
  XlsxCells(lxw_workbook* book, lxw_worksheet* sheet, int columns)
      : sheet_(sheet), header_(workbook_add_format(book)), widths_(static_cast<std::size_t>(columns), 0) {
    format_set_bold(header_);
  }

  void AddText(int column, int row, std::string_view cp1250) override {
    // Windows-1250 uses one byte per character, so cutting bytes here cuts characters.
    const std::string_view kept = cp1250.substr(0, kXlsxMostCellCharacters);
    // The width is measured before the empty check, so an empty header cell still reserves room
    // for the filter button.
    Widen(column, LongestLine(kept) + (row == 1 ? kFilterButtonRoom : 0));
    // An empty text leaves the cell blank instead of writing an empty string.
    if (kept.empty()) return;
    // The library counts from 0. Row 1 is the header and gets the bold format.
    Keep(worksheet_write_string(sheet_, static_cast<lxw_row_t>(row - 1), static_cast<lxw_col_t>(column - 1),
                                CellText(kept).c_str(), row == 1 ? header_ : nullptr));
  }

  void AddNumber(int column, int row, double value) override {
    Widen(column, NumberWidth(value));
    Keep(worksheet_write_number(sheet_, static_cast<lxw_row_t>(row - 1), static_cast<lxw_col_t>(column - 1), value,
                                nullptr));
  }

  // The header stays in view and filters every row; each column fits its widest value.
  void Finish(int records) {
    const auto last_column = static_cast<lxw_col_t>(widths_.size() - 1);
    worksheet_freeze_panes(sheet_, 1, 0);
    // The filter covers row 0, the header, through row `records`. For example, 10 records give
    // rows 0 to 10.
    Keep(worksheet_autofilter(sheet_, 0, 0, static_cast<lxw_row_t>(records), last_column));
    // Each width gets a margin of 1 and is then capped: a column whose widest value is 4
    // characters becomes 5 wide.
    for (std::size_t i = 0; i < widths_.size(); ++i)
      Keep(worksheet_set_column(sheet_, static_cast<lxw_col_t>(i), static_cast<lxw_col_t>(i),
                                std::min(widths_[i] + 1, kWidestColumn), nullptr));
  }

  lxw_error error() const { return error_; }

 private:
  void Widen(int column, int width) {
    int& widest = widths_[static_cast<std::size_t>(column - 1)];
    widest = std::max(widest, width);
  }
  // Only the first error is kept, so the reported message names the first call that failed.
  void Keep(lxw_error error) {
    if (error_ == LXW_NO_ERROR) error_ = error;
  }

  lxw_worksheet* sheet_;
  lxw_format* header_;
  std::vector<int> widths_;
  lxw_error error_ = LXW_NO_ERROR;
};

// A new empty file in the system's temporary folder, which the library writes
// the workbook into before it replaces `path`.
class TemporaryFile {
 public:
  // mkstemp creates the file and fills in the XXXXXX part of the name. The descriptor is closed at
  // once because the library opens the file by name. If creation fails, path_ stays empty, and the
  // caller checks for that.
  TemporaryFile() {
    std::string name = (std::filesystem::temp_directory_path() / "qht-xlsx-XXXXXX").string();
    const int fd = ::mkstemp(name.data());
    if (fd < 0) return;
    ::close(fd);
    path_ = name;
  }
  // The file is removed however WriteXlsxWorkbook returns.
  ~TemporaryFile() {
    if (!path_.empty()) std::filesystem::remove(path_);
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace

bool FitsXlsxWorksheet(const TQhDataset& table) {
  // One row goes to the header, so up to 1048575 records fit.
  return table.FieldCount() <= kXlsxMaxColumns && table.RecordCount() < kXlsxMaxRows;
}

FsStatus WriteXlsxWorkbook(TQhDataset& table, FileSystem& fs, const std::string& path,
                           const QueueProgress& progress) {
  // Declared first, so the temporary file is removed on every return path below.
  const TemporaryFile temporary;
  if (temporary.path().empty()) return FsStatus::Failure("Cannot save file", path, "no temporary file");
  // Rows go to the temporary folder as they are made, so memory stays small for any register.
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  lxw_workbook* book = workbook_new_opt(temporary.path().c_str(), &options);
  if (book == nullptr) return FsStatus::Failure("Cannot save file", path, "the workbook cannot be made");
  lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
  XlsxCells cells(book, sheet, table.FieldCount());
  WalkTableCells(table, cells, progress);
  // Finish must run after every cell is written and before workbook_close.
  cells.Finish(table.RecordCount());
  const lxw_error written = workbook_close(book);
  // A cell error takes precedence over the close result, because it happened first.
  const lxw_error failed = cells.error() != LXW_NO_ERROR ? cells.error() : written;
  if (failed != LXW_NO_ERROR) return FsStatus::Failure("Cannot save file", path, lxw_strerror(failed));
  std::ifstream in(temporary.path(), std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Fails when the stream is in error without having reached its end, as when the temporary file
  // cannot be opened.
  if (!in.good() && !in.eof()) return FsStatus::Failure("Cannot save file", path, "the workbook cannot be read back");
  return WriteFileAtomically(fs, path, bytes);
}

}  // namespace qht
