/*
 * Reads and writes the Settings fields through an IniFile. ForEachValue names every key with its
 * section and field in one fixed order, and both LoadSettings and SaveSettings walk that list,
 * choosing the call by the field's type. A setting added there is therefore loaded and saved
 * alike. Loading keeps a field's present value when its key is missing, then corrects the grid
 * names, the ranges and the label page. Saving starts from a copy of the previous file, so keys
 * outside the list survive.
 */
#include "app/settings.h"

#include <algorithm>
#include <type_traits>

#include "app/database_set.h"
#include "app/same_text.h"

namespace qht {
namespace {

constexpr std::string_view kDatabaseSection = "Adatbazis";
constexpr std::string_view kDatabaseKey = "Utolso";
constexpr std::string_view kGridSection = "Racs";
constexpr std::string_view kLabelSection = "EtikettC";

// Column i's default is the i-th contact field, so there must be at least kGridColumnCount contact
// fields.
std::string DefaultColumnField(int column) { return std::string(ContactFields()[column].schema.name); }

// Row 2 with "Mezo1" gives "Sor2 - Mezo1". The separator key holds the row number twice, as in
// "Sor2 - Elvalaszto2".
std::string RowKey(int row, std::string_view what) { return "Sor" + std::to_string(row) + " - " + std::string(what); }

// Every key but the remembered database path, in the order the file is read
// and written; `visit` gets the section, the key and the value it governs.
template <typename SettingsRef, typename Visit>
void ForEachValue(SettingsRef& settings, Visit&& visit) {
  for (int i = 0; i < kGridColumnCount; ++i) {
    visit(kGridSection, "Poz" + std::to_string(i), settings.columns[i].field_name);
    visit(kGridSection, "Szelesseg" + std::to_string(i), settings.columns[i].width);
  }
  visit(kGridSection, "IndexP", settings.ordering_column);
  visit("Ablak", "Magassag", settings.window_height);
  visit("Ablak", "Szelesseg", settings.window_width);
  visit("Tulajdonos", "Nev", settings.owner_name);
  visit("Tulajdonos", "Adoszam", settings.owner_tax_number);
  visit("Tulajdonos", "Cim", settings.owner_address);
  visit("Ablak", "Alahuzas", settings.underline_links);
  visit("Emlekezteto", "Riasztas", settings.alarm);
  visit("Emlekezteto", "Hang", settings.alarm_sound);
  visit("Altalanos", "AutoStart", settings.autostart);
  visit("Altalanos", "TelKiemel", settings.highlight_phones);
  visit(kLabelSection, "Oldal - Felso m. mm", settings.margin_top_mm);
  visit(kLabelSection, "Oldal - Bal m. mm", settings.margin_left_mm);
  visit(kLabelSection, "Oldal - Jobb m. mm", settings.margin_right_mm);
  visit(kLabelSection, "Oldal - Also m. mm", settings.margin_bottom_mm);
  for (int n = 1; n <= kLabelRowCount; ++n) {
    auto& row = settings.label_rows[n - 1];
    visit(kLabelSection, RowKey(n, "Mezo1"), row.field1);
    visit(kLabelSection, RowKey(n, "Elvalaszto" + std::to_string(n)), row.separator);
    visit(kLabelSection, RowKey(n, "Mezo2"), row.field2);
    visit(kLabelSection, RowKey(n, "Tajolas"), row.alignment);
    visit(kLabelSection, RowKey(n, "BetuNev"), row.font_name);
    visit(kLabelSection, RowKey(n, "BetuMeret"), row.font_size);
    visit(kLabelSection, RowKey(n, "BetuStilus"), row.font_style);
    visit(kLabelSection, RowKey(n, "Alapkeszlet"), row.charset);
  }
  visit(kLabelSection, "Magassag mm", settings.label_height_mm);
  visit(kLabelSection, "Terkoz mm", settings.label_gap_mm);
  visit(kLabelSection, "Oszlopok", settings.label_columns);
  visit(kLabelSection, "Sor m. mm", settings.label_row_height_mm);
  visit("Egyeb", "Megjegyzes", settings.remark_font_size);
}

// The grid must never show a field the contacts table lacks, nor one field
// twice: a column set with such a name is replaced whole by the default
// columns (their widths kept), as a hand-edited or foreign file could hold.
void CheckGridColumns(Settings& settings) {
  const auto& fields = ContactFields();
  std::vector<bool> used(fields.size(), false);
  for (GridColumn& column : settings.columns) {
    const auto field = std::find_if(fields.begin(), fields.end(),
                                    [&](const ContactField& f) { return SameText(f.schema.name, column.field_name); });
    // For a name not found the index equals the field count, but used[index] is read only after
    // the find succeeded.
    const auto index = static_cast<std::size_t>(field - fields.begin());
    // When two columns name the same field, the second finds it used, and all thirteen names
    // return to the defaults while the widths stay.
    if (field == fields.end() || used[index]) {
      for (int i = 0; i < kGridColumnCount; ++i) settings.columns[i].field_name = DefaultColumnField(i);
      return;
    }
    used[index] = true;
    // A match is stored in the table's own spelling of the name.
    column.field_name = std::string(field->schema.name);
  }
}

// A hand-edited or damaged file can hold any number; the window uses only
// what it can show.
void KeepWithinRanges(Settings& settings) {
  if (settings.ordering_column < 0 || settings.ordering_column >= kGridColumnCount) settings.ordering_column = 0;
  settings.remark_font_size = std::clamp(settings.remark_font_size, kRemarkMinFontSize, kRemarkMaxFontSize);
  // The unsized marker is left alone so the window can still put its width in; any other width is
  // brought to 10 … 2000.
  for (GridColumn& column : settings.columns)
    if (column.width != kGridWidthFromWindow)
      column.width = std::clamp(column.width, kMinColumnWidth, kMaxColumnWidth);
}

}  // namespace

Settings DefaultSettings(const std::string& program_folder) {
  Settings settings;
  settings.database_path = DefaultDatabasePath(program_folder);
  for (int i = 0; i < kGridColumnCount; ++i) settings.columns[i].field_name = DefaultColumnField(i);
  settings.columns[0].width = 200;
  const int first_fields[kLabelRowCount] = {3, 1, 11, 12, 10};
  for (int n = 0; n < kLabelRowCount; ++n) settings.label_rows[n].field1 = first_fields[n];
  return settings;
}

std::vector<std::string> KeepLabelPageOnSheet(Settings& settings) {
  constexpr double kMostMarginMm = 100;
  constexpr double kLeastLabelMm = 5;
  constexpr double kLeastLineMm = 1;
  std::vector<std::string> changed;
  // Clamps into low … high in the value's own type, and records the key only when the value
  // changed.
  const auto keep = [&changed](auto& value, auto low, auto high, const char* key) {
    // A value that is no number at all (a hand-edited "nan") takes the lowest.
    const auto kept = value >= low ? std::min<std::remove_reference_t<decltype(value)>>(value, high) : low;
    if (kept == value) return;
    value = kept;
    changed.emplace_back(key);
  };
  keep(settings.margin_top_mm, 0.0, kMostMarginMm, "Oldal - Felso m. mm");
  keep(settings.margin_left_mm, 0.0, kMostMarginMm, "Oldal - Bal m. mm");
  keep(settings.margin_right_mm, 0.0, kMostMarginMm, "Oldal - Jobb m. mm");
  keep(settings.margin_bottom_mm, 0.0, kMostMarginMm, "Oldal - Also m. mm");
  // The bound uses the margins just kept: with 15 mm top and bottom, a label is at most 297 − 30 =
  // 267 mm tall.
  keep(settings.label_height_mm, kLeastLabelMm, kSheetHeightMm - settings.margin_top_mm - settings.margin_bottom_mm,
       "Magassag mm");
  // With 7 mm side margins this is 210 − 1 − 7 − 7 = 195 mm, room for 39 columns of 5 mm, capped
  // at 15. Even at 100 mm each side it is 9 mm, enough for one column.
  const double across = kSheetWidthMm - kLeftMarginAllowanceMm - settings.margin_left_mm - settings.margin_right_mm;
  keep(settings.label_columns, kMinLabelColumns,
       std::clamp(static_cast<int>(across / kLeastLabelMm), kMinLabelColumns, kMaxLabelColumns), "Oszlopok");
  // With 3 columns the gap is at most (195 − 15) / 2 = 90 mm. Because the column count was kept to
  // across / 5, this bound is never negative.
  const double most_gap =
      settings.label_columns > 1 ? (across - settings.label_columns * kLeastLabelMm) / (settings.label_columns - 1) : across;
  keep(settings.label_gap_mm, 0.0, most_gap, "Terkoz mm");
  // Uses the label height kept above, so a line never exceeds its label.
  keep(settings.label_row_height_mm, kLeastLineMm, settings.label_height_mm, "Sor m. mm");
  return changed;
}

std::vector<std::string> LoadSettings(const IniFile& file, Settings& inout, char decimal_separator) {
  // Read apart from the list, because saving writes it only when the database exists.
  inout.database_path = file.ReadString(kDatabaseSection, kDatabaseKey, inout.database_path);
  ForEachValue(inout, [&](std::string_view section, const std::string& key, auto& value) {
    using Value = std::remove_reference_t<decltype(value)>;
    if constexpr (std::is_same_v<Value, std::string>)
      value = file.ReadString(section, key, value);
    else if constexpr (std::is_same_v<Value, int>)
      value = file.ReadInteger(section, key, value);
    else if constexpr (std::is_same_v<Value, bool>)
      value = file.ReadBool(section, key, value);
    else
      value = file.ReadDecimal(section, key, value, decimal_separator);
  });
  // These run after every key is read, so no value from the file escapes them; only the label page
  // reports its changes.
  CheckGridColumns(inout);
  KeepWithinRanges(inout);
  return KeepLabelPageOnSheet(inout);
}

IniFile SaveSettings(const Settings& settings, const IniFile& previous, bool current_database_exists,
                     char decimal_separator) {
  // Working on a copy keeps every key of the previous file that the list does not name.
  IniFile file = previous;
  if (current_database_exists) file.WriteString(kDatabaseSection, kDatabaseKey, settings.database_path);
  ForEachValue(settings, [&](std::string_view section, const std::string& key, const auto& value) {
    using Value = std::remove_cvref_t<decltype(value)>;
    if constexpr (std::is_same_v<Value, std::string>)
      file.WriteString(section, key, value);
    else if constexpr (std::is_same_v<Value, int>)
      file.WriteInteger(section, key, value);
    else if constexpr (std::is_same_v<Value, bool>)
      file.WriteBool(section, key, value);
    else
      file.WriteDecimal(section, key, value, decimal_separator);
  });
  return file;
}

}  // namespace qht
