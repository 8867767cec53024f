/*
 * Converts field values between their stored bytes and the text a user sees or types, using one
 * process-wide set of locale settings. Parsers trim spaces, check the allowed characters, split
 * the text into digit runs and place them by the configured date order. ValueAsText and
 * TextAsValue switch on the field type and treat empty bytes as null, while KeyTextAsValue loosens
 * conversion for search keys.
 */
#include "tables/value_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "tables/cp1250.h"
#include "tables/record_codec.h"

namespace qht {
namespace {

// Only plain spaces are trimmed; a tab or other blank stays and then fails the parsers' character
// checks.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

std::string TwoDigits(int v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", v);
  return buf;
}

// Splits a text into runs of digits; anything else separates them.
std::vector<int> NumbersIn(std::string_view text, bool& ok) {
  std::vector<int> numbers;
  // Only this loop clears ok, so one overlong run anywhere fails the whole text, though the loop
  // still reads on to the end of that run.
  ok = true;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] < '0' || text[i] > '9') {
      ++i;
      continue;
    }
    int value = 0;
    std::size_t start = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      // A tenth digit refuses the text; adding it in would run past an int.
      if (i - start >= 9) {
        ok = false;
      } else {
        value = value * 10 + (text[i] - '0');
      }
      ++i;
    }
    numbers.push_back(value);
  }
  return numbers;
}

bool OnlyDigitsAndSeparators(std::string_view text, std::string_view allowed) {
  for (char c : text)
    if ((c < '0' || c > '9') && allowed.find(c) == std::string_view::npos) return false;
  return true;
}

std::optional<TDateTime> DateFromNumbers(const std::vector<int>& n, const FormatSettings& fmt) {
  // Exactly three numbers are needed; a letter other than y, m or d in date_order leaves its part
  // at zero.
  if (n.size() != 3 || fmt.date_order.size() != 3) return std::nullopt;
  int y = 0, m = 0, d = 0;
  for (std::size_t i = 0; i < 3; ++i) {
    if (fmt.date_order[i] == 'y') y = n[i];
    if (fmt.date_order[i] == 'm') m = n[i];
    if (fmt.date_order[i] == 'd') d = n[i];
  }
  // Two-digit years pivot at 50: 49 becomes 2049, 50 becomes 1950 and 0 becomes 2000, while a
  // three-digit year stays as typed.
  if (y < 100) y += y < 50 ? 2000 : 1900;
  return EncodeDate(y, m, d);
}

std::optional<TDateTime> TimeFromNumbers(const std::vector<int>& n) {
  // One to four numbers are taken in order, and each part that is missing counts as zero.
  if (n.empty() || n.size() > 4) return std::nullopt;
  return EncodeTime(n[0], n.size() > 1 ? n[1] : 0, n.size() > 2 ? n[2] : 0, n.size() > 3 ? n[3] : 0);
}

}  // namespace

// A function-local static made on the first call and shared by every caller, so changing it
// changes all later formatting and parsing.
FormatSettings& CurrentFormatSettings() {
  static FormatSettings settings;
  return settings;
}

std::string FormatDate(TDateTime value, const FormatSettings& fmt) {
  const CivilDate date = DecodeDate(value);
  std::string out;
  for (std::size_t i = 0; i < fmt.date_order.size(); ++i) {
    if (i > 0) out += fmt.date_separator;
    const char part = fmt.date_order[i];
    // The year is unpadded and month and day always take two digits, so order "dmy" with separator
    // "/" gives 05/03/987.
    out += part == 'y' ? std::to_string(date.year) : TwoDigits(part == 'm' ? date.month : date.day);
  }
  // The trailing mark drops the separator's spaces, so a separator ". " ends the text with "." and
  // no space.
  if (fmt.date_trailing_separator) out += Trim(fmt.date_separator);
  return out;
}

std::string FormatTime(TDateTime value, const FormatSettings& fmt) {
  const ClockTime t = DecodeTime(value);
  return TwoDigits(t.hour) + fmt.time_separator + TwoDigits(t.minute) + fmt.time_separator + TwoDigits(t.second);
}

std::string FormatFloat(double value, const FormatSettings& fmt) {
  char buf[64];
  // Fifteen significant digits, switching to exponent form for very large or small values.
  std::snprintf(buf, sizeof buf, "%.15g", value);
  std::string out = buf;
  for (char& c : out)
    if (c == '.') c = fmt.decimal_separator;
  return out;
}

