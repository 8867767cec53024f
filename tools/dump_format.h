#pragma once
// The dump format of qhtable: one record per line, values separated by TAB,
// all text in UTF-8. Texts escape `\`, TAB, LF, CR and a zero byte (\0); numbers are decimal;
// booleans True/False; dates YYYY-MM-DD, times HH:MM:SS.zzz; other blobs hex;
// a null value is the empty text.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tables/field_type.h"

namespace qht {

// The dump text of a field's value bytes (canonical, as the store holds them).
std::string EncodeDumpValue(const TQhField& field, std::string_view value);

struct DecodedValue {
  std::optional<std::string> value;  // the value bytes; empty when the text does not fit the field
  std::string error;                 // why it does not
};

// The value bytes a dump text stands for in the field.
DecodedValue DecodeDumpValue(const TQhField& field, std::string_view text);

// A Windows-1250 text as it stands in a dump (UTF-8, escaped), and back.
std::string EscapeText(std::string_view cp1250);
std::optional<std::string> UnescapeText(std::string_view dump_text, std::string* error);

std::string JoinDumpLine(const std::vector<std::string>& values);
std::vector<std::string_view> SplitDumpLine(std::string_view line);

}  // namespace qht
