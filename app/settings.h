#pragma once
// Every value of the settings file "QHT.ini", with its defaults, and how the
// values are read from and written to the file's sections and keys.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "app/ini_file.h"

namespace qht {

inline constexpr std::string_view kSettingsFileName = "QHT.ini";
inline constexpr int kGridColumnCount = 13;
inline constexpr int kLabelRowCount = 5;
// A grid column width the window has not sized yet; it puts its own width in
// before loading, because a missing "Szelesseg" key keeps the present width.
inline constexpr int kGridWidthFromWindow = -1;
inline constexpr int kMinColumnWidth = 10;
inline constexpr int kMaxColumnWidth = 2000;
inline constexpr int kRemarkMinFontSize = 8;
inline constexpr int kRemarkMaxFontSize = 20;
// Labels are printed on an A4 sheet, starting this far right of the left
// margin the user sets, in up to 15 columns.
inline constexpr double kSheetWidthMm = 210.0;
inline constexpr double kSheetHeightMm = 297.0;
inline constexpr double kLeftMarginAllowanceMm = 1.0;
inline constexpr int kMinLabelColumns = 1;
inline constexpr int kMaxLabelColumns = 15;

struct GridColumn {
  std::string field_name;
  int width = kGridWidthFromWindow;
};

struct LabelRow {
  int field1 = 0;     // contact field number 1 … 15
  int separator = 0;  // index into the separator list
  int field2 = 0;     // 0: none
  int alignment = 1;  // 0 left, 1 centre, 2 right
  std::string font_name = "Arial";
  int font_size = 9;
  int font_style = 0;  // 0 regular, 1 bold, 2 italic, 3 bold italic
  int charset = 238;
};

struct Settings {
  std::string database_path;
  std::array<GridColumn, kGridColumnCount> columns;
  int ordering_column = 0;  // "IndexP"
  int window_height = 700;
  int window_width = 635;
  std::string owner_name;
  std::string owner_tax_number;
  std::string owner_address;
  bool underline_links = true;
  bool alarm = false;
  std::string alarm_sound = "qht.wav";
  bool autostart = false;
  bool highlight_phones = false;
  double margin_top_mm = 15;
  double margin_left_mm = 7;
  double margin_right_mm = 7;
  double margin_bottom_mm = 15;
  std::array<LabelRow, kLabelRowCount> label_rows;
  double label_height_mm = 38;
  double label_gap_mm = 3;
  int label_columns = 3;
  double label_row_height_mm = 5.8;
  int remark_font_size = 9;
};

// The values without a settings file. Column 0 is 200 pixels wide; the other
// widths are kGridWidthFromWindow.
Settings DefaultSettings(const std::string& program_folder);

// Brings the label page values within what an A4 sheet holds, each in turn
// from the margins on: no margin above 100 mm, a label at least 5 mm tall
// and at most the height between the top and bottom margins, as many columns
// (1 … 15) as leave each at least 5 mm wide, a gap no wider than leaves them
// so, and a line height from 1 mm to the label's height. Returns the keys of
// the values it changed.
std::vector<std::string> KeepLabelPageOnSheet(Settings& settings);

// Reads every key. A missing or unreadable value
// leaves the value `inout` holds, so start from DefaultSettings() with the
// grid's present widths put in. Values the window cannot use are brought into
// range: the ordering column, the remark's size (8 … 20), the column widths
// and the label page values (KeepLabelPageOnSheet, whose changed keys are returned).
std::vector<std::string> LoadSettings(const IniFile& file, Settings& inout, char decimal_separator);

// Writes every key over `previous`. The remembered database path is written
// only when that database exists; otherwise `previous` keeps its old value.
IniFile SaveSettings(const Settings& settings, const IniFile& previous, bool current_database_exists,
                     char decimal_separator);

}  // namespace qht
