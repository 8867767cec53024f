#pragma once
// The character sets address book files come in, read as UTF-8.
#include <string>
#include <string_view>

namespace qht {

// The bytes of a file without its byte order mark; UTF-16 (marked as such)
// becomes UTF-8, held in `converted`.
std::string_view WithoutByteOrderMark(std::string_view bytes, std::string& converted);

// Whether a well-formed sequence of two bytes (U+0080 … U+07FF, where the
// accented Latin letters are) starts at `at`: the quick path of the readers.
bool IsTwoByteLetter(std::string_view bytes, std::size_t at);
inline char32_t TwoByteLetter(std::string_view bytes, std::size_t at) {
  return (static_cast<char32_t>(bytes[at] & 0x1F) << 6) | static_cast<char32_t>(bytes[at + 1] & 0x3F);
}

// The position of the first byte from `from` on that is not ASCII (the size when none is).
std::size_t AsciiRunEnd(std::string_view bytes, std::size_t from);

bool IsUtf8(std::string_view bytes);

// `bytes` in the character set `charset` names (as vCard 2.1's CHARSET
// does: UTF-8, US-ASCII, ISO-8859-1, ISO-8859-2, Windows-1250), as UTF-8.
// Without a name, or with one not known, UTF-8 is taken where the bytes are
// UTF-8 and Windows-1250 where they are not, the code page of the program's
// own users, in which every byte is a character.
std::string ToUtf8(std::string_view bytes, std::string_view charset = {});

// The text without spaces, tabs and line breaks at either end.
std::string_view TrimSpace(std::string_view text);

// The code point at `text[at]` and the bytes it takes; a malformed sequence
// counts as one byte of U+FFFD.
char32_t NextCodePoint(std::string_view text, std::size_t at, std::size_t& length);

}  // namespace qht
