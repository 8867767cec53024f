/*
 * Tests how Settings are read from and written to an IniFile: defaults when the file is empty,
 * full round trips, the order of written keys, the locale's decimal separator, and the ranges
 * LoadSettings forces on sizes, margins and column names. Load and most tests start from
 * DefaultSettings(kFolder) and overlay a parsed file, so any key the file lacks keeps the value
 * already present. SaveSettings takes the settings, the previous file whose keys it keeps, a flag
 * that decides whether the database path is written, and the separator. Changed and ExpectSame
 * together check that every field survives a save followed by a load.
 */
#include "app/settings.h"

#include <gtest/gtest.h>

#include "tables/cp1250.h"

namespace qht {
namespace {

constexpr char kFolder[] = "/opt/qht/";

// Starts from the defaults so that keys absent from `bytes` keep them. The comma default matches
// the separator most tests save with.
Settings Load(const std::string& bytes, char decimal_separator = ',') {
  Settings settings = DefaultSettings(kFolder);
  LoadSettings(IniFile::Parse(bytes), settings, decimal_separator);
  return settings;
}

// Every value changed from its default.
Settings Changed() {
  // Each value set below also stays inside the ranges LoadSettings enforces, since the round-trip
  // test expects them back unchanged.
  Settings s = DefaultSettings(kFolder);
  // A path with non-ASCII letters, converted to Cp1250 bytes, checks that the bytes pass through
  // the file untouched.
  s.database_path = *Utf8ToCp1250("/home/ügyfél/Adat.qh");
  for (int i = 0; i < kGridColumnCount; ++i) {
    // Reverses the default names so most columns get a name other than their default. Column 6
    // would keep its own, because 12 - 6 = 6 with 13 columns.
    s.columns[i].field_name = DefaultSettings(kFolder).columns[kGridColumnCount - 1 - i].field_name;
    s.columns[i].width = 50 + i;
  }
  // These two names give columns 5 and 6 values that differ from their reversed defaults.
  s.columns[5].field_name = "Web";
  s.columns[6].field_name = "Azon";
  // 12 is the last column that IndexP accepts, as the IndexP range test shows.
  s.ordering_column = 12;
  s.window_height = 812;
  s.window_width = 1024;
  s.owner_name = *Utf8ToCp1250("Kovács Béla");
  s.owner_tax_number = "12345678-1-42";
  s.owner_address = *Utf8ToCp1250("1052 Budapest, Váci utca 12.");
  s.underline_links = false;
  s.alarm = true;
  s.alarm_sound = "/usr/share/sounds/ding.wav";
  s.autostart = true;
  s.highlight_phones = true;
  s.margin_top_mm = 12.5;
  s.margin_left_mm = 4;
  s.margin_right_mm = 4.25;
  s.margin_bottom_mm = 0;
  for (int n = 0; n < kLabelRowCount; ++n) {
    LabelRow& row = s.label_rows[n];
    // Each row gets its own values so a row read into the wrong slot fails. For example, n = 2
    // gives field1 13, separator 2, field2 3, alignment 2, font_style 1 and charset 202.
    row.field1 = 15 - n;
    row.separator = n % 4;
    row.field2 = n + 1;
    row.alignment = n % 3;
    row.font_name = "Font " + std::to_string(n);
    row.font_size = 10 + n;
    row.font_style = 3 - n % 4;
    row.charset = 200 + n;
  }
  s.label_height_mm = 36.1;
  s.label_gap_mm = 2.5;
  s.label_columns = 4;
  s.label_row_height_mm = 4.9;
  s.remark_font_size = 14;
  return s;
}

// Compares each field separately and streams the column or row index, so a failure names the exact
// entry. EXPECT_DOUBLE_EQ tolerates the last-bit rounding a decimal text round trip can add.
void ExpectSame(const Settings& a, const Settings& b) {
  EXPECT_EQ(a.database_path, b.database_path);
  for (int i = 0; i < kGridColumnCount; ++i) {
    EXPECT_EQ(a.columns[i].field_name, b.columns[i].field_name) << i;
    EXPECT_EQ(a.columns[i].width, b.columns[i].width) << i;
  }
  EXPECT_EQ(a.ordering_column, b.ordering_column);
  EXPECT_EQ(a.window_height, b.window_height);
  EXPECT_EQ(a.window_width, b.window_width);
  EXPECT_EQ(a.owner_name, b.owner_name);
  EXPECT_EQ(a.owner_tax_number, b.owner_tax_number);
  EXPECT_EQ(a.owner_address, b.owner_address);
  EXPECT_EQ(a.underline_links, b.underline_links);
  EXPECT_EQ(a.alarm, b.alarm);
  EXPECT_EQ(a.alarm_sound, b.alarm_sound);
  EXPECT_EQ(a.autostart, b.autostart);
  EXPECT_EQ(a.highlight_phones, b.highlight_phones);
  EXPECT_DOUBLE_EQ(a.margin_top_mm, b.margin_top_mm);
  EXPECT_DOUBLE_EQ(a.margin_left_mm, b.margin_left_mm);
  EXPECT_DOUBLE_EQ(a.margin_right_mm, b.margin_right_mm);
  EXPECT_DOUBLE_EQ(a.margin_bottom_mm, b.margin_bottom_mm);
  for (int n = 0; n < kLabelRowCount; ++n) {
    const LabelRow& x = a.label_rows[n];
    const LabelRow& y = b.label_rows[n];
    EXPECT_EQ(x.field1, y.field1) << n;
    EXPECT_EQ(x.separator, y.separator) << n;
    EXPECT_EQ(x.field2, y.field2) << n;
    EXPECT_EQ(x.alignment, y.alignment) << n;
    EXPECT_EQ(x.font_name, y.font_name) << n;
    EXPECT_EQ(x.font_size, y.font_size) << n;
    EXPECT_EQ(x.font_style, y.font_style) << n;
    EXPECT_EQ(x.charset, y.charset) << n;
  }
  EXPECT_DOUBLE_EQ(a.label_height_mm, b.label_height_mm);
  EXPECT_DOUBLE_EQ(a.label_gap_mm, b.label_gap_mm);
  EXPECT_EQ(a.label_columns, b.label_columns);
  EXPECT_DOUBLE_EQ(a.label_row_height_mm, b.label_row_height_mm);
  EXPECT_EQ(a.remark_font_size, b.remark_font_size);
}

// An empty text parses to a file with no keys, so every value here is the default. The database
// path is kFolder followed by the file name.
TEST(SettingsTest, DefaultsWithoutAFile) {
  const Settings s = Load("");
  EXPECT_EQ(s.database_path, "/opt/qht/Qht_zox.qh");
  EXPECT_EQ(s.window_width, 635);
  EXPECT_EQ(s.window_height, 700);
  EXPECT_EQ(s.ordering_column, 0);
  EXPECT_EQ(s.columns[0].field_name, "Nev");
  EXPECT_EQ(s.columns[0].width, 200);
  EXPECT_EQ(s.columns[1].width, kGridWidthFromWindow);
  EXPECT_EQ(s.columns[12].field_name, "Megjegyzes");
  EXPECT_EQ(s.remark_font_size, 9);
  EXPECT_TRUE(s.underline_links);
  EXPECT_FALSE(s.alarm);
  EXPECT_EQ(s.alarm_sound, "qht.wav");
  EXPECT_DOUBLE_EQ(s.margin_top_mm, 15);
  EXPECT_DOUBLE_EQ(s.label_row_height_mm, 5.8);
  EXPECT_EQ(s.label_columns, 3);
  // The first field of each of the kLabelRowCount default label rows, in row order.
  const int first_fields[] = {3, 1, 11, 12, 10};
  for (int n = 0; n < kLabelRowCount; ++n) {
    EXPECT_EQ(s.label_rows[n].field1, first_fields[n]);
    EXPECT_EQ(s.label_rows[n].alignment, 1);
    EXPECT_EQ(s.label_rows[n].font_name, "Arial");
    EXPECT_EQ(s.label_rows[n].charset, 238);
  }
}

// The digit in SzelesessgN is the zero-based column index. Column 3 has no key, so the 77 set
// beforehand stays instead of returning to its default.
TEST(SettingsTest, MissingWidthKeepsThePresentWidth) {
  Settings s = DefaultSettings(kFolder);
  s.columns[3].width = 77;
  LoadSettings(IniFile::Parse("[Racs]\r\nSzelesseg4=90\r\n"), s, ',');
  EXPECT_EQ(s.columns[3].width, 77);
  EXPECT_EQ(s.columns[4].width, 90);
}

TEST(SettingsTest, EveryKeySurvivesARoundTrip) {
  const Settings original = Changed();
  // true asks for the database path to be written, so every field of Changed goes through
  // Serialize and Parse.
  const IniFile file = SaveSettings(original, IniFile(), true, ',');
  Settings back = DefaultSettings(kFolder);
  LoadSettings(IniFile::Parse(file.Serialize()), back, ',');
  ExpectSame(back, original);
}

TEST(SettingsTest, WritesTheKeysInTheirOrder) {
  const std::string text = SaveSettings(DefaultSettings(kFolder), IniFile(), true, ',').Serialize();
  // The fragments show CRLF line ends, a blank line between sections, the key names exactly as
  // spelled, and the comma written as the decimal sign in "5,8".
  const char* in_order[] = {
      "[Adatbazis]\r\nUtolso=/opt/qht/Qht_zox.qh\r\n\r\n[Racs]\r\nPoz0=Nev\r\nSzelesseg0=200\r\n",
      "Poz12=Megjegyzes\r\n",
      "IndexP=0\r\n\r\n[Ablak]\r\nMagassag=700\r\nSzelesseg=635\r\nAlahuzas=1\r\n",
      "[Tulajdonos]\r\nNev=\r\nAdoszam=\r\nCim=\r\n",
      "[Emlekezteto]\r\nRiasztas=0\r\nHang=qht.wav\r\n",
      "[Altalanos]\r\nAutoStart=0\r\nTelKiemel=0\r\n",
      "[EtikettC]\r\nOldal - Felso m. mm=15\r\nOldal - Bal m. mm=7\r\n",
      "Sor1 - Mezo1=3\r\nSor1 - Elvalaszto1=0\r\nSor1 - Mezo2=0\r\nSor1 - Tajolas=1\r\n"
      "Sor1 - BetuNev=Arial\r\nSor1 - BetuMeret=9\r\nSor1 - BetuStilus=0\r\nSor1 - Alapkeszlet=238\r\n",
      "Sor2 - Mezo1=1\r\nSor2 - Elvalaszto2=0\r\n",
      "Sor5 - Alapkeszlet=238\r\nMagassag mm=38\r\nTerkoz mm=3\r\nOszlopok=3\r\nSor m. mm=5,8\r\n",
      "[Egyeb]\r\nMegjegyzes=9\r\n"};
  // Each search starts where the previous fragment began, so a fragment that appears only before
  // its predecessor fails the test.
  std::size_t at = 0;
  for (const char* part : in_order) {
    const auto found = text.find(part, at);
    ASSERT_NE(found, std::string::npos) << part;
    at = found;
  }
}

TEST(SettingsTest, DecimalFollowsTheLocaleSeparator) {
  const std::string file = "[EtikettC]\r\nSor m. mm=5,8\r\nMagassag mm=40\r\n";
  // With ',' the text "5,8" reads as 5.8. With '.' the text "6,5" is not read, and the default 5.8
  // stays. A whole number such as 40 reads under either separator.
  EXPECT_DOUBLE_EQ(Load(file, ',').label_row_height_mm, 5.8);
  EXPECT_DOUBLE_EQ(Load("[EtikettC]\r\nSor m. mm=6,5\r\n", '.').label_row_height_mm, 5.8);
  EXPECT_DOUBLE_EQ(Load(file, '.').label_height_mm, 40);
  // Saving with '.' writes the same value as "5.8".
  EXPECT_NE(SaveSettings(DefaultSettings(kFolder), IniFile(), true, '.').Serialize().find("Sor m. mm=5.8\r\n"),
            std::string::npos);
}

TEST(SettingsTest, MissingDatabaseKeepsTheRememberedPath) {
  const IniFile previous = IniFile::Parse("[Adatbazis]\r\nUtolso=/adat/Regi.qh\r\n");
  Settings s = DefaultSettings(kFolder);
  s.database_path = "/adat/Torolt.qh";
  // With false, the previous file's Utolso is kept rather than replaced by the settings' path.
  // With true, it is overwritten. With false and no previous key, none is added.
  EXPECT_EQ(SaveSettings(s, previous, false, ',').ReadString("Adatbazis", "Utolso", ""), "/adat/Regi.qh");
  EXPECT_EQ(SaveSettings(s, previous, true, ',').ReadString("Adatbazis", "Utolso", ""), "/adat/Torolt.qh");
  EXPECT_FALSE(SaveSettings(s, IniFile(), false, ',').HasKey("Adatbazis", "Utolso"));
}

TEST(SettingsTest, IndexPChoosesTheOrderingColumn) {
  // IndexP selects the ordering column by index; column 4's default field is "Mobil1".
  const Settings s = Load("[Racs]\r\nIndexP=4\r\n");
  EXPECT_EQ(s.ordering_column, 4);
  EXPECT_EQ(s.columns[s.ordering_column].field_name, "Mobil1");
}

TEST(SettingsTest, IndexPOutsideTheGridFallsBackToTheFirstColumn) {
  // Past the last column, negative, far too large or not a number: each falls back to column 0.
  for (const char* value : {"13", "-1", "999", "x"})
    EXPECT_EQ(Load(std::string("[Racs]\r\nIndexP=") + value + "\r\n").ordering_column, 0) << value;
  EXPECT_EQ(Load("[Racs]\r\nIndexP=12\r\n").ordering_column, 12);
}

TEST(SettingsTest, SizesTheWindowCannotShowAreBroughtIntoRange) {
  // The cases show the limits: remark font size is clamped into 8..20, and the first column's
  // width into 10..2000. Untouched values stay at their defaults of 9 and 200.
  const struct {
    const char* file;
    int remark_size;
    int first_width;
  } cases[] = {{"[Egyeb]\r\nMegjegyzes=1000\r\n", 20, 200},
               {"[Egyeb]\r\nMegjegyzes=-3\r\n", 8, 200},
               {"[Egyeb]\r\nMegjegyzes=14\r\n", 14, 200},
               {"[Racs]\r\nSzelesseg0=99999\r\n", 9, 2000},
               {"[Racs]\r\nSzelesseg0=-50\r\n", 9, 10}};
  for (const auto& c : cases) {
    const Settings s = Load(c.file);
    EXPECT_EQ(s.remark_font_size, c.remark_size) << c.file;
    EXPECT_EQ(s.columns[0].width, c.first_width) << c.file;
  }
}

// Values are parsed with '.' as the separator. LoadSettings returns the names of the keys it had
// to change, in this order, and leaves unchanged keys out.
TEST(SettingsTest, LabelPageValuesAreKeptWithinAnA4SheetAndTheChangedKeysNamed) {
  const struct {
    const char* file;
    double top, height, gap, line;
    int columns;
    std::vector<std::string> changed;
  } cases[] = {
      {"", 15, 38, 3, 5.8, 3, {}},
      {"Magassag mm=0\r\nSor m. mm=0\r\n", 15, 5, 3, 1, 3, {"Magassag mm", "Sor m. mm"}},
      {"Magassag mm=1e308\r\n", 15, 267, 3, 5.8, 3, {"Magassag mm"}},
      {"Magassag mm=nan\r\nSor m. mm=-1\r\n", 15, 38, 3, 1, 3, {"Sor m. mm"}},
      {"Oldal - Felso m. mm=500\r\nMagassag mm=250\r\n", 100, 182, 3, 5.8, 3, {"Oldal - Felso m. mm", "Magassag mm"}},
      {"Oszlopok=15\r\nTerkoz mm=20\r\n", 15, 38, 120.0 / 14, 5.8, 15, {"Terkoz mm"}},  // 195 mm across
      {"Oldal - Bal m. mm=100\r\nOldal - Jobb m. mm=100\r\n", 15, 38, 3, 5.8, 1, {"Oszlopok"}},  // 9 mm across
      {"Sor m. mm=40\r\n", 15, 38, 3, 38, 3, {"Sor m. mm"}},
  };
  for (const auto& c : cases) {
    Settings s = DefaultSettings(kFolder);
    const std::vector<std::string> changed =
        LoadSettings(IniFile::Parse(std::string("[EtikettC]\r\n") + c.file), s, '.');
    EXPECT_EQ(changed, c.changed) << c.file;
    EXPECT_DOUBLE_EQ(s.margin_top_mm, c.top) << c.file;
    EXPECT_DOUBLE_EQ(s.label_height_mm, c.height) << c.file;
    EXPECT_EQ(s.label_columns, c.columns) << c.file;
    EXPECT_DOUBLE_EQ(s.label_gap_mm, c.gap) << c.file;
    EXPECT_DOUBLE_EQ(s.label_row_height_mm, c.line) << c.file;
  }
}

TEST(SettingsTest, ColumnNamesMatchWithoutCase) {
  // "WEB" matches the name "Web" without regard to case and is stored in that spelling.
  const Settings s = Load("[Racs]\r\nPoz0=WEB\r\nPoz13=nev\r\n");
  EXPECT_EQ(s.columns[0].field_name, "Web");
}

TEST(SettingsTest, BadColumnNameResetsAllColumnsButKeepsWidths) {
  // An unknown name, an empty name or a repeat of another column's name, compared without case,
  // makes every column name revert to its default. Valid widths such as Szelesseg1=66 still apply.
  for (const char* bad : {"Poz3=Nincs", "Poz3=", "Poz3=web"}) {  // unknown, empty, same as column 0
    const Settings s = Load(std::string("[Racs]\r\nPoz0=Web\r\nPoz1=Azon\r\nSzelesseg1=66\r\n") + bad + "\r\n");
    const Settings defaults = DefaultSettings(kFolder);
    for (int i = 0; i < kGridColumnCount; ++i)
      EXPECT_EQ(s.columns[i].field_name, defaults.columns[i].field_name) << bad;
    EXPECT_EQ(s.columns[1].width, 66) << bad;
  }
}

TEST(SettingsTest, EveryLabelRowKeepsItsOwnFont) {
  // Distinct fonts and charsets per row show that each row's keys are read back into that same
  // row.
  Settings s = DefaultSettings(kFolder);
  const char* fonts[] = {"Arial", "Times New Roman", "Courier New", "Verdana", "Tahoma"};
  for (int n = 0; n < kLabelRowCount; ++n) {
    s.label_rows[n].font_name = fonts[n];
    s.label_rows[n].charset = 230 + n;
  }
  const Settings back = Load(SaveSettings(s, IniFile(), true, ',').Serialize());
  for (int n = 0; n < kLabelRowCount; ++n) {
    EXPECT_EQ(back.label_rows[n].font_name, fonts[n]);
    EXPECT_EQ(back.label_rows[n].charset, 230 + n);
  }
}

TEST(SettingsTest, SavingKeepsKeysItDoesNotKnow) {
  // The section unknown to SaveSettings is kept, while a known key such as Poz0 is replaced by the
  // saved value.
  const IniFile previous = IniFile::Parse("[Sajat]\r\nValami=1\r\n[Racs]\r\nPoz0=Ceg\r\n");
  const IniFile saved = SaveSettings(DefaultSettings(kFolder), previous, true, ',');
  EXPECT_EQ(saved.ReadString("Sajat", "Valami", ""), "1");
  EXPECT_EQ(saved.ReadString("Racs", "Poz0", ""), "Nev");
}

}  // namespace
}  // namespace qht
