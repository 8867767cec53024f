#pragma once
// Real spreadsheet readers reading back a workbook: LibreOffice converts it
// to CSV under an English locale, where a missing code page would show, and
// Python's openpyxl reads the newer format. What they read comes back as rows
// of UTF-8 texts, numbers whole as "%d".
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/database_set.h"
#include "export/workbook/test_records.h"
#include "tables/cp1250.h"
#include "tables/qh_table.h"

namespace qht {

using Rows = std::vector<std::vector<std::string>>;

inline constexpr char kEnglishLocale[] = "LC_ALL=en_US.UTF-8 LANG=en_US.UTF-8";

inline std::string Quoted(const std::string& word) { return "'" + word + "'"; }

inline bool Runs(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

// Records of comma-separated fields; a quoted field may hold commas, doubled quotes and line breaks.
inline Rows ParseCsv(const std::string& text) {
  Rows rows(1, std::vector<std::string>(1));
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    std::string& field = rows.back().back();
    if (quoted) {
      if (c != '"') {
        field += c;
      } else if (i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else {
        quoted = false;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      rows.back().emplace_back();
    } else if (c == '\n') {
      rows.emplace_back(1);
    } else if (c != '\r') {
      field += c;
    }
  }
  if (rows.back().size() == 1 && rows.back()[0].empty()) rows.pop_back();
  return rows;
}

// A cell's line breaks as LF alone: the older format keeps CR LF, LibreOffice and the newer format LF.
inline std::string LineBreaksAsLf(std::string text) {
  for (auto at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) text.erase(at, 1);
  return text;
}

// The field names, then each contact's values as a reader shows them: `shown`
// of each text, the integer Azon in decimal.
inline Rows ContactCellTexts(TQhTable& table, std::string (*shown)(const std::string&)) {
  Rows rows;
  rows.emplace_back();
  for (int i = 0; i < table.FieldCount(); ++i) rows.back().push_back(table.Fields(i).FieldName());
  for (table.First(); !table.Eof(); table.Next()) {
    rows.emplace_back();
    for (const auto& field : TableFields(TableRole::Contacts)) {
      const std::string value = Cp1250ToUtf8(table.FieldByName(field.name).AsString());
      rows.back().push_back(field.type == TQhFieldType::Integer ? value : LineBreaksAsLf(shown(value)));
    }
  }
  return rows;
}

// LibreOffice's CSV of each workbook, converted in one run; empty rows when it fails.
inline std::vector<Rows> ReadByLibreOffice(const std::vector<std::string>& workbooks,
                                           const std::filesystem::path& folder) {
  // A profile of its own, so that a LibreOffice the user runs meanwhile is not disturbed.
  std::string command = std::string(kEnglishLocale) + " soffice -env:UserInstallation=file://" +
                        (folder / "profile").string() + " --headless --convert-to " +
                        Quoted("csv:Text - txt - csv (StarCalc):44,34,76") + " --outdir " + Quoted(folder.string());
  for (const std::string& workbook : workbooks) command += " " + Quoted(workbook);
  const bool converted = Runs(command);
  std::vector<Rows> read;
  for (const std::string& workbook : workbooks) {
    const std::filesystem::path csv = folder / (std::filesystem::path(workbook).stem().string() + ".csv");
    read.push_back(converted ? ParseCsv(ReadWholeFile(csv.string())) : Rows());
  }
  return read;
}

// With "--look" first, it also tells on stderr what the workbook says of its
// header row (frozen, filtered) and whether its first column was widened.
inline constexpr char kOpenpyxlToCsv[] = R"(
import csv, sys, openpyxl
sys.stdout.reconfigure(encoding="utf-8")
look = sys.argv[1] == "--look"
sheet = openpyxl.load_workbook(sys.argv[-1], read_only=not look).worksheets[0]
if look:
    print(sheet.freeze_panes, sheet.auto_filter.ref, sheet.column_dimensions["A"].width > 10, file=sys.stderr)
out = csv.writer(sys.stdout, lineterminator="\n")
def shown(value):
    if value is None:
        return ""
    if isinstance(value, float) and value == int(value):
        return "%d" % value
    return value
for row in sheet.iter_rows(values_only=True):
    out.writerow([shown(value) for value in row])
)";

// openpyxl's rows of `workbook`; `told` gets the look of its header row when asked for.
inline Rows ReadByOpenpyxl(const std::string& workbook, const std::filesystem::path& folder,
                           std::string* told = nullptr) {
  const std::string csv = (folder / "openpyxl.csv").string();
  const std::string look = (folder / "openpyxl.txt").string();
  const std::string command = std::string(kEnglishLocale) + " /usr/bin/python3 -c " + Quoted(kOpenpyxlToCsv) +
                              (told ? " --look " : " --fast ") + Quoted(workbook) + " >" + Quoted(csv) + " 2>" +
                              Quoted(look);
  if (std::system(command.c_str()) != 0) return {};
  if (told) *told = ReadWholeFile(look);
  return ParseCsv(ReadWholeFile(csv));
}

}  // namespace qht
