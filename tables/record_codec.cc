/*
 * Encodes and decodes records in their file form: one length byte per field, then the values in
 * field order. A reference-type field with a nonzero length byte stores a four-byte count before
 * its bytes, and any other field stores as many bytes as its length byte says. SkipValue is the
 * step both readers share: FieldValue repeats it up to one field, and SplitRecord repeats it over
 * all of them, with DecodeRecord built on SplitRecord. AppendEncoded is the one writer behind
 * EncodeRecord and AppendEncodedRecord. The number helpers map zero to empty value bytes.
 */
#include "tables/record_codec.h"

#include <algorithm>
#include <cstring>

#include "tables/coding.h"

namespace qht {
namespace {

// Position just past a stored value whose length byte is `len`, or npos when
// the record is too short to hold it.
std::size_t SkipValue(const TQhField& field, std::string_view record, std::size_t pos, std::uint8_t len,
                      std::size_t* value_pos, std::size_t* value_len) {
  // A zero length byte means no value, for counted fields too: no count follows, so `pos` stays
  // put.
  if (len == 0) {
    *value_pos = pos;
    *value_len = 0;
    return pos;
  }
  // For a reference type any nonzero length byte, even 1 or 255, only marks a value as present,
  // and the size comes from the four-byte count. With a count of 3 at pos 20, the value spans 24
  // to 27 and 27 is returned.
  if (IsReferenceType(field.FieldType)) {
    if (pos + 4 > record.size()) return std::string_view::npos;
    const std::uint32_t count = DecodeFixed32(record.data() + pos);
    // Compared against the room left rather than `pos + 4 + count`, so a large count cannot wrap
    // the sum.
    if (count > record.size() - pos - 4) return std::string_view::npos;
    *value_pos = pos + 4;
    *value_len = count;
    return pos + 4 + count;
  }
  // For other fields the length byte is the value's size itself, so such a value has at most 255
  // bytes.
  if (len > record.size() - pos) return std::string_view::npos;
  *value_pos = pos;
  *value_len = len;
  return pos + len;
}

// The file form of `values` (strings or string views, one per field) appended to `record`.
template <typename Values>
void AppendEncoded(const FieldList& fields, const Values& values, std::string* record) {
  // Read into locals once: the bytes written below are chars, which the compiler must assume may alias them.
  const std::size_t count = fields.size();
  const TQhField* const field = fields.data();
  const auto* const value = values.data();
  // Starts at one byte per field for the length bytes. For a 4-byte integer and a 3-byte counted
  // memo, the total is 2 + 4 + (4 + 3) = 13.
  std::size_t size = count;
  for (std::size_t i = 0; i < count; ++i)
    if (!value[i].empty()) size += value[i].size() + (IsReferenceType(field[i].FieldType) ? 4 : 0);
  const std::size_t start = record->size();
  // Grown once, so the loop below writes through raw pointers without reallocating.
  record->resize(start + size);
  char* const lengths = record->data() + start;
  char* out = lengths + count;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string_view bytes(value[i]);
    const std::size_t n = bytes.size();
    if (n == 0) {
      lengths[i] = 0;
      continue;
    }
    if (IsReferenceType(field[i].FieldType)) {
      // Counted values always store 4 as their length byte, whatever their size.
      lengths[i] = 4;
      EncodeFixed32(out, static_cast<std::uint32_t>(n));
      out += 4;
    } else {
      lengths[i] = static_cast<char>(n);
    }
    std::memcpy(out, bytes.data(), n);
    out += n;
  }
}

}  // namespace

// Values have no fixed offsets, so every earlier value is stepped over. The cost grows with
// `index`, and `record` must hold at least index + 1 length bytes.
std::string_view FieldValue(const FieldList& fields, std::string_view record, std::size_t index) {
  std::size_t pos = fields.size();
  std::size_t value_pos = 0, value_len = 0;
  for (std::size_t i = 0; i <= index; ++i) {
    pos = SkipValue(fields[i], record, pos, static_cast<std::uint8_t>(record[i]), &value_pos, &value_len);
  }
  return record.substr(value_pos, value_len);
}

