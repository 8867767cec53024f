#include "exchange/csv_table.h"

#include <algorithm>
#include <vector>

#include "exchange/byte_set.h"

namespace qht {
namespace {

bool NeedsQuotes(std::string_view field, char separator) {
  return std::any_of(field.begin(), field.end(),
                     [separator](char c) { return c == separator || c == '"' || c == '\r' || c == '\n'; });
}

// The fields of the row being read: the first `count`; the others keep their room.
class RowFields {
 public:
  std::string& Current() { return fields_[count_]; }
  void EndField() {
    if (++count_ == fields_.size()) fields_.emplace_back();
    fields_[count_].clear();
  }
  // The row, ended with its last field, or nothing for a blank line.
  CsvRow End(bool had_separator) {
    const bool blank = count_ == 0 && !had_separator && Current().empty();
    if (!blank) EndField();
    const CsvRow row(fields_.data(), blank ? 0 : count_);
    count_ = 0;
    return row;
  }
  void Start() { fields_[0].clear(); }

 private:
  std::vector<std::string> fields_ = std::vector<std::string>(1);
  std::size_t count_ = 0;
};

}  // namespace

char DetectSeparator(std::string_view text) {
  std::size_t counts[3] = {0, 0, 0};
  constexpr char kSeparators[3] = {',', ';', '\t'};
  bool quoted = false;
  for (char c : text) {
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '\n') break;
    for (int i = 0; i < 3; ++i) counts[i] += c == kSeparators[i];
  }
  const auto most = std::max_element(std::begin(counts), std::end(counts));
  return *most == 0 ? ',' : kSeparators[most - std::begin(counts)];
}

void ReadCsv(std::string_view text, char separator, const std::function<void(CsvRow, std::size_t read)>& take) {
  RowFields fields;
  bool quoted = false;
  bool had_quotes_or_separator = false;
  const auto end_row = [&](std::size_t read) {
    const CsvRow row = fields.End(had_quotes_or_separator);
    if (!row.empty()) take(row, read);
    fields.Start();
    had_quotes_or_separator = false;
  };
  const char special_bytes[] = {separator, '"', '\r', '\n'};
  const ByteSet specials(std::string_view(special_bytes, sizeof special_bytes));
  for (std::size_t i = 0; i < text.size();) {
    std::string& field = fields.Current();
    if (quoted) {
      const std::size_t quote = std::min(text.find('"', i), text.size());
      field.append(text.substr(i, quote - i));
      const bool doubled = quote + 1 < text.size() && text[quote + 1] == '"';
      if (doubled) field += '"';
      quoted = doubled;
      i = quote + (doubled ? 2 : 1);
      continue;
    }
    const char c = text[i];
    if (c == '"' && field.empty()) {
      quoted = had_quotes_or_separator = true;
      ++i;
    } else if (c == separator) {
      fields.EndField();
      had_quotes_or_separator = true;
      ++i;
    } else if (c == '\n' || c == '\r') {
      i += c == '\r' && i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
      end_row(i);
    } else {
      // A run up to the next character that means something; a quote inside a field is a letter.
      const std::size_t stop = std::min(specials.FindIn(text, i + 1), text.size());
      field.append(text.substr(i, stop - i));
      i = stop;
    }
  }
  end_row(text.size());
}

void AppendCsvRow(std::string& out, std::initializer_list<std::string_view> fields, char separator) {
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
