#pragma once
// The engine's field types, their widths and type letters, and the dataset
// field types the table presents them as.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qht {

enum class TQhFieldType : std::uint8_t {
  Unknown = 0,
  SmallInt = 1,
  Integer = 2,
  Boolean = 3,
  Double = 4,
  Currency = 5,
  Date = 6,
  Time = 7,
  DateTime = 8,
  AutoInc = 9,
  SmallStr = 10,
  String = 11,
  BLOB = 12,
  Memo = 13,
  FmtMemo = 14,
  Graphic = 15,
};

// Field types as the dataset layer knows them.
enum class TFieldType : std::uint8_t {
  ftUnknown,
  ftString,
  ftSmallint,
  ftInteger,
  ftWord,
  ftBoolean,
  ftFloat,
  ftCurrency,
  ftDate,
  ftTime,
  ftDateTime,
  ftAutoInc,
  ftBlob,
  ftMemo,
  ftGraphic,
  ftFmtMemo,
};

// The longest text kept inline in a record; a longer text field is a String.
inline constexpr int kMaxSmallStrSize = 35;
inline constexpr std::int32_t kMaxStringLength = 8191;
inline constexpr std::int32_t kMaxBlobLength = 0x3FFFFFFF;

// One field descriptor as read from or written to a table image.
struct TQhField {
  std::string Name;
  std::string Prefix = "XXX";
  std::uint16_t BufferSize = 0;
  std::int16_t Size = 0;
  std::uint32_t Offset = 0;
  TQhFieldType FieldType = TQhFieldType::Unknown;
  std::uint8_t Alignment = 0;
};

// Inline: the record reader asks these for every field of every record.
// SmallInt … SmallStr: kept in the length-byte slot.
inline bool IsInlineType(TQhFieldType type) { return type >= TQhFieldType::SmallInt && type <= TQhFieldType::SmallStr; }
// BLOB, Memo, FmtMemo, Graphic.
inline bool IsBlobType(TQhFieldType type) { return type >= TQhFieldType::BLOB && type <= TQhFieldType::Graphic; }
// SmallStr, String.
inline bool IsTextType(TQhFieldType type) { return type == TQhFieldType::SmallStr || type == TQhFieldType::String; }
// String and the blob types: count-prefixed values.
inline bool IsReferenceType(TQhFieldType type) { return type == TQhFieldType::String || IsBlobType(type); }

// Whether an empty value reads as null: numbers, flags and times read as 0 instead.
inline bool EmptyIsNull(TQhFieldType type) {
  switch (type) {
    case TQhFieldType::SmallInt:
    case TQhFieldType::Integer:
    case TQhFieldType::Boolean:
    case TQhFieldType::Double:
    case TQhFieldType::Currency:
    case TQhFieldType::Time:
    case TQhFieldType::AutoInc: return false;
    default: return true;
  }
}

// Width of a value in a record block; for inline types also the largest length byte.
std::uint16_t FieldWidth(TQhFieldType type, int size);

// The engine's own name of a type ("SmallInt", "String", …).
std::string_view FieldTypeName(TQhFieldType type);
std::optional<TQhFieldType> FieldTypeFromName(std::string_view name);

TFieldType DatasetFieldType(TQhFieldType type);
// Engine type of a dataset field definition; nothing for types the engine cannot store.
std::optional<TQhFieldType> EngineFieldType(TFieldType type, int size);
std::string_view DatasetFieldTypeName(TFieldType type);

// The kind of value a field holds, as the program compares expected fields.
enum class ValueKind { Text, WholeNumber, FractionalNumber, DateOrTime, Flag, Blob, Unknown };
ValueKind KindOf(TQhFieldType type);
std::string_view KindName(ValueKind kind);

}  // namespace qht
