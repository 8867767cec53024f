#pragma once
// Field values as text: what a field shows, what a typed text stores, and
// how a search key text becomes a key value.
#include <optional>
#include <string>
#include <string_view>

#include "tables/date_time.h"
#include "tables/field_type.h"

namespace qht {

// The user's locale as plain values; the program sets it once at start.
struct FormatSettings {
  char decimal_separator = '.';
  // Order of the date parts: any arrangement of 'y', 'm', 'd'.
  std::string date_order = "ymd";
  std::string date_separator = "-";
  bool date_trailing_separator = false;  // Hungarian dates end in ".": 2026. 12. 15.
  char time_separator = ':';
};
FormatSettings& CurrentFormatSettings();

std::string FormatDate(TDateTime value, const FormatSettings& fmt);
std::string FormatTime(TDateTime value, const FormatSettings& fmt);
std::string FormatFloat(double value, const FormatSettings& fmt);
std::optional<TDateTime> ParseDate(std::string_view text, const FormatSettings& fmt);
std::optional<TDateTime> ParseTime(std::string_view text, const FormatSettings& fmt);
std::optional<TDateTime> ParseDateTime(std::string_view text, const FormatSettings& fmt);
std::optional<double> ParseFloat(std::string_view text, const FormatSettings& fmt);
std::optional<std::int32_t> ParseInteger(std::string_view text);

// The text a field shows for its value bytes (empty for null).
std::string ValueAsText(const TQhField& field, std::string_view value);

// The value bytes a text stores in the field, or nothing when it does not convert.
std::optional<std::string> TextAsValue(const TQhField& field, std::string_view text);

// The key value of a search or range text: a text that does not convert gives the zero or null value.
std::string KeyTextAsValue(const TQhField& field, std::string_view text);

// The error a field raises for a text that does not convert.
std::string ConversionError(const TQhField& field, std::string_view text);

}  // namespace qht
