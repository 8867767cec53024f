/*
 * Reads and writes rows of separated values. DetectSeparator looks at the first row only. ReadCsv
 * walks the text once, appending each field's bytes to one CsvRow and handing the row to the
 * callback at each line break outside quotes. AppendCsvRow quotes a field only when it must.
 */
#include "exchange/csv_table.h"

#include <algorithm>

#include "exchange/byte_set.h"

namespace qht {
namespace {

bool NeedsQuotes(std::string_view field, char separator) {
  return std::any_of(field.begin(), field.end(),
                     [separator](char c) { return c == separator || c == '"' || c == '\r' || c == '\n'; });
}

}  // namespace

char DetectSeparator(std::string_view text) {
  std::size_t counts[3] = {0, 0, 0};
  constexpr char kSeparators[3] = {',', ';', '\t'};
  bool quoted = false;
  for (char c : text) {
    // A doubled quote flips the state twice, so it leaves it as it was.
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '\n') break;
    for (int i = 0; i < 3; ++i) counts[i] += c == kSeparators[i];
  }
  // max_element takes the first of equal counts, so ties go to the comma, then the semicolon:
  // "a;b,c" gives a comma.
  const auto most = std::max_element(std::begin(counts), std::end(counts));
  return *most == 0 ? ',' : kSeparators[most - std::begin(counts)];
}

void ReadCsv(std::string_view text, char separator,
             const std::function<void(const CsvRow&, std::size_t read)>& take) {
  CsvRow row;
  bool quoted = false;
  bool had_quotes_or_separator = false;
  const auto end_row = [&](std::size_t read) {
    // A line is blank only if no field has ended, no quote or separator was seen and the field is
    // empty, so a lone "" or ; still makes a row.
    const bool blank = row.empty() && !had_quotes_or_separator && row.FieldEmpty();
    if (!blank) {
      row.EndField();
      take(row, read);
    }
    row.Clear();
    had_quotes_or_separator = false;
  };
  const char special_bytes[] = {separator, '"', '\r', '\n'};
  const ByteSet specials(std::string_view(special_bytes, sizeof special_bytes));
  for (std::size_t i = 0; i < text.size();) {
    std::string& field = row.Text();
    if (quoted) {
      // Without a closing quote, the rest of the text joins the field and i passes the end, which
      // ends the loop.
      const std::size_t quote = std::min(text.find('"', i), text.size());
      field.append(text.substr(i, quote - i));
      const bool doubled = quote + 1 < text.size() && text[quote + 1] == '"';
      if (doubled) field += '"';
      quoted = doubled;
      i = quote + (doubled ? 2 : 1);
      continue;
    }
    const char c = text[i];
    // A quote opens quoting only at a field's start; anywhere else it falls to the plain run below
    // as a letter.
    if (c == '"' && row.FieldEmpty()) {
      quoted = had_quotes_or_separator = true;
      ++i;
    } else if (c == separator) {
      row.EndField();
      had_quotes_or_separator = true;
      ++i;
    } else if (c == '\n' || c == '\r') {
      // A CRLF counts as one break, and the bytes read include it.
      i += c == '\r' && i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
      end_row(i);
    } else {
      // A run up to the next character that means something; a quote inside a field is a letter.
      const std::size_t stop = std::min(specials.FindIn(text, i + 1), text.size());
      field.append(text.substr(i, stop - i));
      i = stop;
    }
  }
  // This takes a last row that has no line break; after a final break the row is empty and is
  // dropped.
  end_row(text.size());
}

void AppendCsvRow(std::string& out, std::span<const std::string_view> fields, char separator) {
  bool first = true;
  for (std::string_view field : fields) {
    if (!first) out += separator;
    first = false;
    if (!NeedsQuotes(field, separator)) {
      out += field;
      continue;
    }
    out += '"';
    for (char c : field) {
      if (c == '"') out += '"';
      out += c;
    }
    out += '"';
  }
  out += "\r\n";
}

}  // namespace qht