// The views point into `record` and stay valid only while its bytes do.
void SplitRecord(const FieldList& fields, std::string_view record, std::vector<std::string_view>& values) {
  values.resize(fields.size());
  std::size_t pos = fields.size();
  std::size_t value_pos = 0, value_len = 0;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    pos = SkipValue(fields[i], record, pos, static_cast<std::uint8_t>(record[i]), &value_pos, &value_len);
    values[i] = record.substr(value_pos, value_len);
  }
}

std::vector<std::string> DecodeRecord(const FieldList& fields, std::string_view record) {
  std::vector<std::string_view> stored;
  SplitRecord(fields, record, stored);
  std::vector<std::string> values(fields.size());
  for (std::size_t i = 0; i < fields.size(); ++i)
    values[i] = IsTextType(fields[i].FieldType) ? VisibleText(stored[i]) : stored[i];
  return values;
}

std::string EncodeRecord(const FieldList& fields, const std::vector<std::string>& values) {
  std::string record;
  AppendEncoded(fields, values, &record);
  return record;
}

void AppendEncodedRecord(const FieldList& fields, const std::vector<std::string_view>& values, std::string* records) {
  AppendEncoded(fields, values, records);
}

std::string CanonicalValue(const TQhField& field, std::string value) {
  if (IsTextType(field.FieldType)) {
    // A negative Size counts as 0. With Size 5, "abc\0de" becomes "abc" and "abcdefgh" becomes
    // "abcde".
    value.resize(std::min(VisibleText(value).size(), static_cast<std::size_t>(std::max<int>(field.Size, 0))));
    return value;
  }
  if (IsBlobType(field.FieldType)) return value;
  // A short value is padded with zero bytes and a long one is cut to BufferSize; a value that is
  // then zero becomes empty.
  value.resize(field.BufferSize, '\0');
  return IsCanonicalFixedValue(field, value) ? value : std::string();
}

bool IsCanonicalFixedValue(const TQhField& field, std::string_view value) {
  if (value.empty()) return true;
  if (value.size() != field.BufferSize) return false;
  // These types are judged as doubles, so a negative zero reads as 0.0 and is not canonical even
  // though its bits are not all zero.
  if (field.FieldType == TQhFieldType::Double || field.FieldType == TQhFieldType::Currency ||
      field.FieldType == TQhFieldType::DateTime)
    return FloatOf(field.FieldType, value) != 0.0;
  return value.find_first_not_of('\0') != std::string_view::npos;
}

std::string IntegerValue(TQhFieldType type, std::int64_t v) {
  if (v == 0) return {};
  std::string value(FieldWidth(type, 0), '\0');
  switch (type) {
    case TQhFieldType::SmallInt: EncodeFixed16(value.data(), static_cast<std::uint16_t>(v)); break;
    // Every nonzero value stores all sixteen bits set.
    case TQhFieldType::Boolean: EncodeFixed16(value.data(), 0xFFFF); break;
    // Only the low 32 bits are kept.
    default: EncodeFixed32(value.data(), static_cast<std::uint32_t>(v)); break;
  }
  return value;
}

std::string FloatValue(TQhFieldType type, double v) {
  if (v == 0.0) return {};
  std::string value(FieldWidth(type, 0), '\0');
  EncodeFixed64(value.data(), DoubleBits(v));
  return value;
}

std::int64_t IntegerOf(TQhFieldType type, std::string_view value) {
  if (value.empty()) return 0;
  switch (type) {
    case TQhFieldType::SmallInt:
    // Sign-extended from 16 bits, so a Boolean stored by IntegerValue reads back as -1.
    case TQhFieldType::Boolean: return static_cast<std::int16_t>(DecodeFixed16(value.data()));
    default: return static_cast<std::int32_t>(DecodeFixed32(value.data()));
  }
}

double FloatOf(TQhFieldType /*type*/, std::string_view value) {
  // The type is ignored, and eight bytes are read as the bits of a double.
  return value.empty() ? 0.0 : BitsToDouble(DecodeFixed64(value.data()));
}

}  // namespace qht
