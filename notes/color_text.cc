/*
 * Converts 32-bit colour values to text and back through one table of 42 names. ColorToText
 * searches the table for an exact value and otherwise prints "$" and eight upper-case hex digits.
 * TextToColor tries the names case-insensitively, then a "$" hex number, then a decimal number.
 * Every value and name in the table is distinct, so a named colour's text reads back as the same
 * value, and so does every printed hex form.
 */
#include "notes/color_text.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <limits>

#include "app/same_text.h"

namespace qht {
namespace {

struct NamedColor {
  std::string_view name;
  ColorValue value;
};

// ColorToText returns the first name whose value matches. An added entry with an existing value
// would therefore never be printed, though it would still be read.
constexpr std::array<NamedColor, 42> kColorNames = {{
    {"clBlack", 0x00000000},
    {"clMaroon", 0x00000080},
    {"clGreen", 0x00008000},
    {"clOlive", 0x00008080},
    {"clNavy", 0x00800000},
    {"clPurple", 0x00800080},
    {"clTeal", 0x00808000},
    {"clGray", 0x00808080},
    {"clSilver", 0x00C0C0C0},
    {"clRed", 0x000000FF},
    {"clLime", 0x0000FF00},
    {"clYellow", 0x0000FFFF},
    {"clBlue", 0x00FF0000},
    {"clFuchsia", 0x00FF00FF},
    {"clAqua", 0x00FFFF00},
    {"clWhite", 0x00FFFFFF},
    {"clScrollBar", 0x80000000},
    {"clBackground", 0x80000001},
    {"clActiveCaption", 0x80000002},
    {"clInactiveCaption", 0x80000003},
    {"clMenu", 0x80000004},
    {"clWindow", 0x80000005},
    {"clWindowFrame", 0x80000006},
    {"clMenuText", 0x80000007},
    {"clWindowText", 0x80000008},
    {"clCaptionText", 0x80000009},
    {"clActiveBorder", 0x8000000A},
    {"clInactiveBorder", 0x8000000B},
    {"clAppWorkSpace", 0x8000000C},
    {"clHighlight", 0x8000000D},
    {"clHighlightText", 0x8000000E},
    {"clBtnFace", 0x8000000F},
    {"clBtnShadow", 0x80000010},
    {"clGrayText", 0x80000011},
    {"clBtnText", 0x80000012},
    {"clInactiveCaptionText", 0x80000013},
    {"clBtnHighlight", 0x80000014},
    {"cl3DDkShadow", 0x80000015},
    {"cl3DLight", 0x80000016},
    {"clInfoText", 0x80000017},
    {"clInfoBk", 0x80000018},
    {"clNone", 0x1FFFFFFF},
}};

// The digits must fill the whole text. "0x12" stops at x and fails the end check, and more than
// eight significant digits, as in "100000000", overflow and fail.
std::optional<ColorValue> HexNumber(std::string_view digits) {
  ColorValue value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
  if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

// Parses into 64 bits so that every negative 32-bit pattern and every value up to 4294967295 fit.
// The cast then wraps a negative value: -2147483624 becomes 2147483672, which is $80000018.
std::optional<ColorValue> DecimalNumber(std::string_view digits) {
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::uint32_t>::max())
    return std::nullopt;
  return static_cast<ColorValue>(value);
}

}  // namespace

// Each part is masked to its low byte, with red lowest. (0x12, 0x34, 0xAB) gives $00AB3412, and
// 0x1FF as red counts as 0xFF.
ColorValue RgbColor(int red, int green, int blue) {
  return static_cast<ColorValue>(red & 0xFF) | static_cast<ColorValue>(green & 0xFF) << 8 |
         static_cast<ColorValue>(blue & 0xFF) << 16;
}

std::string ColorToText(ColorValue color) {
  for (const NamedColor& named : kColorNames)
    if (named.value == color) return std::string(named.name);
  // Ten bytes hold "$", eight digits and the terminating zero; a 32-bit value never needs more
  // than eight digits.
  char text[10];
  std::snprintf(text, sizeof text, "$%08X", static_cast<unsigned>(color));
  return text;
}

std::optional<ColorValue> TextToColor(std::string_view text) {
  // Names are tried before numbers. Text starting with "$" never reaches the decimal parser, so
  // "$" alone gives nothing.
  for (const NamedColor& named : kColorNames)
    if (SameText(named.name, text)) return named.value;
  if (!text.empty() && text.front() == '$') return HexNumber(text.substr(1));
  return DecimalNumber(text);
}

}  // namespace qht
