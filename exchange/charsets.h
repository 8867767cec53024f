#pragma once
// The character sets address book files come in, read as UTF-8.
#include <string>
#include <string_view>

#include "tables/cp1250.h"

namespace qht {

// The text of a file without its byte order mark. UTF-16 becomes UTF-8, held
// in `converted`: UTF-16 with its mark, and UTF-16 without one, known by the
// zero bytes that every other byte of its ASCII letters is.
std::string_view FileText(std::string_view bytes, std::string& converted);

// The text with each zero byte made U+FFFD (in `out` when it has any): a
// zero byte would end a one-line field where it stands.
std::string_view WithoutZeroBytes(std::string_view text, std::string& out);

// `bytes` in the character set `charset` names (as vCard 2.1's CHARSET does),
// by any name or alias ICU knows, as UTF-8; ISO-8859-1 is read as
// Windows-1252, as the programs that write it mean it. A byte the set does
// not hold, a bad byte of a UTF-8 value, and each bad byte of a value whose
// set is not known become U+FFFD, which the import then lists. Without a
// name, UTF-8 is taken where the bytes are UTF-8 and Windows-1250 where they
// are not, the code page of the program's own users.
std::string ToUtf8(std::string_view bytes, std::string_view charset = {});

// The text without spaces, tabs and line breaks at either end.
std::string_view TrimSpace(std::string_view text);

// The text with its ASCII capitals made small; other bytes stay as they are.
std::string AsciiLower(std::string_view text);

// Whether `text` begins with `prefix`, ASCII capitals and small letters alike.
bool StartsWithCaseless(std::string_view text, std::string_view prefix);

}  // namespace qht
