/*
 * Keeps an initialisation file as an ordered list of sections, each an ordered list of key-value
 * pairs, so Serialize writes them back in the order they were first seen or written. Parse and the
 * Write methods both go through SectionFor, which keeps one section per name. All lookups go
 * through Find, and both compare names with SameText. The readers return the caller's default
 * whenever a value is missing or not in the exact form they accept.
 */
#include "app/ini_file.h"

#include <charconv>

#include "app/same_text.h"

namespace qht {
namespace {

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// A lone minus fails, since AllDigits rejects the empty rest, and a leading plus is never
// accepted.
bool IsWholeNumber(std::string_view text) { return AllDigits(text.starts_with('-') ? text.substr(1) : text); }

// [-]digits[<separator>digits][e[+|-]digits]: the shapes WriteDecimal produces.
bool IsShortDecimal(std::string_view text, char decimal_separator) {
  // With ',' as separator, "-1,5e+3" loses its minus, passes the power "3", and splits "1,5" into
  // two digit runs. ",5" and "1,2,3" fail because both sides of the first separator must be
  // nonempty digits.
  if (text.starts_with('-')) text.remove_prefix(1);
  const auto exponent = text.find_first_of("eE");
  if (exponent != std::string_view::npos) {
    std::string_view power = text.substr(exponent + 1);
    if (power.starts_with('+') || power.starts_with('-')) power.remove_prefix(1);
    if (!AllDigits(power)) return false;
    text = text.substr(0, exponent);
  }
  const auto separator = text.find(decimal_separator);
  if (separator == std::string_view::npos) return AllDigits(text);
  return AllDigits(text.substr(0, separator)) && AllDigits(text.substr(separator + 1));
}

std::string OneLine(std::string_view value) {
  std::string line(value);
  for (char& c : line)
    if (c == '\r' || c == '\n') c = ' ';
  return line;
}

}  // namespace

IniFile IniFile::Parse(std::string_view bytes) {
  IniFile file;
  Section* current = nullptr;
  while (!bytes.empty()) {
    // CR and LF each end a line, so a CRLF leaves an empty line between them, which the blank-line
    // test then skips.
    const auto end = bytes.find_first_of("\r\n");
    const std::string_view line = Trim(bytes.substr(0, end));
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);

    if (line.empty() || line.starts_with(';')) continue;
    if (line.starts_with('[')) {
      const std::string_view rest = line.substr(1);
      // A missing ']' takes the rest of the line as the name. Naming an existing section again
      // reopens it, so later keys join the first one.
      current = &file.SectionFor(Trim(rest.substr(0, rest.find(']'))));
      continue;
    }
    const auto equals = line.find('=');
    // Keys before the first section and lines without '=' are dropped.
    if (current == nullptr || equals == std::string_view::npos) continue;
    const std::string_view key = Trim(line.substr(0, equals));
    // Find also matches a repeat spelled in another case, so the first value of a key always
    // stands.
    if (key.empty() || file.Find(current->name, key) != nullptr) continue;
    current->entries.push_back({std::string(key), std::string(Trim(line.substr(equals + 1)))});
  }
  return file;
}

std::string IniFile::Serialize() const {
  std::string out;
  for (const Section& section : sections_) {
    if (!out.empty()) out += "\r\n";
    out += "[" + section.name + "]\r\n";
    for (const Entry& entry : section.entries) out += entry.key + "=" + entry.value + "\r\n";
  }
  return out;
}

bool IniFile::HasKey(std::string_view section, std::string_view key) const { return Find(section, key) != nullptr; }

std::string IniFile::ReadString(std::string_view section, std::string_view key, std::string_view default_value) const {
  const std::string* value = Find(section, key);
  return value != nullptr ? *value : std::string(default_value);
}

int IniFile::ReadInteger(std::string_view section, std::string_view key, int default_value) const {
  const std::string* value = Find(section, key);
  // A value outside int, such as 99999999999, passes the digit check, but from_chars reports it
  // out of range and the default comes back.
  if (value == nullptr || !IsWholeNumber(*value)) return default_value;
  int number = 0;
  const auto [end, error] = std::from_chars(value->data(), value->data() + value->size(), number);
  return error == std::errc() && end == value->data() + value->size() ? number : default_value;
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool default_value) const {
  return ReadInteger(section, key, default_value ? 1 : 0) != 0;
}

double IniFile::ReadDecimal(std::string_view section, std::string_view key, double default_value,
                            char decimal_separator) const {
  const std::string* value = Find(section, key);
  // A comma anywhere in the value chooses the comma; otherwise the point is used, so "5.8" and
  // "15" read either way.
  if (value != nullptr && decimal_separator == kEitherDecimalSeparator)
    decimal_separator = value->find(',') != std::string::npos ? ',' : '.';
  if (value == nullptr || !IsShortDecimal(*value, decimal_separator)) return default_value;
  std::string plain = *value;
  // from_chars reads only a point, so "5,8" becomes "5.8".
  if (const auto separator = plain.find(decimal_separator); separator != std::string::npos) plain[separator] = '.';
  double number = 0;
  const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), number);
  return error == std::errc() && end == plain.data() + plain.size() ? number : default_value;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  Section& target = SectionFor(section);
  for (Entry& entry : target.entries) {
    // A match keeps the key's stored spelling and place; only the value changes.
    if (SameText(entry.key, key)) {
      entry.value = OneLine(value);
      return;
    }
  }
  target.entries.push_back({std::string(key), OneLine(value)});
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
  WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteInteger(section, key, value ? 1 : 0);
}

void IniFile::WriteDecimal(std::string_view section, std::string_view key, double value, char decimal_separator) {
  char buffer[64];
  // General format with 15 significant digits drops trailing zeros and uses an exponent for large
  // or small values: 5.8 gives "5.8", 15 gives "15", and 1e20 gives "1e+20", a form IsShortDecimal
  // accepts.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
  std::string text(buffer, result.ptr);
  if (const auto point = text.find('.'); point != std::string::npos) text[point] = decimal_separator;
  WriteString(section, key, text);
}

const std::string* IniFile::Find(std::string_view section, std::string_view key) const {
  for (const Section& candidate : sections_) {
    if (!SameText(candidate.name, section)) continue;
    for (const Entry& entry : candidate.entries)
      if (SameText(entry.key, key)) return &entry.value;
    // The search stops at the first matching section, because SectionFor keeps names unique.
    return nullptr;
  }
  return nullptr;
}

IniFile::Section& IniFile::SectionFor(std::string_view section) {
  for (Section& candidate : sections_)
    if (SameText(candidate.name, section)) return candidate;
  sections_.push_back({std::string(section), {}});
  return sections_.back();
}

}  // namespace qht
