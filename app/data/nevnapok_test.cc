// Checks the name-day source table from which the build makes the program's name-day table.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace qht {
namespace {

struct DayRow {
  int month = 0;
  int day = 0;
  std::string names;
};

// Keeps empty parts, so n separators always give n + 1 parts. For example, "a\n\nb\n" split on
// "\n" gives "a", "", "b", "", and an empty text gives one empty part.
std::vector<std::string> SplitOn(std::string_view text, std::string_view separator) {
  std::vector<std::string> parts;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(separator, start);
    // On the last pass `end` is npos, so `end - start` is huge and substr stops at the end of the
    // text.
    parts.emplace_back(text.substr(start, end - start));
    if (end == std::string_view::npos) return parts;
    start = end + separator.size();
  }
}

// Binary mode leaves any "\r" in place, so a line ending in "\r\n" keeps the "\r" in its last
// field, where IsName rejects it.
std::vector<std::string> ReadLines() {
  std::ifstream file(QHT_NEVNAPOK_TSV, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  EXPECT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  std::vector<std::string> lines = SplitOn(text, "\n");
  lines.pop_back();  // after the final line break
  return lines;
}

// Skips the header line at index 0 and reports 1-based file line numbers. A line that does not
// have exactly three fields fails and is dropped, so later checks see fewer rows. stoi reads
// leading digits, and it throws on a field that has none.
std::vector<DayRow> ReadDayRows(const std::vector<std::string>& lines) {
  std::vector<DayRow> rows;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string> fields = SplitOn(lines[i], "\t");
    EXPECT_EQ(fields.size(), 3u) << "line " << i + 1;
    if (fields.size() == 3) rows.push_back({std::stoi(fields[0]), std::stoi(fields[1]), fields[2]});
  }
  return rows;
}

// The letters of the Hungarian alphabet: every one fits Windows-1250, the table's text encoding.
constexpr std::string_view kAccentedCapitals[] = {"Á", "É", "Í", "Ó", "Ö", "Ő", "Ú", "Ü", "Ű"};
constexpr std::string_view kAccentedSmall[] = {"á", "é", "í", "ó", "ö", "ő", "ú", "ü", "ű"};

// Takes one letter off the front of `rest`; false when it does not start with one.
bool TakeLetter(std::string_view& rest, bool capital) {
  if (rest.empty()) return false;
  const char first = rest.front();
  // An ASCII letter is one byte. Other letters are matched as whole byte sequences from the lists,
  // so a partial sequence is no letter.
  if (capital ? (first >= 'A' && first <= 'Z') : (first >= 'a' && first <= 'z')) {
    rest.remove_prefix(1);
    return true;
  }
  // Only the list for the requested case is searched, so a capital accented letter fails after the
  // first position.
  for (std::string_view letter : capital ? kAccentedCapitals : kAccentedSmall) {
    if (rest.starts_with(letter)) {
      rest.remove_prefix(letter.size());
      return true;
    }
  }
  return false;
}

// Accepts exactly one capital followed only by small letters. An empty name, a space or a hyphen
// fails. For example, "István" passes as I, then s, t, v, á, n.
bool IsName(std::string_view name) {
  if (!TakeLetter(name, true)) return false;
  while (!name.empty())
    if (!TakeLetter(name, false)) return false;
  return true;
}

TEST(NevnapokTableTest, HasOneRowForEveryDayOfALeapYearInOrder) {
  const std::vector<std::string> lines = ReadLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "honap\tnap\tnevnap");
  const std::vector<DayRow> rows = ReadDayRows(lines);
  // ASSERT rather than EXPECT, because the loop below reads rows[0] through rows[365].
  ASSERT_EQ(rows.size(), 366u);
  constexpr int kDaysInMonth[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  std::size_t next = 0;
  for (int month = 1; month <= 12; ++month) {
    // The counter walks a leap year: rows 1 to 31 are January, row 60 (31 + 29) is 2.29 and row 61
    // is 3.1.
    for (int day = 1; day <= kDaysInMonth[month - 1]; ++day, ++next) {
      EXPECT_EQ(rows[next].month, month) << "row " << next + 1;
      EXPECT_EQ(rows[next].day, day) << "row " << next + 1;
    }
  }
}

TEST(NevnapokTableTest, EveryDayNamesHungarianNamesSeparatedByCommas) {
  for (const DayRow& row : ReadDayRows(ReadLines())) {
    ASSERT_FALSE(row.names.empty()) << row.month << "." << row.day << ".";
    // A name cut wrongly fails: "Ádám,Éva" stays one part holding a comma, and a double space
    // leaves " Éva".
    for (const std::string& name : SplitOn(row.names, ", "))
      EXPECT_TRUE(IsName(name)) << row.month << "." << row.day << ". \"" << name << "\"";
  }
}

TEST(NevnapokTableTest, KnownDays) {
  const std::vector<DayRow> rows = ReadDayRows(ReadLines());
  // A linear search that returns an empty text for an absent day, so a missing row fails the
  // comparison instead of reading past the vector.
  const auto names_on = [&](int month, int day) {
    for (const DayRow& row : rows)
      if (row.month == month && row.day == day) return row.names;
    return std::string();
  };
  EXPECT_EQ(names_on(1, 1), "Fruzsina");
  // Together with 3.1, this checks that the leap day is present and that the rows after it are not
  // shifted.
  EXPECT_EQ(names_on(2, 29), "Elemér");
  EXPECT_EQ(names_on(3, 1), "Albin");
  EXPECT_EQ(names_on(8, 20), "István");
  EXPECT_EQ(names_on(12, 24), "Ádám, Éva");
}

}  // namespace
}  // namespace qht