std::optional<TDateTime> ParseDate(std::string_view text, const FormatSettings& fmt) {
  text = Trim(text);
  // Besides the locale separator, space, '.', '/' and '-' are accepted, and every one of them
  // splits the numbers alike.
  if (text.empty() || !OnlyDigitsAndSeparators(text, fmt.date_separator + " ./-")) return std::nullopt;
  bool ok = true;
  const auto numbers = NumbersIn(text, ok);
  if (!ok) return std::nullopt;
  return DateFromNumbers(numbers, fmt);
}

std::optional<TDateTime> ParseTime(std::string_view text, const FormatSettings& fmt) {
  text = Trim(text);
  if (text.empty() || !OnlyDigitsAndSeparators(text, std::string(1, fmt.time_separator) + ".:")) return std::nullopt;
  bool ok = true;
  const auto numbers = NumbersIn(text, ok);
  if (!ok) return std::nullopt;
  return TimeFromNumbers(numbers);
}

std::optional<TDateTime> ParseDateTime(std::string_view text, const FormatSettings& fmt) {
  text = Trim(text);
  // The first time separator marks a time part; the last space before it splits date from time,
  // and with no space the whole text is a time.
  const auto colon = text.find(fmt.time_separator);
  if (colon == std::string_view::npos) return ParseDate(text, fmt);
  const auto space = text.rfind(' ', colon);
  if (space == std::string_view::npos) return ParseTime(text, fmt);
  const auto date = ParseDate(text.substr(0, space), fmt);
  const auto time = ParseTime(text.substr(space + 1), fmt);
  if (!date || !time) return std::nullopt;
  // For a day before day zero the time fraction is subtracted, so day -2 with a time of 0.25 gives
  // -2.25.
  return *date + (*date < 0 ? -*time : *time);
}

