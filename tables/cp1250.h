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

}  // namespace qht
