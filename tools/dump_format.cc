/*
 * Converts between a field's stored value bytes and the text that stands for it in a dump, and
 * splits and joins the TAB-separated dump lines. EncodeDumpValue and DecodeDumpValue both switch
 * on the field type and hand each family of types to a helper in the anonymous namespace. Integers
 * and floats go through std::to_chars and std::from_chars, and dates and times through the
 * civil-date routines. Texts go through EscapeText and UnescapeText with a CP1250–UTF-8
 * conversion, and blobs through hex. A text that does not fit the field comes back as a
 * DecodedValue with no bytes and a message saying why.
 */
#include "tools/dump_format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "tables/cp1250.h"
#include "tables/date_time.h"
#include "tables/record_codec.h"

namespace qht {
namespace {

// Lowercase only: HexText writes these digits, while HexValue reads both cases, so 0AFF decodes as
// well as 0aff.
constexpr char kHexDigits[] = "0123456789abcdef";

// The text in quotes, to show it in a message.
std::string Quoted(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted += '\'';
  quoted += text;
  quoted += '\'';
  return quoted;
}

// The two shapes of DecodedValue: bytes with an empty message, or no bytes with a message.
DecodedValue Value(std::string bytes) { return {std::move(bytes), {}}; }
DecodedValue Error(std::string message) { return {std::nullopt, std::move(message)}; }

std::string DateText(std::int32_t day_number) {
  const CivilDate date = CivilDateOf(day_number);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", date.year, date.month, date.day);
  return buf;
}

// Milliseconds since midnight; a value outside the day (only a foreign file
// holds one) keeps its sign and its whole hours so that nothing is hidden.
std::string TimeText(std::int64_t ms) {
  // The sign is written apart and the magnitude is formatted, and hours are not taken modulo 24.
  // So -1 gives -00:00:00.001 and 90000000 gives 25:00:00.000.
  const char* sign = ms < 0 ? "-" : "";
  ms = ms < 0 ? -ms : ms;
  char buf[48];
  std::snprintf(buf, sizeof buf, "%s%02lld:%02lld:%02lld.%03lld", sign, static_cast<long long>(ms / 3600000),
                static_cast<long long>(ms / 60000 % 60), static_cast<long long>(ms / 1000 % 60),
                static_cast<long long>(ms % 1000));
  return buf;
}

std::string NumberText(double value) {
  char buf[64];
  const auto result = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, result.ptr);
}

std::string DateTimeText(double stored) {
  // Flooring the quotient puts a negative moment on the day before, with a positive time of day.
  // For example, -1 gives day -1 and 86399999 ms.
  const double day = std::floor(stored / kMillisecondsPerDay);
  // NaN, infinities and days beyond int32 cannot become a date, so the raw number is shown
  // instead.
  if (!std::isfinite(stored) || day < std::numeric_limits<std::int32_t>::min() ||
      day >= std::numeric_limits<std::int32_t>::max())
    return NumberText(stored);
  auto day_number = static_cast<std::int32_t>(day);
  auto ms = std::llround(stored - day * kMillisecondsPerDay);
  // Rounding the remainder can reach a whole day: 86399999.6 ms rounds to a full day and is
  // written as 00:00:00.000 of the next day, never as 24:00:00.000.
  if (ms >= kMillisecondsPerDay) {
    ++day_number;
    ms -= kMillisecondsPerDay;
  }
  return DateText(day_number) + " " + TimeText(ms);
}

std::string HexText(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    out += kHexDigits[b >> 4];
    out += kHexDigits[b & 15];
  }
  return out;
}

