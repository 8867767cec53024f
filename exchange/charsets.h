#pragma once
// The character sets address book files come in, read as UTF-8.
#include <string>
#include <string_view>

#include "tables/cp1250.h"

namespace qht {

// The bytes of a file without its byte order mark; UTF-16 (marked as such)
// becomes UTF-8, held in `converted`.
std::string_view WithoutByteOrderMark(std::string_view bytes, std::string& converted);

// `bytes` in the character set `charset` names (as vCard 2.1's CHARSET
// does: UTF-8, US-ASCII, ISO-8859-1, ISO-8859-2, Windows-1250), as UTF-8.
// Without a name, or with one not known, UTF-8 is taken where the bytes are
// UTF-8 and Windows-1250 where they are not, the code page of the program's
// own users, in which every byte is a character.
std::string ToUtf8(std::string_view bytes, std::string_view charset = {});

// The text without spaces, tabs and line breaks at either end.
std::string_view TrimSpace(std::string_view text);

}  // namespace qht
