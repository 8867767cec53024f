#pragma once
// A record is kept in memory in its file form: N length bytes followed by the
// stored values. Loaded records point into the file image and are never
// decoded unless edited, which keeps opening and saving near raw I/O speed.
//
// A field's "value bytes" are its canonical stored value: empty for a zero or
// absent value; exactly the field's width for the fixed-size types; the
// characters of a text (no zero byte); the bytes of a blob.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tables/field_type.h"

namespace qht {

using FieldList = std::vector<TQhField>;


// The value bytes of field `index` in an encoded record, as stored. A text
// ends at its first zero byte (see VisibleText); the bytes after one, which
// only a damaged file holds, are kept as they were and are not searched for
// at load, which would cost every open a scan of every text.
std::string_view FieldValue(const FieldList& fields, std::string_view record, std::size_t index);

// A stored text as the program sees it: up to its first zero byte.
inline std::string_view VisibleText(std::string_view stored) { return stored.substr(0, stored.find('\0')); }

// A stored value as a field read gives it: a text as seen, and no longer than
// its field's declared size even where a file stored more.
inline std::string_view ShownValue(const TQhField& field, std::string_view stored) {
  if (!IsTextType(field.FieldType)) return stored;
  return VisibleText(stored).substr(0, static_cast<std::size_t>(std::max<int>(field.Size, 0)));
}

// The stored value bytes of every field of an encoded record, as FieldValue
// gives them, read in one pass into `values` (resized to the fields).
void SplitRecord(const FieldList& fields, std::string_view record, std::vector<std::string_view>& values);

// Splits an encoded record into the value bytes of every field, texts as seen.
std::vector<std::string> DecodeRecord(const FieldList& fields, std::string_view record);

// Encodes value bytes, one per field, into the file form.
std::string EncodeRecord(const FieldList& fields, const std::vector<std::string>& values);
// The same for value bytes held elsewhere, appended to `records`.
void AppendEncodedRecord(const FieldList& fields, const std::vector<std::string_view>& values, std::string* records);

// The value bytes a field stores for value bytes or a text's bytes written
// into it: a text up to its first zero byte and its field's size, a fixed-size
// value at its field's width, and empty for zero.
std::string CanonicalValue(const TQhField& field, std::string value);
// Whether the bytes of a fixed-size value are already what CanonicalValue makes of them.
bool IsCanonicalFixedValue(const TQhField& field, std::string_view value);

// Canonical value bytes of a number for a fixed-size field (empty for zero).
std::string IntegerValue(TQhFieldType type, std::int64_t v);
std::string FloatValue(TQhFieldType type, double v);
std::int64_t IntegerOf(TQhFieldType type, std::string_view value);
double FloatOf(TQhFieldType type, std::string_view value);

}  // namespace qht