// Reads exactly `digits` decimal digits at `pos`.
std::optional<int> FixedDigits(std::string_view text, std::size_t pos, std::size_t digits) {
  // The count is exact and takes no sign or space; a text too short or any non-digit gives
  // nullopt.
  if (pos + digits > text.size()) return std::nullopt;
  int value = 0;
  for (std::size_t i = pos; i < pos + digits; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// "YYYY-MM-DD" as a day number.
std::optional<std::int32_t> ParseDateText(std::string_view text) {
  // Only the fixed ten-character shape passes, so 2024-3-15 fails here; IsValidDate then rejects
  // days such as 2024-02-30.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const auto y = FixedDigits(text, 0, 4), m = FixedDigits(text, 5, 2), d = FixedDigits(text, 8, 2);
  if (!y || !m || !d || !IsValidDate(*y, *m, *d)) return std::nullopt;
  return DayNumberOf({*y, *m, *d});
}

// "HH:MM:SS.zzz" (the milliseconds may be left out) as milliseconds since midnight.
std::optional<std::int32_t> ParseTimeText(std::string_view text) {
  // Eight characters mean no milliseconds; twelve need a point at index 8. Hours stop at 23 and
  // minutes and seconds at 59, so the largest result is 86399999 and fits int32.
  if ((text.size() != 8 && text.size() != 12) || text[2] != ':' || text[5] != ':') return std::nullopt;
  const auto h = FixedDigits(text, 0, 2), m = FixedDigits(text, 3, 2), s = FixedDigits(text, 6, 2);
  std::optional<int> ms = 0;
  if (text.size() == 12) ms = text[8] == '.' ? FixedDigits(text, 9, 3) : std::nullopt;
  if (!h || !m || !s || !ms || *h > 23 || *m > 59 || *s > 59) return std::nullopt;
  return ((*h * 60 + *m) * 60 + *s) * 1000 + *ms;
}

DecodedValue DecodeInteger(TQhFieldType type, std::string_view text) {
  std::int64_t value = 0;
  // from_chars must consume the whole text, and the value must lie in the type's range: 16 bits
  // for SmallInt, 32 for Integer and AutoInc. 2147483648 fits the int64 but fails the range check.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  const bool small = type == TQhFieldType::SmallInt;
  const std::int64_t low = small ? INT16_MIN : INT32_MIN, high = small ? INT16_MAX : INT32_MAX;
  if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high)
    return Error(Quoted(text) + " is not a whole number from " + std::to_string(low) + " to " +
                 std::to_string(high));
  return Value(IntegerValue(type, value));
}

DecodedValue DecodeFloat(TQhFieldType type, std::string_view text) {
  double value = 0;
  // from_chars reads independently of the locale; 1,5 stops at the comma, so the end check fails.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size())
    return Error(Quoted(text) + " is not a number (the decimal separator is a point)");
  return Value(FloatValue(type, value));
}

DecodedValue DecodeDateTime(std::string_view text) {
  // A text of exactly ten characters is midnight. Otherwise a space at index 10 and a time after
  // it are needed, so a T separator fails. A text shorter than ten fails in ParseDateText.
  const auto day = ParseDateText(text.substr(0, 10));
  const auto ms = text.size() == 10 ? std::optional<std::int32_t>(0)
                  : text.size() > 11 && text[10] == ' ' ? ParseTimeText(text.substr(11))
                                                        : std::nullopt;
  if (!day || !ms) return Error(Quoted(text) + " is not a date and time (YYYY-MM-DD HH:MM:SS.zzz)");
  return Value(FloatValue(TQhFieldType::DateTime, static_cast<double>(*day) * kMillisecondsPerDay + *ms));
}

DecodedValue DecodeText(const TQhField& field, std::string_view text) {
  std::string error;
  // Unescaping yields CP1250 bytes, one per character of that single-byte code page, so the limit
  // below counts characters. For example, €Šž takes 7 UTF-8 bytes but 3 here.
  std::optional<std::string> bytes = UnescapeText(text, &error);
  if (!bytes) return Error(error);
  const bool is_memo = field.FieldType == TQhFieldType::Memo;
  // Only a Memo may hold a zero byte, written \0 in the dump.
  if (!is_memo && bytes->find('\0') != std::string::npos) return Error("a text field cannot hold a zero character");
  // A Memo is capped by kMaxBlobLength, a String by its Size but never above kMaxStringLength, and
  // a SmallStr by its Size alone; a negative Size counts as 0.
  const std::size_t limit = is_memo ? kMaxBlobLength
                            : field.FieldType == TQhFieldType::String
                                ? std::min<std::size_t>(static_cast<std::size_t>(std::max<int>(field.Size, 0)),
                                                        kMaxStringLength)
                                : static_cast<std::size_t>(std::max<int>(field.Size, 0));
  if (bytes->size() > limit)
    return Error("the text has " + std::to_string(bytes->size()) + " characters; the field holds at most " +
                 std::to_string(limit));
  return Value(std::move(*bytes));
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

DecodedValue DecodeHex(std::string_view text) {
  // An odd count fails before any byte is read; otherwise the message quotes the first pair that
  // is not two hex digits.
  if (text.size() % 2 != 0) return Error("hexadecimal bytes come in pairs of digits");
  std::string bytes(text.size() / 2, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const int hi = HexValue(text[2 * i]), lo = HexValue(text[2 * i + 1]);
    if (hi < 0 || lo < 0) return Error(Quoted(text.substr(2 * i, 2)) + " is not a hexadecimal byte");
    bytes[i] = static_cast<char>(hi * 16 + lo);
  }
  return Value(std::move(bytes));
}

}  // namespace

// Date and DateTime show empty bytes as the empty text (null), while numbers and Time show them as
// zero, as the tests expect. Boolean counts any non-empty bytes as True, and Unknown gives the
// empty text.
std::string EncodeDumpValue(const TQhField& field, std::string_view value) {
  const TQhFieldType type = field.FieldType;
  switch (type) {
    case TQhFieldType::SmallInt:
    case TQhFieldType::Integer:
    case TQhFieldType::AutoInc: return std::to_string(IntegerOf(type, value));
    case TQhFieldType::Boolean: return value.empty() ? "False" : "True";
    case TQhFieldType::Double:
    case TQhFieldType::Currency: return NumberText(FloatOf(type, value));
    case TQhFieldType::Date:
      return value.empty() ? std::string() : DateText(static_cast<std::int32_t>(IntegerOf(type, value)));
    case TQhFieldType::Time: return TimeText(IntegerOf(type, value));
    case TQhFieldType::DateTime: return value.empty() ? std::string() : DateTimeText(FloatOf(type, value));
    case TQhFieldType::SmallStr:
    case TQhFieldType::String:
    case TQhFieldType::Memo: return EscapeText(value);
    case TQhFieldType::BLOB:
    case TQhFieldType::FmtMemo:
    case TQhFieldType::Graphic: return HexText(value);
    case TQhFieldType::Unknown: break;
  }
  return {};
}

DecodedValue DecodeDumpValue(const TQhField& field, std::string_view text) {
  // The empty text is null for every type and decodes to empty bytes before the type is looked at.
  if (text.empty()) return Value({});
  const TQhFieldType type = field.FieldType;
  switch (type) {
    case TQhFieldType::SmallInt:
    case TQhFieldType::Integer:
    case TQhFieldType::AutoInc: return DecodeInteger(type, text);
    case TQhFieldType::Boolean:
      // True stores IntegerValue 1; False stores empty bytes, the same as the empty text.
      if (text == "True") return Value(IntegerValue(type, 1));
      if (text == "False") return Value({});
      return Error(Quoted(text) + " is neither True nor False");
    case TQhFieldType::Double:
    case TQhFieldType::Currency: return DecodeFloat(type, text);
    case TQhFieldType::Date: {
      const auto day = ParseDateText(text);
      if (!day) return Error(Quoted(text) + " is not a date (YYYY-MM-DD)");
      return Value(IntegerValue(type, *day));
    }
    case TQhFieldType::Time: {
      const auto ms = ParseTimeText(text);
      if (!ms) return Error(Quoted(text) + " is not a time (HH:MM:SS.zzz)");
      return Value(IntegerValue(type, *ms));
    }
    case TQhFieldType::DateTime: return DecodeDateTime(text);
    case TQhFieldType::SmallStr:
    case TQhFieldType::String:
    case TQhFieldType::Memo: return DecodeText(field, text);
    case TQhFieldType::BLOB:
    case TQhFieldType::FmtMemo:
    case TQhFieldType::Graphic: return DecodeHex(text);
    case TQhFieldType::Unknown: break;
  }
  return Error("the field's type holds no value");
}

std::string EscapeText(std::string_view cp1250) {
  // The bytes become UTF-8 first and are escaped afterwards. Every byte of a multibyte UTF-8
  // sequence is 0x80 or above, so only the listed ASCII characters are rewritten. The result holds
  // no raw TAB, LF or CR.
  const std::string utf8 = Cp1250ToUtf8(cp1250);
  std::string out;
  out.reserve(utf8.size());
  for (char c : utf8) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\0': out += "\\0"; break;
      default: out += c;
    }
  }
  return out;
}

