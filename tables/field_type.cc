/*
 * Maps the engine's field types to record widths, names, dataset field types and value kinds.
 * kTypeNames is indexed by TQhFieldType's values and kDatasetTypeNames by TFieldType's declaration
 * order, so each array must follow its enum. DatasetFieldType and EngineFieldType are not exact
 * inverses: both text types become ftString, and ftWord becomes SmallInt.
 */
#include "tables/field_type.h"

#include <array>

namespace qht {

std::uint16_t FieldWidth(TQhFieldType type, int size) {
  switch (type) {
    case TQhFieldType::SmallInt:
    case TQhFieldType::Boolean: return 2;
    case TQhFieldType::Integer:
    case TQhFieldType::Date:
    case TQhFieldType::Time:
    case TQhFieldType::AutoInc: return 4;
    case TQhFieldType::Double:
    case TQhFieldType::Currency:
    case TQhFieldType::DateTime: return 8;
    // Size plus one: a SmallStr of size 35 is 36 wide.
    case TQhFieldType::SmallStr: return static_cast<std::uint16_t>(size + 1);
    // Fixed at 8, whatever the declared size.
    case TQhFieldType::String: return 8;
    case TQhFieldType::BLOB:
    case TQhFieldType::Memo:
    case TQhFieldType::FmtMemo:
    case TQhFieldType::Graphic: return 12;
    case TQhFieldType::Unknown: return 0;
  }
  // Reached only for a value outside the enum's named members.
  return 0;
}

namespace {
// The order follows TQhFieldType's numbering, so a type's value is its index: SmallStr is 10, and
// index 10 holds "SmallStr".
constexpr std::array<std::string_view, 16> kTypeNames = {
    "Unknown", "SmallInt", "Integer", "Boolean", "Double", "Currency", "Date", "Time",
    "DateTime", "AutoInc", "SmallStr", "String", "BLOB", "Memo", "FmtMemo", "Graphic"};
// The order follows TFieldType's declaration, not TQhFieldType's: ftString is 1 here, while
// SmallInt is 1 in the engine's enum.
constexpr std::array<std::string_view, 16> kDatasetTypeNames = {
    "Unknown", "String", "SmallInt", "Integer", "Word", "Boolean", "Float", "Currency",
    "Date", "Time", "DateTime", "AutoInc", "Blob", "Memo", "Graphic", "FmtMemo"};
}  // namespace

// Indexes directly by the value, so it holds only for the sixteen named types.
std::string_view FieldTypeName(TQhFieldType type) { return kTypeNames[static_cast<int>(type)]; }

std::optional<TQhFieldType> FieldTypeFromName(std::string_view name) {
  for (std::size_t i = 0; i < kTypeNames.size(); ++i)
    if (kTypeNames[i] == name) return static_cast<TQhFieldType>(i);
  return std::nullopt;
}

TFieldType DatasetFieldType(TQhFieldType type) {
  switch (type) {
    case TQhFieldType::SmallInt: return TFieldType::ftSmallint;
    case TQhFieldType::Integer: return TFieldType::ftInteger;
    case TQhFieldType::Boolean: return TFieldType::ftBoolean;
    case TQhFieldType::Double: return TFieldType::ftFloat;
    case TQhFieldType::Currency: return TFieldType::ftCurrency;
    case TQhFieldType::Date: return TFieldType::ftDate;
    case TQhFieldType::Time: return TFieldType::ftTime;
    case TQhFieldType::DateTime: return TFieldType::ftDateTime;
    case TQhFieldType::AutoInc: return TFieldType::ftAutoInc;
    // Both text types read back as ftString; EngineFieldType chooses between them again by size.
    case TQhFieldType::SmallStr:
    case TQhFieldType::String: return TFieldType::ftString;
    case TQhFieldType::BLOB: return TFieldType::ftBlob;
    case TQhFieldType::Memo: return TFieldType::ftMemo;
    case TQhFieldType::FmtMemo: return TFieldType::ftFmtMemo;
    case TQhFieldType::Graphic: return TFieldType::ftGraphic;
    case TQhFieldType::Unknown: return TFieldType::ftUnknown;
  }
  return TFieldType::ftUnknown;
}

std::optional<TQhFieldType> EngineFieldType(TFieldType type, int size) {
  switch (type) {
    // A size of 35 or less gives SmallStr; 36 and over gives String.
    case TFieldType::ftString: return size <= kMaxSmallStrSize ? TQhFieldType::SmallStr : TQhFieldType::String;
    case TFieldType::ftSmallint:
    // Both map to SmallInt, which reads back as ftSmallint.
    case TFieldType::ftWord: return TQhFieldType::SmallInt;
    case TFieldType::ftInteger: return TQhFieldType::Integer;
    case TFieldType::ftBoolean: return TQhFieldType::Boolean;
    case TFieldType::ftFloat: return TQhFieldType::Double;
    case TFieldType::ftCurrency: return TQhFieldType::Currency;
    case TFieldType::ftDate: return TQhFieldType::Date;
    case TFieldType::ftTime: return TQhFieldType::Time;
    case TFieldType::ftDateTime: return TQhFieldType::DateTime;
    case TFieldType::ftAutoInc: return TQhFieldType::AutoInc;
    case TFieldType::ftBlob: return TQhFieldType::BLOB;
    case TFieldType::ftMemo: return TQhFieldType::Memo;
    case TFieldType::ftGraphic: return TQhFieldType::Graphic;
    case TFieldType::ftFmtMemo: return TQhFieldType::FmtMemo;
    case TFieldType::ftUnknown: return std::nullopt;
  }
  return std::nullopt;
}

// As in FieldTypeName, the cast is an index into the table, so the order of kDatasetTypeNames
// decides the name.
std::string_view DatasetFieldTypeName(TFieldType type) { return kDatasetTypeNames[static_cast<int>(type)]; }

ValueKind KindOf(TQhFieldType type) {
  switch (type) {
    case TQhFieldType::SmallStr:
    case TQhFieldType::String: return ValueKind::Text;
    case TQhFieldType::SmallInt:
    case TQhFieldType::Integer:
    case TQhFieldType::AutoInc: return ValueKind::WholeNumber;
    case TQhFieldType::Double:
    case TQhFieldType::Currency: return ValueKind::FractionalNumber;
    case TQhFieldType::Date:
    case TQhFieldType::Time:
    case TQhFieldType::DateTime: return ValueKind::DateOrTime;
    case TQhFieldType::Boolean: return ValueKind::Flag;
    case TQhFieldType::BLOB:
    case TQhFieldType::Memo:
    case TQhFieldType::FmtMemo:
    // The four blob types, the same range IsBlobType accepts.
    case TQhFieldType::Graphic: return ValueKind::Blob;
    case TQhFieldType::Unknown: return ValueKind::Unknown;
  }
  return ValueKind::Unknown;
}

std::string_view KindName(ValueKind kind) {
  switch (kind) {
    case ValueKind::Text: return "text";
    case ValueKind::WholeNumber: return "whole number";
    case ValueKind::FractionalNumber: return "fractional number";
    case ValueKind::DateOrTime: return "date or time";
    case ValueKind::Flag: return "flag";
    case ValueKind::Blob: return "blob";
    case ValueKind::Unknown: return "unknown";
  }
  return "unknown";
}

}  // namespace qht
