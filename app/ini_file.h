#pragma once
// The initialisation-file form of the settings file: "[Section]" lines and
// "Key=Value" lines, kept as Windows-1250 bytes.
#include <string>
#include <string_view>
#include <vector>

namespace qht {

// A decimal separator that reads a comma and a point alike, for a file that may come from any locale.
inline constexpr char kEitherDecimalSeparator = '\0';

class IniFile {
 public:
  struct Entry {
    std::string key;
    std::string value;
  };
  struct Section {
    std::string name;
    std::vector<Entry> entries;
  };

  IniFile() = default;

  // Reads any bytes: lines that are neither a section nor a key are skipped,
  // names and values lose surrounding blanks, and of a key given twice in a
  // section the first one counts; a section given twice is one section.
  static IniFile Parse(std::string_view bytes);
  // CRLF line ends, a blank line between sections.
  std::string Serialize() const;

  const std::vector<Section>& Sections() const { return sections_; }
  bool HasKey(std::string_view section, std::string_view key) const;

  std::string ReadString(std::string_view section, std::string_view key, std::string_view default_value) const;
  // Only an optional minus and decimal digits form a whole number.
  int ReadInteger(std::string_view section, std::string_view key, int default_value) const;
  // A whole number; anything but 0 is on.
  bool ReadBool(std::string_view section, std::string_view key, bool default_value) const;
  // Only the short form written by WriteDecimal with the same separator is a
  // number; kEitherDecimalSeparator takes the form of a comma and of a point.
  double ReadDecimal(std::string_view section, std::string_view key, double default_value,
                     char decimal_separator) const;

  // A line break cannot live in a one-line value: each CR or LF is written as a
  // space, so that no value can start a section or key of its own.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, int value);
  void WriteBool(std::string_view section, std::string_view key, bool value);
  // Up to 15 significant digits, no trailing zeros: 5,8 and 15 (not 15,0).
  void WriteDecimal(std::string_view section, std::string_view key, double value, char decimal_separator);

 private:
  const std::string* Find(std::string_view section, std::string_view key) const;
  Section& SectionFor(std::string_view section);

  std::vector<Section> sections_;
};

}  // namespace qht