// error is written only on failure, and it must then point to a string.
std::optional<std::string> UnescapeText(std::string_view dump_text, std::string* error) {
  std::string utf8;
  utf8.reserve(dump_text.size());
  for (std::size_t i = 0; i < dump_text.size(); ++i) {
    if (dump_text[i] != '\\') {
      utf8 += dump_text[i];
      continue;
    }
    // A backslash at the very end gets the character '\0' as its partner, which falls to default
    // and fails, as any unknown escape does.
    const char next = i + 1 < dump_text.size() ? dump_text[++i] : '\0';
    switch (next) {
      case '\\': utf8 += '\\'; break;
      case 't': utf8 += '\t'; break;
      case 'n': utf8 += '\n'; break;
      case 'r': utf8 += '\r'; break;
      case '0': utf8 += '\0'; break;
      default:
        *error = "a backslash must be followed by \\, t, n, r or 0 (write \\\\ for a backslash)";
        return std::nullopt;
    }
  }
  // The conversion runs on the whole unescaped text, so a character outside Windows-1250, such as
  // 日本, fails here with the text quoted.
  std::optional<std::string> cp1250 = Utf8ToCp1250(utf8);
  if (!cp1250) *error = Quoted(utf8) + " is not UTF-8 text that Windows-1250 can hold";
  return cp1250;
}

// Values are joined as given, so they must already be escaped: a raw TAB inside one would split it
// in two on reading.
std::string JoinDumpLine(const std::vector<std::string>& values) {
  std::string line;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) line += '\t';
    line += values[i];
  }
  return line;
}

// Returns views into line, which must outlive them. n TABs give n+1 values, so an empty line gives
// one empty value and a trailing TAB gives a last empty one.
std::vector<std::string_view> SplitDumpLine(std::string_view line) {
  std::vector<std::string_view> values;
  std::size_t start = 0;
  for (;;) {
    const auto tab = line.find('\t', start);
    values.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) return values;
    start = tab + 1;
  }
}

}  // namespace qht
