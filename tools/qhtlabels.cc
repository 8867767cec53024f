// qhtlabels: the contacts of a register as address labels in a PDF, one
// label each in the register's order, laid out and painted as the label
// window prints them. Needs no display.
#include <QGuiApplication>
#include <charconv>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/cp1250_input.h"
#include "app/database_tables.h"
#include "app/ini_file.h"
#include "app/output_guard.h"
#include "app/settings.h"
#include "printing/label_layout.h"
#include "printing/label_looks.h"
#include "printing/label_painter.h"
#include "printing/label_text.h"
#include "tables/db_error.h"

namespace qht {
namespace {

constexpr const char* kUsage =
    "usage: qhtlabels DATABASE OUT.pdf [--first N] [--frames] [--settings QHT.ini]\n"
    "Prints every contact of DATABASE as a label into OUT.pdf (replaced, never a table file),\n"
    "in the register's order, with the label layout of the settings file (the defaults\n"
    "without one; decimals with a comma or a point). --first N starts at label\n"
    "position N (1 to 22) of the first sheet, as the label window's \"Első cimke\";\n"
    "--frames draws a frame round every label.\n";

// Exit status for failures after the command line was understood (unreadable files, database
// errors, nothing to print, a failed write); success returns 0.
constexpr int kFailed = 1;
// Exit status for command-line mistakes; the tests expect 2 for every UsageError case.
constexpr int kWrongUsage = 2;
// Upper bound for --first, fixed here rather than taken from the layout in the settings file.
constexpr int kMostFirstPosition = 22;

// A separate type so Run can tell a command-line mistake from other failures, print the usage text
// after the message and return kWrongUsage; it must be caught before std::exception, which it
// derives from.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Options {
  std::string database;
  std::string out;
  // 1-based position on the first sheet; 1 skips nothing.
  int first = 1;
  bool frames = false;
  // Empty when --settings is not given, and then ReadSettings keeps the defaults.
  std::optional<std::string> settings_file;
};

int FirstPosition(const std::string& text) {
  int value = 0;
  // from_chars reads no leading spaces and no '+', so " 3" and "+3" fail, while "07" gives 7; an
  // overflowing number sets an error code instead of wrapping.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check rejects trailing text such as "3x"; "0", "-1" and "23" parse but fail the range.
  if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > kMostFirstPosition)
    throw UsageError("--first needs a whole number from 1 to 22, not \"" + text + "\"");
  return value;
}

// Options may come before, between or after the two operands, and a repeated option keeps its last
// value, so "--first 3 --first 5" gives 5; "-h" after the first word counts as an operand.
Options ParseOptions(const std::vector<std::string>& args) {
  Options options;
  std::vector<std::string> operands;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    // Advances i past the option's value so that word is not scanned again; the next word is taken
    // as is, even "--frames", and an option in last place throws.
    const auto value = [&]() -> const std::string& {
      if (i + 1 == args.size()) throw UsageError(word + " needs a value");
      return args[++i];
    };
    if (word == "--first") {
      options.first = FirstPosition(value());
    } else if (word == "--frames") {
      options.frames = true;
    } else if (word == "--settings") {
      options.settings_file = value();
    } else if (word.rfind("--", 0) == 0) {
      throw UsageError("unknown option " + word);
    } else {
      operands.push_back(word);
    }
  }
  if (operands.size() != 2) throw UsageError("a database and an output file are needed");
  options.database = operands[0];
  options.out = operands[1];
  return options;
}

Settings ReadSettings(const std::optional<std::string>& path) {
  Settings settings = DefaultSettings("");
  if (!path) return settings;
  // Binary mode hands IniFile::Parse the file's bytes unchanged, CRLF line ends included.
  std::ifstream in(*path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read the settings file " + *path);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // The file may come from a desk of another locale than the shell's.
  for (const std::string& key : LoadSettings(IniFile::Parse(bytes), settings, kEitherDecimalSeparator))
    std::cerr << "qhtlabels: warning: \"" << key << "\" of " << *path
              << " does not fit an A4 sheet; the nearest value that fits is used\n";
  return settings;
}

// In the register's order, as the label window lists them: by the field of the grid's ordering column.
std::vector<LabelLines> LabelsOfEveryContact(const std::string& database, const Settings& settings, int first) {
  TQhTable contacts("T1");
  DatabaseTables::OpenInRole(contacts, database, TableRole::Contacts);
  // Sets the table's ordering to the field of the grid column chosen by ordering_column, so rows
  // 0..RecordCount-1 below come in that order; the tests show IndexP=10 ordering by town.
  contacts.SetIndexFieldNames(settings.columns[static_cast<std::size_t>(settings.ordering_column)].field_name);
  // Skipped positions are filled with labels of five single-space lines; for --first 3, two of
  // them come first and the first contact lands on position 3.
  std::vector<LabelLines> labels(static_cast<std::size_t>(first - 1), LabelLines{" ", " ", " ", " ", " "});
  // Built after the ordering is set, and reads the table row by row.
  const LabelLineMaker lines_of(settings.label_rows, contacts);
  for (int row = 0; row < contacts.RecordCount(); ++row) labels.push_back(lines_of.LinesAt(row));
  return labels;
}

int Run(const std::vector<std::string>& args) {
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << kUsage;
    return 0;
  }
  try {
    const Options options = ParseOptions(args);
    // Checked before the settings or the database are read, so an output path naming a table file
    // of the database's set is refused before anything is written.
    if (LandsOnTable(*FileSystem::Default(), options.out, DatabaseSetFiles(options.database)))
      throw std::runtime_error(options.out + " is a table file; no labels are written over a table");
    const Settings settings = ReadSettings(options.settings_file);
    const std::vector<LabelLines> labels = LabelsOfEveryContact(options.database, settings, options.first);
    // Only the placeholders means the register was empty; stopping here, before PrintLabelsToPdf,
    // leaves no PDF behind.
    if (labels.size() == static_cast<std::size_t>(options.first - 1))
      throw std::runtime_error(options.database + " holds no contact: no labels to print");
    if (!PrintLabelsToPdf(QString::fromStdString(options.out), ConfigureReport(settings),
                          LineLooksFromSettings(settings), options.frames, labels))
      throw std::runtime_error("cannot write " + options.out);
    // The count leaves out the placeholders: three contacts with --first 22 still report 3.
    std::cout << labels.size() - (options.first - 1) << " labels written to " << options.out << '\n';
    return 0;
  } catch (const UsageError& e) {
    std::cerr << "qhtlabels: " << e.what() << '\n' << kUsage;
    return kWrongUsage;
  } catch (const EDatabaseError& e) {
    std::cerr << "qhtlabels: " << MessageText(e.Message()).toStdString() << '\n';
    return kFailed;
  } catch (const std::exception& e) {
    std::cerr << "qhtlabels: " << e.what() << '\n';
    return kFailed;
  }
}

}  // namespace
}  // namespace qht

int main(int argc, char** argv) {
  // Fonts and the PDF need a platform, never a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Created after the variable is set, since Qt chooses the platform plugin while constructing it;
  // argv[0], the program name, is left out of the arguments.
  QGuiApplication app(argc, argv);
  return qht::Run(std::vector<std::string>(argv + 1, argv + argc));
}
