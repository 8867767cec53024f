// qhtable: looks into, makes and fills table files from the command line.
// Texts are Windows-1250 in the file and UTF-8 on the terminal.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/database_tables.h"
#include "app/output_guard.h"
#include "app/set_consistency.h"
#include "exchange/database_files.h"
#include "export/table_cells.h"
#include "export/xlsx_workbook.h"
#include "tables/cp1250.h"
#include "tables/file_system.h"
#include "tables/qh_table.h"
#include "tables/record_codec.h"
#include "tools/dump_format.h"
#ifdef QHT_WITH_CARDDAV
#include "carddav/sync_command.h"
#endif

namespace qht {
namespace {

// Goes to stdout with exit 0 after --help or -h, and to stderr after any UsageError. The CardDAV
// lines are compiled in only with QHT_WITH_CARDDAV, as the command is in CommandNamed.
constexpr const char* kUsage =
    "usage:\n"
    "  qhtable check FILE\n"
    "  qhtable info FILE\n"
    "  qhtable dump FILE [--order FIELDS] [--ci] [--desc]\n"
    "  qhtable create FILE NAME:TYPE[:SIZE]...\n"
    "  qhtable append FILE [--partial] < RECORDS\n"
    "  qhtable find FILE FIELDS VALUE... [--order FIELDS] [--partial] [--ci]\n"
    "  qhtable xls FILE OUT | xlsx FILE OUT\n"
    "  qhtable vcard-import DB FILE | csv-import DB FILE\n"
    "  qhtable vcard-export DB FILE [--3.0] | csv-export DB FILE\n"
#ifdef QHT_WITH_CARDDAV
    "  qhtable carddav-sync DB URL --user NAME [--accept-certificate SHA256] [--allow-deletions]\n"
#endif
    "  qhtable check-set DB [--repair]\n"
    "TYPE is SmallInt, Integer, Boolean, Double, Currency, Date, Time, DateTime, AutoInc,\n"
    "SmallStr, String, BLOB, Memo, FmtMemo, Graphic, or Text (SmallStr up to 35, String above);\n"
    "text types need a SIZE. FIELDS are separated by \";\". Records are lines of TAB-separated\n"
    "values in the dump format. append --partial takes a damaged file as far as it can be read;\n"
    "before it is written, its original bytes are kept beside it as FILE.serult.\n"
    "xls writes the table as an Excel worksheet, field names first, replacing OUT; xlsx as an\n"
    "Excel 2007+ workbook. Neither writes over a table file.\n"
    "vcard-import and csv-import add the contacts of FILE (UTF-8) to the database DB, numbered\n"
    "after its highest Azon, with their photos where DB has a photo table; vcard-export (vCard 4.0,\n"
    "or 3.0 with --3.0) and csv-export write the contacts of DB into FILE, replacing it.\n"
#ifdef QHT_WITH_CARDDAV
    "carddav-sync syncs DB both ways with the CardDAV address book at URL (the server or the\n"
    "address book); the password comes from QHT_CARDDAV_PASSWORD, the keyring or a question.\n"
#endif
    "check-set tells where the tables of the database set DB disagree: rows of a contact that is\n"
    "not there, pictures of DB_Fotok without a row, rows whose picture is missing, numbers given\n"
    "twice; it exits 1 when it finds any. --repair moves the rows and pictures no contact owns\n"
    "into new files beside the set (DB_Foto_arva.qh … and DB_Fotok_arva/), deleting nothing.\n";

// kFailed comes from a Failure, an engine error or any other exception. It also comes from a find
// that matches nothing and from a check-set that still finds problems. kWrongUsage comes only from
// a UsageError.
constexpr int kFailed = 1;
constexpr int kWrongUsage = 2;

// Wrong use of the command line: exit 2 with the usage text.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Anything else that stops a command: exit 1 with the message.
struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Operands keep the order they were given in. order is set only by --order, and each flag stays
// false unless its option appears.
struct CommandLine {
  std::vector<std::string> operands;
  std::optional<std::string> order;
  bool ci = false;
  bool desc = false;
  bool partial = false;
  bool vcard30 = false;
  bool repair = false;
};

// Splits the words after the command into operands and the options it allows.
CommandLine ParseCommandLine(const std::vector<std::string>& words, const std::vector<std::string>& allowed) {
  CommandLine line;
  const auto allows = [&](const std::string& option) {
    return std::find(allowed.begin(), allowed.end(), option) != allowed.end();
  };
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    // A word counts as an option only if it starts with "--". "-h", "-" or a negative number such
    // as "-3" are operands, and "--" alone is an unknown option.
    if (word.size() < 2 || word.compare(0, 2, "--") != 0) {
      line.operands.push_back(word);
    } else if (!allows(word)) {
      throw UsageError("unknown option " + word);
    } else if (word == "--order") {
      // --order takes the next word whatever it is, even one starting with "--". A repeated
      // --order keeps the last list; "dump a.qh --order" with nothing after it is a usage error.
      if (i + 1 == words.size()) throw UsageError("--order needs the names of fields");
      line.order = words[++i];
    } else {
      (word == "--ci"       ? line.ci
       : word == "--desc"   ? line.desc
       : word == "--3.0"    ? line.vcard30
       : word == "--repair" ? line.repair
                            : line.partial) = true;
    }
  }
  return line;
}

// A text from the command line as Windows-1250.
std::string FromTerminal(const std::string& utf8, const std::string& what) {
  // Utf8ToCp1250 gives nothing when a character has no Windows-1250 byte. The message quotes the
  // text as it was typed, in UTF-8.
  std::optional<std::string> bytes = Utf8ToCp1250(utf8);
  if (!bytes) throw Failure(what + " '" + utf8 + "' holds a character that Windows-1250 cannot hold");
  return *bytes;
}

// An engine message names fields and values in Windows-1250 and the file by
// the path the terminal gave. The rest is shown as a dump shows a text, so
// that a zero byte in a name is seen and does not cut the message.
std::string ToTerminal(std::string_view message, std::string_view path) {
  std::string shown;
  // Each place where the path occurs is copied as it was typed, and each piece between is escaped.
  // With message "Error opening file /x/a.qh" and path "/x/a.qh", the first pass escapes "Error
  // opening file ", adds the path, then escapes "" and returns. An empty path escapes the whole
  // message. The tests show Windows-1250 bytes C3 A1 coming out as "Ăˇ" and a zero byte as "\0".
  for (;;) {
    const auto at = path.empty() ? std::string_view::npos : message.find(path);
    shown += EscapeText(message.substr(0, at));
    if (at == std::string_view::npos) return shown;
    shown += path;
    message.remove_prefix(at + path.size());
  }
}

struct ViewOrder {
  // fields is the field list as typed, in UTF-8; sort_options holds the vso flags.
  std::optional<std::string> fields;
  unsigned sort_options = 0;
};

// Opens a table file in the given order; a partial load is reported on stderr.
void OpenTable(TQhTable& table, const std::string& path, bool partial_open, const ViewOrder& order = {}) {
  // Name, partial flag, sort options and index fields are all set before Open, which loads the
  // records. Without partial_open a damaged file makes Open throw; with it, the records before the
  // damage are kept and Damage() reports them.
  table.SetTableName(path);
  table.PartialOpen = partial_open;
  table.SetSortOptions(order.sort_options);
  if (order.fields) table.SetIndexFieldNames(FromTerminal(*order.fields, "the field list"));
  table.Open();
  // The warning goes to stderr, so the stdout of dump or info holds only the table.
  if (const std::optional<TQhDamage> damage = table.Damage())
    std::cerr << "warning: " << path << " is damaged; the " << damage->records_read
              << " records before the damage were read: " << ToTerminal(damage->message, path) << '\n';
}

// Field names are escaped like values, so the header reads as one more dump line.
std::string HeaderLine(TQhTable& table) {
  std::vector<std::string> names;
  for (int i = 0; i < table.FieldCount(); ++i) names.push_back(EscapeText(table.Fields(i).FieldName()));
  return JoinDumpLine(names);
}

// Reads the row by its number, not through the current record, joining the encoded values with
// tabs. Dump and Find both print through it, so their lines have one shape.
std::string RecordLine(const TQhTable& table, int row) {
  std::string line;
  for (std::size_t i = 0; i < static_cast<std::size_t>(table.FieldCount()); ++i) {
    if (i > 0) line += '\t';
    line += EncodeDumpValue(table.Descriptor(i), table.ValueAt(row, i));
  }
  return line;
}

// A dump shows the text a file stores; where that is longer than its field,
// which the program reads cut to the field's size, it says so.
void WarnOfTooLongTexts(const TQhTable& table, int row) {
  for (std::size_t i = 0; i < static_cast<std::size_t>(table.FieldCount()); ++i) {
    const TQhField& field = table.Descriptor(i);
    // VisibleText gives the characters the dump will show. Non-text fields are skipped, and a
    // negative Size counts as 0. Example: Nev of size 5 storing "abcdefghij" gives 10 > 5 and
    // warns "record 1", because row is 0-based.
    const std::size_t stored = VisibleText(table.ValueAt(row, i)).size();
    if (!IsTextType(field.FieldType) || stored <= static_cast<std::size_t>(std::max<int>(field.Size, 0))) continue;
    std::cerr << "warning: record " << row + 1 << ", field '" << EscapeText(field.Name) << "' stores " << stored
              << " characters, more than its size " << field.Size << '\n';
  }
}

void ExpectOperands(const CommandLine& line, std::size_t count) {
  // Only operands are counted; options never fill an operand's place.
  if (line.operands.size() != count) throw UsageError("wrong number of arguments");
}

int Check(const std::vector<std::string>& words) {
  const CommandLine line = ParseCommandLine(words, {});
  ExpectOperands(line, 1);
  TQhTable table;
  // Opens without partial, so any damage throws and the command exits 1 with the engine's message.
  // "ok N" is printed only for a file that loads whole.
  OpenTable(table, line.operands[0], false);
  std::cout << "ok " << table.RecordCount() << '\n';
  return 0;
}

int Info(const std::vector<std::string>& words) {
  const CommandLine line = ParseCommandLine(words, {});
  ExpectOperands(line, 1);
  TQhTable table;
  // Opens partially, so a damaged file still shows its fields after the warning. Notes are printed
  // only when the file has any.
  OpenTable(table, line.operands[0], true);
  std::cout << "records: " << table.RecordCount() << '\n' << "fields: " << table.FieldCount() << '\n';
  for (int i = 0; i < table.FieldCount(); ++i) {
    const TField& field = table.Fields(i);
    std::cout << EscapeText(field.FieldName()) << '\t' << FieldTypeName(field.EngineType()) << '\t' << field.Size()
              << '\n';
  }
  if (!table.StoredNotes().empty()) std::cout << "notes: " << EscapeText(table.StoredNotes()) << '\n';
  return 0;
}

int Dump(const std::vector<std::string>& words) {
  const CommandLine line = ParseCommandLine(words, {"--order", "--ci", "--desc"});
  ExpectOperands(line, 1);
  TQhTable table;
  // --ci and --desc become view sort flags that work with the --order fields.
  OpenTable(table, line.operands[0], true,
            {line.order, (line.ci ? vsoCaseInsensitive : 0u) | (line.desc ? vsoDescendSort : 0u)});
  std::string out = HeaderLine(table) + '\n';
  for (int row = 0; row < table.RecordCount(); ++row) {
    // A record's warning reaches stderr before its line is written to stdout.
    WarnOfTooLongTexts(table, row);
    out += RecordLine(table, row);
    out += '\n';
    // Output is gathered and written out each time it reaches 1 MiB, so a large table is never
    // held whole as text.
    if (out.size() >= (1u << 20)) {
      std::cout << out;
      out.clear();
    }
  }
  std::cout << out;
  return 0;
}

// "NAME:TYPE[:SIZE]" as a field definition.
FieldDefinition ParseFieldArgument(const std::string& argument) {
  // Example: "Nev:SmallStr:8" gives name "Nev", type "SmallStr" and size "8". "Nev:Text" has no
  // second colon, so the type runs to the end and there is no size. In "a:String:4:5" the size
  // text "4:5" fails the whole-number check below.
  const auto first = argument.find(':');
  if (first == std::string::npos) throw UsageError("'" + argument + "' is not NAME:TYPE[:SIZE]");
  const auto second = argument.find(':', first + 1);
  const std::string name = argument.substr(0, first);
  const std::string type_name = argument.substr(first + 1, second == std::string::npos ? second : second - first - 1);
  const std::optional<std::string> size_text =
      second == std::string::npos ? std::nullopt : std::optional(argument.substr(second + 1));
  const std::string where = "field '" + name + "': ";

  const bool is_text = type_name == "Text" || type_name == "SmallStr" || type_name == "String";
  // Text is looked up as String. Its size range stays 0 to kMaxStringLength, with no lower bound
  // from SmallStr.
  const std::optional<TQhFieldType> type = type_name == "Text" ? TQhFieldType::String : FieldTypeFromName(type_name);
  if (!type || *type == TQhFieldType::Unknown) throw UsageError(where + "unknown type " + type_name);
  // A size is present exactly when the type is a text type. "Nev:Text" and "Azon:Integer:4" are
  // both usage errors.
  if (is_text != size_text.has_value())
    throw UsageError(where + (is_text ? "a text field needs a size" : "only text fields take a size"));
  int size = 0;
  if (size_text) {
    const auto [end, ec] = std::from_chars(size_text->data(), size_text->data() + size_text->size(), size);
    // String starts above the SmallStr limit and SmallStr ends at it, so SmallStr:36 and String:20
    // are refused, as the usage test expects.
    const int low = type_name == "String" ? kMaxSmallStrSize + 1 : 0;
    const int high = type_name == "SmallStr" ? kMaxSmallStrSize : kMaxStringLength;
    // from_chars must use the whole text. "8x", "" and an overflowing number fail, and "-1" parses
    // but falls below low.
    if (ec != std::errc() || end != size_text->data() + size_text->size() || size < low || size > high)
      throw UsageError(where + "the size of a " + type_name + " is a number from " + std::to_string(low) + " to " +
                       std::to_string(high));
  }
  // The name is converted only after type and size pass. A wrong type is a usage error (exit 2); a
  // name Windows-1250 cannot hold is a Failure (exit 1).
  return {FromTerminal(name, "the field name"), DatasetFieldType(*type), size};
}

// The name as the file stores it, for telling two fields apart.
std::string StoredName(const std::string& name) {
  // Example: "Ne v" and "NE_V" both give "NE_V", so they count as the same field.
  std::string stored = name;
  for (char& c : stored) c = c == ' ' ? '_' : c;
  return Cp1250ToUpper(stored);
}

void CheckFieldNames(const std::vector<FieldDefinition>& definitions) {
  std::vector<std::string> seen;
  for (const FieldDefinition& def : definitions) {
    // The shown form is made first so that every message below can quote the name in UTF-8.
    const std::string shown = Cp1250ToUtf8(def.name);
    // An empty name is a usage error, while a control character or a repeated name is a Failure.
    if (def.name.empty()) throw UsageError("a field needs a name");
    for (char c : def.name)
      if (static_cast<unsigned char>(c) < 0x20) throw Failure("field '" + shown + "': a name holds no control characters");
    if (std::find(seen.begin(), seen.end(), StoredName(def.name)) != seen.end())
      throw Failure("field '" + shown + "' is named twice");
    seen.push_back(StoredName(def.name));
  }
}

int Create(const std::vector<std::string>& words) {
  const CommandLine line = ParseCommandLine(words, {});
  // At least one field is needed after the file.
  if (line.operands.size() < 2) throw UsageError("create needs a file and at least one field");
  const std::string& path = line.operands[0];
  std::vector<FieldDefinition> definitions;
  // Every field is parsed and checked before the file system is touched, so a wrong argument
  // leaves no file behind.
  for (std::size_t i = 1; i < line.operands.size(); ++i) definitions.push_back(ParseFieldArgument(line.operands[i]));
  CheckFieldNames(definitions);
  FileSystem& files = *FileSystem::Default();
  // A new table never replaces a file: that file may hold someone's records.
  if (files.FileExists(path)) throw Failure(path + " already exists");
  // The new, empty table is written whole in one atomic write, and its status decides the exit
  // code.
  const FsStatus status = WriteFileAtomically(files, path, *NewTableImage(definitions));
  if (!status.ok()) throw Failure(status.error);
  return 0;
}

// The lines of a text; a last line ending is no extra empty line, CR LF counts as one.
std::vector<std::string_view> Lines(std::string_view text) {
  // Example: "a\r\nb\n" gives {"a", "b"}, "a\n\nb" gives {"a", "", "b"}, and empty text gives no
  // lines.
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return lines;
}

// The value bytes of every record of the input, or the first fault found.
std::vector<std::vector<std::string>> ParseRecords(TQhTable& table, std::string_view input) {
  // Every line is decoded and checked before anything is appended, so one wrong line leaves the
  // file as it was. Line numbers count every line from 1, empty ones included.
  std::vector<std::vector<std::string>> records;
  const auto field_count = static_cast<std::size_t>(table.FieldCount());
  int number = 0;
  for (std::string_view text : Lines(input)) {
    const std::string where = "line " + std::to_string(++number);
    const std::vector<std::string_view> texts = SplitDumpLine(text);
    if (texts.size() != field_count)
      throw Failure(where + ": " + std::to_string(texts.size()) + " values, but the table has " +
                    std::to_string(field_count) + " fields");
    std::vector<std::string> values;
    for (std::size_t i = 0; i < field_count; ++i) {
      const TQhField& field = table.Descriptor(i);
      const std::string field_where = where + ", field '" + EscapeText(field.Name) + "': ";
      DecodedValue decoded = DecodeDumpValue(field, texts[i]);
      if (!decoded.value) throw Failure(field_where + decoded.error);
      // The engine never stores a written AutoInc value; dropping it silently would lose it.
      if (field.FieldType == TQhFieldType::AutoInc && !decoded.value->empty())
        throw Failure(field_where + "an AutoInc field cannot be written; leave it empty or 0");
      values.push_back(std::move(*decoded.value));
    }
    records.push_back(std::move(values));
  }
  return records;
}

int Append(const std::vector<std::string>& words) {
  const CommandLine line = ParseCommandLine(words, {"--partial"});
  ExpectOperands(line, 1);
  TQhTable table;
  // Only when asked: the save drops the records after the damage from the file.
  OpenTable(table, line.operands[0], line.partial);
  // All of stdin is read before parsing starts.
  const std::string input(std::istreambuf_iterator<char>(std::cin), {});
  const auto records = ParseRecords(table, input);
  // With no records the file is not saved at all, so a damaged file opened with --partial is
  // neither cut nor copied.
  if (records.empty()) return 0;
  for (const auto& values : records) {
    table.Append();
    // Values are set by position, in the same field order the dump prints.
    for (std::size_t i = 0; i < values.size(); ++i) table.Fields(static_cast<int>(i)).SetAsBytes(values[i]);
    table.Post();
  }
  // Saves over the file it was opened from. After a partial open the records past the damage are
  // gone from it; the tests show the original copied first to FILE.serult, or to FILE.serult.2
  // when that name is taken.
  table.SaveToFile(table.FilePath());
  if (const std::optional<TQhDamage> damage = table.Damage(); damage && damage->original_kept)
    std::cerr << "the damaged original of " << damage->file << " is kept as " << damage->original_copy << '\n';
  return 0;
}

std::size_t CountNames(const std::string& names) {
  std::size_t count = 0;
  std::size_t start = 0;
  // start may equal the size, so the part after a last ';' is visited too. A part counts when its
  // first non-space lies before its end. Example: "Irsz;Azon" gives 2, "Nev; ;" gives 1, "" gives
  // 0.
  while (start <= names.size()) {
    const auto end = std::min(names.find(';', start), names.size());
    if (names.find_first_not_of(' ', start) < end) ++count;
    start = end + 1;
  }
  return count;
}

int Find(const std::vector<std::string>& words) {
  const CommandLine line = ParseCommandLine(words, {"--order", "--partial", "--ci"});
  if (line.operands.size() < 3) throw UsageError("find needs a file, the fields and their values");
  const std::string key_fields = FromTerminal(line.operands[1], "the field list");
  std::vector<std::string> values;
  for (std::size_t i = 2; i < line.operands.size(); ++i) values.push_back(FromTerminal(line.operands[i], "the value"));
  // The count uses the converted list, and the message quotes the list as typed.
  if (values.size() != CountNames(key_fields))
    throw UsageError("give one value for each of the fields " + line.operands[1]);
  TQhTable table;
  // The view gets the --order fields but no sort flags. Here --ci only changes how values are
  // matched.
  OpenTable(table, line.operands[0], true, {line.order, 0});
  const unsigned options = (line.ci ? loCaseInsensitive : 0u) | (line.partial ? loPartialKey : 0u);
  // No match exits 1 with nothing on stdout.
  if (!table.Locate(key_fields, values, options)) return kFailed;
  // RecNo is the 1-based place in the view, so the row passed to RecordLine is one less. Example:
  // "ŐSZ" with --partial --ci in Nev order prints 3.
  std::cout << table.RecNo() << '\t' << RecordLine(table, table.RecNo() - 1) << '\n';
  return 0;
}

// An output never replaces a table: `table`'s own file, its set's or any other.
void RefuseOutputOverTable(const std::string& table, const std::string& out) {
  // Checked against every file of the table's set. The tests show that a link to a table and a
  // table copied outside the set are refused too.
  if (LandsOnTable(*FileSystem::Default(), out, DatabaseSetFiles(table)))
    throw Failure(out + " is a table file; qhtable writes no output over a table");
}

// What tells the two workbook formats apart: the room of a worksheet and the writer.
struct WorkbookFormat {
  // max_rows counts the row of field names, so the message offers max_rows - 1 records.
  bool (*fits)(const TQhDataset& table);
  int max_rows;
  int max_columns;
  FsStatus (*write)(TQhTable& table, const std::string& out);
};

FsStatus WriteXls(TQhTable& table, const std::string& out) {
  // All cells are queued first and then written by one WriteToFile, whose status is passed back.
  TXLSfile xls;
  xls.FileName = out;
  QueueTableCells(table, xls);
  return xls.WriteToFile();
}

FsStatus WriteXlsx(TQhTable& table, const std::string& out) {
  return WriteXlsxWorkbook(table, *FileSystem::Default(), out);
}

constexpr WorkbookFormat kXls{FitsWorksheet, TXLSfile::kMaxRows, TXLSfile::kMaxColumns, WriteXls};
constexpr WorkbookFormat kXlsx{FitsXlsxWorksheet, kXlsxMaxRows, kXlsxMaxColumns, WriteXlsx};

// FILE OUT: the table as one worksheet of `format`, field names first.
int WriteWorkbook(const std::vector<std::string>& words, const WorkbookFormat& format) {
  const CommandLine line = ParseCommandLine(words, {});
  ExpectOperands(line, 2);
  const std::string& path = line.operands[0];
  // The refusal comes before the table is opened, and the fit check below comes before any
  // writing. Either one stops the command with OUT untouched.
  RefuseOutputOverTable(path, line.operands[1]);
  TQhTable table;
  OpenTable(table, path, true);
  if (!format.fits(table))
    throw Failure(path + " has " + std::to_string(table.RecordCount()) + " records of " +
                  std::to_string(table.FieldCount()) + " fields; a worksheet holds " +
                  std::to_string(format.max_rows - 1) + " under the field names, of at most " +
                  std::to_string(format.max_columns) + " fields");
  const FsStatus status = format.write(table, line.operands[1]);
  if (!status.ok()) throw Failure(status.error);
  return 0;
}

using Words = std::vector<std::string>;

int ImportAddressBook(const Words& words, AddressBookFormat format) {
  const CommandLine line = ParseCommandLine(words, {});
  ExpectOperands(line, 2);
  // The lines the import returns go to stdout.
  for (const std::string& text : ImportIntoDatabase(line.operands[0], line.operands[1], format))
    std::cout << text << '\n';
  return 0;
}

int ExportAddressBook(const Words& words, AddressBookFormat format) {
  // Only vCard export takes --3.0; with csv-export it is an unknown option. The flag turns the
  // format into vCard 3.0.
  const CommandLine line = ParseCommandLine(words, format == AddressBookFormat::kCsv ? Words{} : Words{"--3.0"});
  ExpectOperands(line, 2);
  for (const std::string& text : ExportDatabase(line.operands[0], line.operands[1],
                                                line.vcard30 ? AddressBookFormat::kVCard30 : format))
    std::cerr << text << '\n';
  return 0;
}

// Every side file of the set that is there takes part; a missing one is
// only said, since the set works without it.
int CheckSetCommand(const Words& words) {
  const CommandLine line = ParseCommandLine(words, {"--repair"});
  ExpectOperands(line, 1);
  const std::string& database = line.operands[0];
  DatabaseTables tables;
  // A damaged table is read up to its damage and said on stderr; the check goes on with what was
  // read.
  tables.SetLoadWarningHandler([](const TQhTable& table, const std::string& warning) {
    std::cerr << "warning: " << table.FilePath() << " is damaged; only the records before the damage were read: "
              << ToTerminal(warning, table.FilePath()) << '\n';
  });
  tables.OpenContacts(database, "");
  // An empty error means the side file is missing; otherwise its error is shown with its path kept
  // as given.
  for (const DatabaseTables::SideFileProblem& problem : tables.OpenSideTables(BasePath(database)))
    std::cerr << "warning: " << problem.path << ": "
              << (problem.error.empty() ? "missing" : ToTerminal(problem.error, problem.path)) << '\n';
  FileSystem& files = *FileSystem::Default();
  SetProblems problems = CheckSet(tables, database, files);
  for (const std::string& finding : DescribeSetProblems(problems)) std::cout << finding << '\n';
  // After a repair the set is checked again, so the exit code and the closing "ok" follow the
  // repaired set. Without --repair, any finding exits 1.
  if (line.repair && !problems.Empty()) {
    for (const std::string& moved : RepairSet(tables, database, files)) std::cout << moved << '\n';
    problems = CheckSet(tables, database, files);
  }
  if (!problems.Empty()) return kFailed;
  std::cout << "ok\n";
  return 0;
}

using Command = int (*)(const Words&);

std::optional<Command> CommandNamed(const std::string& name) {
  // Lambdas without captures turn into plain Command pointers. Names match exactly and are
  // case-sensitive.
  const std::pair<const char*, Command> commands[] = {{"check", Check},   {"info", Info},     {"dump", Dump},
                                                      {"create", Create}, {"append", Append}, {"find", Find},
      {"xls", [](const Words& words) { return WriteWorkbook(words, kXls); }},
      {"xlsx", [](const Words& words) { return WriteWorkbook(words, kXlsx); }},
      {"vcard-import", [](const Words& words) { return ImportAddressBook(words, AddressBookFormat::kVCard40); }},
      {"csv-import", [](const Words& words) { return ImportAddressBook(words, AddressBookFormat::kCsv); }},
      {"vcard-export", [](const Words& words) { return ExportAddressBook(words, AddressBookFormat::kVCard40); }},
      {"csv-export", [](const Words& words) { return ExportAddressBook(words, AddressBookFormat::kCsv); }},
#ifdef QHT_WITH_CARDDAV
      {"carddav-sync", [](const Words& words) { return RunCardDavSync(words, std::cout, std::cerr); }},
#endif
      {"check-set", CheckSetCommand},
  };
  for (const auto& [command_name, command] : commands)
    if (name == command_name) return command;
  return std::nullopt;
}

// The FILE a command works on: its first operand.
std::string FileOperand(const std::vector<std::string>& words) {
  // Parsed again with every option any command takes, only to learn the path an engine message
  // should keep as typed. --order still takes its next word, so "dump a.qh --order Kod" gives
  // "a.qh". On a usage error the path is empty and the whole message is escaped.
  try {
    const CommandLine line =
        ParseCommandLine(words, {"--order", "--ci", "--desc", "--partial", "--3.0", "--repair"});
    return line.operands.empty() ? std::string() : line.operands[0];
  } catch (const UsageError&) {
    return {};
  }
}

int Run(const std::vector<std::string>& args) {
  // --help and -h count only as the first word.
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << kUsage;
    return 0;
  }
  try {
    const std::optional<Command> command = args.empty() ? std::nullopt : CommandNamed(args[0]);
    if (!command) throw UsageError(args.empty() ? "no command given" : "unknown command " + args[0]);
    // The command word is dropped, so each command sees only its own words.
    return (*command)(std::vector<std::string>(args.begin() + 1, args.end()));
  } catch (const UsageError& e) {
    std::cerr << "qhtable: " << e.what() << '\n' << kUsage;
    return kWrongUsage;
  } catch (const EDatabaseError& e) {
    const std::vector<std::string> words(args.begin() + 1, args.end());
    std::cerr << ToTerminal(e.Message(), FileOperand(words)) << '\n';
    return kFailed;
  } catch (const std::exception& e) {
    std::cerr << e.what() << '\n';
    return kFailed;
  }
}

}  // namespace
}  // namespace qht

int main(int argc, char** argv) {
  // Unties the C++ streams from C stdio so that cout and cerr buffer on their own.
  std::ios::sync_with_stdio(false);
  // argv[0] is left out; Run sees only the words after the program name.
  return qht::Run(std::vector<std::string>(argv + 1, argv + argc));
}
