#pragma once
// Colours as the reminder rows store them: a 32-bit value, written as its
// name where it has one ("clInfoBk") and otherwise as "$" and eight
// upper-case hexadecimal digits.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qht {

// Below $01000000 red is the lowest byte, then green, then blue;
// $80000000 + n is the desktop's colour for role n.
using ColorValue = std::uint32_t;

inline constexpr ColorValue kSystemColorBase = 0x80000000;
inline constexpr ColorValue clWhite = 0x00FFFFFF;
inline constexpr ColorValue clAqua = 0x00FFFF00;
inline constexpr ColorValue clLime = 0x0000FF00;
inline constexpr ColorValue clRed = 0x000000FF;
inline constexpr ColorValue clWindowText = 0x80000008;
inline constexpr ColorValue clInfoBk = 0x80000018;
inline constexpr ColorValue clNone = 0x1FFFFFFF;

ColorValue RgbColor(int red, int green, int blue);

std::string ColorToText(ColorValue color);

// A colour name in any case, "$" and hexadecimal digits, or a decimal number
// (a negative one read as its 32-bit pattern); nothing for any other text.
std::optional<ColorValue> TextToColor(std::string_view text);

}  // namespace qht
