/*
 * Builds the table files shipped with the program. ParseNameDays turns the UTF-8 name-day source
 * into checked month, day and name rows, and fails with a line number at the first fault.
 * WriteDeliveredData then writes each table through WriteTable, which opens a new engine table
 * with the schema's fields, lets an optional callback fill it, and saves it. Texts are turned into
 * Windows-1250 before they reach the engine.
 */
#include "app/data/delivered_data.h"

#include <charconv>
#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>

#include "app/database_set.h"
#include "tables/cp1250.h"
#include "tables/qh_table.h"

namespace qht {
namespace {

constexpr std::string_view kNameDayHeader = "honap\tnap\tnevnap";
constexpr int kMonths = 12;
// February has 29 days because the source must list every day of a leap year.
constexpr int kDaysInMonth[kMonths] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr std::size_t kDaysInLeapYear = 366;

// Texts in UTF-8 here, stored in Windows-1250.
constexpr std::pair<std::string_view, std::string_view> kSampleContact[] = {
    {"Nev", "Minta Elek"},
    {"Orszag", "Magyarország"},
    {"Irsz", "1052"},
    {"Helyseg", "Budapest"},
    {"Utca", "Minta utca 1."},
    {"Megjegyzes", "Ez egy minta névjegy, hogy lássa, melyik adat hová kerül. Nyugodtan törölheti."},
    {"Azon", "1"},
};

[[noreturn]] void FailAtLine(std::size_t line_number, const std::string& message) {
  throw std::runtime_error("line " + std::to_string(line_number) + ": " + message);
}

// Empty parts are kept: splitting "a,,b" on commas gives three parts, and an empty text gives one
// empty part, so field counts stay exact.
std::vector<std::string_view> SplitOn(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(separator, start);
    // When end is npos, end - start exceeds the remaining length, so substr takes the rest of the
    // text.
    parts.push_back(text.substr(start, end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

std::optional<int> WholeNumber(std::string_view text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars accepts a leading minus but not a plus sign or spaces, and the end check refuses
  // trailing characters such as the x in "15x".
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Takes the limit from the schema, so it follows the table definition; throws logic_error if the
// field is missing.
int NameDayTextSize() {
  for (const SchemaField& schema_field : TableFields(TableRole::NameDays))
    if (schema_field.name == "Nevnap") return schema_field.size;
  throw std::logic_error("the name-day table has no Nevnap field");
}

NameDay ParseNameDayLine(std::string_view line, std::size_t line_number) {
  const std::vector<std::string_view> fields = SplitOn(line, '\t');
  if (fields.size() != 3) FailAtLine(line_number, "expected month, day and names separated by tabs");
  const std::optional<int> month = WholeNumber(fields[0]);
  const std::optional<int> day = WholeNumber(fields[1]);
  if (!month || !day || *month < 1 || *month > kMonths || *day < 1 || *day > kDaysInMonth[*month - 1])
    FailAtLine(line_number, "no such day: " + std::string(fields[0]) + "." + std::string(fields[1]) + ".");
  if (fields[2].empty()) FailAtLine(line_number, "no names");
  std::optional<std::string> names = Utf8ToCp1250(fields[2]);
  if (!names) FailAtLine(line_number, "the names cannot be written in Windows-1250: " + std::string(fields[2]));
  // The length is checked after conversion, where each character is one byte, whereas the UTF-8
  // text may be longer.
  if (names->size() > static_cast<std::size_t>(NameDayTextSize()))
    FailAtLine(line_number, "the names are longer than " + std::to_string(NameDayTextSize()) + " characters");
  return {*month, *day, std::move(*names)};
}

// Unlike Utf8ToCp1250, this throws logic_error; in this file it converts only the built-in sample
// texts.
std::string ToCp1250(std::string_view utf8) {
  std::optional<std::string> text = Utf8ToCp1250(utf8);
  if (!text) throw std::logic_error("not a Windows-1250 text: " + std::string(utf8));
  return std::move(*text);
}

void WriteTable(const std::string& component, const std::string& path, const std::vector<SchemaField>& fields,
                const std::function<void(TQhTable&)>& fill = {}) {
  // The field definitions are set before Open, and fill runs on the opened table.
  TQhTable table(component);
  table.FieldDefs = FieldDefinitions(fields);
  table.Open();
  if (fill) fill(table);
  table.SaveToFile(path);
}

void AppendSampleContact(TQhTable& contacts) {
  contacts.Append();
  for (const auto& [field, utf8] : kSampleContact) contacts.FieldByName(field).SetAsString(ToCp1250(utf8));
  contacts.Post();
}

}  // namespace

std::vector<NameDay> ParseNameDays(std::string_view tsv) {
  std::vector<std::string_view> lines = SplitOn(tsv, '\n');
  // Drops the one empty part that a final line break leaves, so a trailing newline is not read as
  // a blank row.
  if (!lines.empty() && lines.back().empty()) lines.pop_back();  // after the final line break
  for (std::string_view& line : lines)
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (lines.empty() || lines.front() != kNameDayHeader)
    FailAtLine(1, "expected the header \"honap<TAB>nap<TAB>nevnap\"");

  std::vector<NameDay> days;
  // Indexed by month-1 and day-1; ParseNameDayLine has already bounded both, so the lookup stays
  // in range.
  bool seen[kMonths][31] = {};
  for (std::size_t i = 1; i < lines.size(); ++i) {
    NameDay day = ParseNameDayLine(lines[i], i + 1);
    bool& already = seen[day.month - 1][day.day - 1];
    if (already) FailAtLine(i + 1, "the day " + std::to_string(day.month) + "." + std::to_string(day.day) + ". again");
    already = true;
    days.push_back(std::move(day));
  }
  // With no duplicates and only valid days, 366 rows can only mean every day of a leap year, so
  // this count also catches a missing day.
  if (days.size() != kDaysInLeapYear)
    throw std::runtime_error("expected every day of the year once: " + std::to_string(kDaysInLeapYear) +
                             " rows, found " + std::to_string(days.size()));
  return days;
}

void WriteDeliveredData(const std::string& program_folder, const std::vector<NameDay>& name_days) {
  // The side-file paths are derived from the database path's base, while the name-day and label
  // tables go straight into the program folder.
  const std::string database = DefaultDatabasePath(program_folder);
  const std::string base = BasePath(database);
  WriteTable("T1", database, TableFields(TableRole::Contacts), AppendSampleContact);
  WriteTable("K1", PhotoTablePath(base), TableFields(TableRole::Photos));
  WriteTable("C1", AttachmentTablePath(base), TableFields(TableRole::Attachments));
  WriteTable("P1", ReminderTablePath(base), TableFields(TableRole::Reminders));
  WriteTable("NN1", NameDayTablePath(program_folder), TableFields(TableRole::NameDays), [&](TQhTable& table) {
    for (const NameDay& day : name_days)
      table.AppendRecord({std::to_string(day.month), std::to_string(day.day), day.names});
  });
  WriteTable("NyTemp", LabelSelectionTablePath(program_folder), LabelSelectionFields());
  WriteTable("Temp", LabelPrintTablePath(program_folder), LabelPrintFields());
}

}  // namespace qht
