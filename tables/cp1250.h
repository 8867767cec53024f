#pragma once
// Windows-1250 (Central European) text: every text the program stores is in
// this single-byte code page; conversions to Unicode happen only at the edges.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qht {

// Unicode code point of a Windows-1250 byte. The five bytes the code page
// leaves undefined map to U+0081 … U+0098 so that every byte survives a round trip.
char16_t Cp1250ToUnicode(std::uint8_t byte);

// The Windows-1250 byte of a code point, or nothing when the code page cannot hold it.
std::optional<std::uint8_t> UnicodeToCp1250(char32_t code_point);

// Upper case of a Windows-1250 letter (á → Á, ő → Ő); other bytes unchanged.
std::uint8_t Cp1250ToUpper(std::uint8_t byte);
std::string Cp1250ToUpper(std::string_view text);

std::string Cp1250ToUtf8(std::string_view bytes);
// Appends one code point (up to U+10FFFF) as UTF-8.
void AppendUtf8(std::string& out, char32_t code_point);
std::u16string Cp1250ToUtf16(std::string_view bytes);

// Nothing when the UTF-8 text is malformed or holds a character outside the code page.
std::optional<std::string> Utf8ToCp1250(std::string_view utf8);

// UTF-8, the text of the world outside.

// The code point at `text[at]` and the bytes it takes; a malformed sequence
// counts as one byte of U+FFFD.
char32_t NextCodePoint(std::string_view text, std::size_t at, std::size_t& length);

// Whether a well-formed sequence of two bytes (U+0080 … U+07FF, where the
// accented Latin letters are) starts at `at`: the quick path of the readers.
bool IsTwoByteLetter(std::string_view bytes, std::size_t at);
inline char32_t TwoByteLetter(std::string_view bytes, std::size_t at) {
  return (static_cast<char32_t>(bytes[at] & 0x1F) << 6) | static_cast<char32_t>(bytes[at + 1] & 0x3F);
}

// The position of the first byte from `from` on that is not ASCII (the size when none is).
std::size_t AsciiRunEnd(std::string_view bytes, std::size_t from);

// Whether the bytes are well-formed UTF-8.
bool IsUtf8(std::string_view bytes);

}  // namespace qht