std::optional<double> ParseFloat(std::string_view text, const FormatSettings& fmt) {
  text = Trim(text);
  if (text.empty()) return std::nullopt;
  std::string plain;
  // Only digits, signs, e/E and the decimal separator pass, and the separator becomes '.', so with
  // ',' the text 1,5 reads as 1.5 while 1.5 is refused.
  for (char c : text) {
    if (c == fmt.decimal_separator) {
      plain += '.';
    } else if ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == 'e' || c == 'E') {
      plain += c;
    } else {
      return std::nullopt;
    }
  }
  // from_chars takes no leading '+', so it is skipped; plain is never empty here, since each kept
  // character adds one.
  const char* begin = plain.data() + (plain[0] == '+' ? 1 : 0);
  double value = 0;
  const auto [end, ec] = std::from_chars(begin, plain.data() + plain.size(), value);
  if (ec != std::errc() || end != plain.data() + plain.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<std::int32_t> ParseInteger(std::string_view text) {
  text = Trim(text);
  // One leading '+' is dropped, as in ParseFloat, and from_chars refuses any value outside the
  // int32 range.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  std::int32_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string ValueAsText(const TQhField& field, std::string_view value) {
  const FormatSettings& fmt = CurrentFormatSettings();
  switch (field.FieldType) {
    case TQhFieldType::SmallInt:
    case TQhFieldType::Integer:
    case TQhFieldType::AutoInc: return std::to_string(IntegerOf(field.FieldType, value));
    // Empty bytes mean false, so a null boolean shows False.
    case TQhFieldType::Boolean: return value.empty() ? "False" : "True";
    case TQhFieldType::Double:
    case TQhFieldType::Currency: return FormatFloat(FloatOf(field.FieldType, value), fmt);
    case TQhFieldType::Date:
      return value.empty() ? std::string() : FormatDate(DateFromStored(IntegerOf(field.FieldType, value)), fmt);
    case TQhFieldType::Time: return FormatTime(TimeFromStored(IntegerOf(field.FieldType, value)), fmt);
    case TQhFieldType::DateTime: {
      if (value.empty()) return {};
      const TDateTime dt = DateTimeFromStored(FloatOf(field.FieldType, value));
      // A midnight time part is not shown, so only the date is written.
      const bool has_time = TimeToStored(dt) != 0;
      std::string text = FormatDate(dt, fmt);
      if (has_time) text.append(" ").append(FormatTime(dt, fmt));
      return text;
    }
    case TQhFieldType::String:
      // The value is cut to the field size before VisibleText, a negative size counting as zero.
      return std::string(VisibleText(value.substr(0, static_cast<std::size_t>(std::max<int>(field.Size, 0)))));
    case TQhFieldType::SmallStr: return std::string(VisibleText(value));
    default: return std::string(value);
  }
}

std::optional<std::string> TextAsValue(const TQhField& field, std::string_view text) {
  const FormatSettings& fmt = CurrentFormatSettings();
  const TQhFieldType type = field.FieldType;
  if (IsTextType(type)) {
    // The text is kept up to its first NUL byte and then cut to the field size, so these types
    // never fail to convert.
    const std::string_view kept = text.substr(0, text.find('\0'));
    return std::string(kept.substr(0, static_cast<std::size_t>(std::max<int>(field.Size, 0))));
  }
  if (IsBlobType(type)) return std::string(text);
  // A blank text stores empty bytes, the null of every type below.
  if (Trim(text).empty()) return std::string();
  switch (type) {
    case TQhFieldType::SmallInt:
    case TQhFieldType::Integer:
    case TQhFieldType::AutoInc: {
      const auto v = ParseInteger(text);
      // SmallInt also refuses anything outside -32768 to 32767, though the text parsed as a 32-bit
      // integer.
      if (!v || (type == TQhFieldType::SmallInt && (*v < INT16_MIN || *v > INT16_MAX))) return std::nullopt;
      return IntegerValue(type, *v);
    }
    case TQhFieldType::Boolean: {
      const std::string upper = Cp1250ToUpper(Trim(text));
      if (upper == "TRUE" || upper == "T" || upper == "YES" || upper == "Y" || upper == "1")
        return IntegerValue(type, 1);
      // Words are compared after Cp1250ToUpper, so case does not matter; false stores empty bytes,
      // which ValueAsText shows as False.
      if (upper == "FALSE" || upper == "F" || upper == "NO" || upper == "N" || upper == "0") return std::string();
      return std::nullopt;
    }
    case TQhFieldType::Double:
    case TQhFieldType::Currency: {
      const auto v = ParseFloat(text, fmt);
      return v ? std::optional(FloatValue(type, *v)) : std::nullopt;
    }
    case TQhFieldType::Date: {
      const auto v = ParseDate(text, fmt);
      return v ? std::optional(IntegerValue(type, DateToStored(*v))) : std::nullopt;
    }
    case TQhFieldType::Time: {
      const auto v = ParseTime(text, fmt);
      return v ? std::optional(IntegerValue(type, TimeToStored(*v))) : std::nullopt;
    }
    case TQhFieldType::DateTime: {
      const auto v = ParseDateTime(text, fmt);
      return v ? std::optional(FloatValue(type, DateTimeToStored(*v))) : std::nullopt;
    }
    default: return std::nullopt;
  }
}

std::string KeyTextAsValue(const TQhField& field, std::string_view text) {
  if (text.empty()) return {};
  if (field.FieldType == TQhFieldType::Boolean) {
    const std::string upper = Cp1250ToUpper(text);
    // Unlike TextAsValue, any non-empty text not on this list gives the stored value 0 rather than
    // null.
    const bool yes = upper == "TRUE" || upper == "YES" || upper == "T" || upper == "1" || upper == "\xC4\xC0";
    return IntegerValue(field.FieldType, yes ? 1 : 0);
  }
  return TextAsValue(field, text).value_or(std::string());
}

std::string ConversionError(const TQhField& field, std::string_view text) {
  const char* what = "value";
  switch (field.FieldType) {
    case TQhFieldType::SmallInt:
    case TQhFieldType::Integer:
    case TQhFieldType::AutoInc: what = "integer value"; break;
    case TQhFieldType::Boolean: what = "boolean value"; break;
    case TQhFieldType::Double:
    case TQhFieldType::Currency: what = "floating point value"; break;
    case TQhFieldType::Date: what = "date"; break;
    case TQhFieldType::Time: what = "time"; break;
    case TQhFieldType::DateTime: what = "date and time"; break;
    default: break;
  }
  std::string message(1, '\'');
  // An Integer field with the text abc gives: 'abc' is not a valid integer value.
  message.append(text).append("' is not a valid ").append(what);
  return message;
}

}  // namespace qht
