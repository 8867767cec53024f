/*
 * TField is a typed view of one column of its dataset, found by index. Its name, type and size
 * come from the dataset's descriptor. Reads go through the dataset's active value for the current
 * state, and writes go through SetActiveValue or SetActiveBytes, which enforce edit mode and
 * read-only rules. Each As and SetAs method converts by the field's value kind, falls back to text
 * through the format helpers and raises a conversion error when parsing fails.
 */
#include <cmath>

#include "tables/qh_table.h"
#include "tables/value_text.h"

namespace qht {

TField::TField(TQhDataset& dataset, std::size_t index) : dataset_(dataset), index_(index) {}

const std::string& TField::FieldName() const { return dataset_.Descriptor(index_).Name; }
TQhFieldType TField::EngineType() const { return dataset_.Descriptor(index_).FieldType; }
TFieldType TField::DataType() const { return DatasetFieldType(EngineType()); }
int TField::Size() const {
  const TQhField& d = dataset_.Descriptor(index_);
  return IsTextType(d.FieldType) ? d.Size : 0;
}

bool TField::IsNull() const {
  // Null when inactive or in an empty browse. Otherwise empty bytes count as null only for types
  // EmptyIsNull accepts.
  if (dataset_.State() == TDataSetState::dsInactive) return true;
  if (dataset_.State() == TDataSetState::dsBrowse && dataset_.IsEmpty()) return true;
  return AsBytes().empty() && EmptyIsNull(EngineType());
}

std::string_view TField::AsBytes() const { return dataset_.ActiveValue(index_); }

std::string TField::AsString() const {
  // A null field reads as empty text here, as 0 from AsInteger, AsFloat and AsDateTime, and as
  // false from AsBoolean.
  if (IsNull()) return {};
  return ValueAsText(dataset_.Descriptor(index_), AsBytes());
}

std::int32_t TField::AsInteger() const {
  if (IsNull()) return 0;
  const TQhFieldType type = EngineType();
  switch (KindOf(type)) {
    case ValueKind::WholeNumber:
    case ValueKind::Flag: return static_cast<std::int32_t>(IntegerOf(type, AsBytes()));
    // Fractional values are rounded half away from zero, so 2.5 gives 3.
    case ValueKind::FractionalNumber: return static_cast<std::int32_t>(std::lround(AsFloat()));
    default: break;
  }
  // Other kinds are parsed from their text, and text that is not a whole number raises.
  const std::string text = AsString();
  const auto value = ParseInteger(text);
  if (!value) dataset_.Raise(ConversionError({.FieldType = TQhFieldType::Integer}, text));
  return *value;
}

bool TField::AsBoolean() const {
  if (IsNull()) return false;
  if (EngineType() == TQhFieldType::Boolean || KindOf(EngineType()) == ValueKind::WholeNumber)
    return !AsBytes().empty();
  const auto value = TextAsValue({.FieldType = TQhFieldType::Boolean}, AsString());
  if (!value) dataset_.Raise(ConversionError({.FieldType = TQhFieldType::Boolean}, AsString()));
  return !value->empty();
}

double TField::AsFloat() const {
  if (IsNull()) return 0.0;
  const TQhFieldType type = EngineType();
  switch (KindOf(type)) {
    case ValueKind::WholeNumber: return static_cast<double>(IntegerOf(type, AsBytes()));
    case ValueKind::FractionalNumber: return FloatOf(type, AsBytes());
    // Dates and times go through AsDateTime: dates and times are stored as integers, date-times as
    // floats.
    case ValueKind::DateOrTime: return AsDateTime();
    default: break;
  }
  const auto value = ParseFloat(AsString(), CurrentFormatSettings());
  if (!value) dataset_.Raise(ConversionError({.FieldType = TQhFieldType::Double}, AsString()));
  return *value;
}

TDateTime TField::AsDateTime() const {
  if (IsNull()) return 0.0;
  const TQhFieldType type = EngineType();
  switch (type) {
    case TQhFieldType::Date: return DateFromStored(static_cast<std::int32_t>(IntegerOf(type, AsBytes())));
    case TQhFieldType::Time: return TimeFromStored(static_cast<std::int32_t>(IntegerOf(type, AsBytes())));
    case TQhFieldType::DateTime: return DateTimeFromStored(FloatOf(type, AsBytes()));
    default: break;
  }
  const auto value = ParseDateTime(AsString(), CurrentFormatSettings());
  if (!value) dataset_.Raise(ConversionError({.FieldType = TQhFieldType::DateTime}, AsString()));
  return *value;
}

void TField::SetAsString(std::string_view text) {
  const TQhFieldType type = EngineType();
  if (IsTextType(type) || IsBlobType(type)) {
    dataset_.SetActiveBytes(index_, text);  // a text's or a blob's value is the text itself
    return;
  }
  auto value = TextAsValue(dataset_.Descriptor(index_), text);
  if (!value) dataset_.Raise(ConversionError(dataset_.Descriptor(index_), text));
  dataset_.SetActiveValue(index_, std::move(*value));
}

void TField::SetAsInteger(std::int32_t value) {
  const TQhFieldType type = EngineType();
  switch (KindOf(type)) {
    case ValueKind::WholeNumber:
      // SmallInt values outside the 16-bit range raise, so 40000 is refused.
      if (type == TQhFieldType::SmallInt && (value < INT16_MIN || value > INT16_MAX))
        dataset_.Raise(ConversionError(dataset_.Descriptor(index_), std::to_string(value)));
      dataset_.SetActiveValue(index_, IntegerValue(type, value));
      return;
    // Any nonzero value stores a set flag.
    case ValueKind::Flag: dataset_.SetActiveValue(index_, IntegerValue(type, value != 0)); return;
    case ValueKind::FractionalNumber: SetAsFloat(value); return;
    default: SetAsString(std::to_string(value));
  }
}

void TField::SetAsBoolean(bool value) {
  if (EngineType() == TQhFieldType::Boolean) {
    dataset_.SetActiveValue(index_, IntegerValue(TQhFieldType::Boolean, value));
  } else if (KindOf(EngineType()) == ValueKind::WholeNumber) {
    SetAsInteger(value ? 1 : 0);
  } else {
    // Other types are given the text "True" or "False".
    SetAsString(value ? "True" : "False");
  }
}

void TField::SetAsFloat(double value) {
  const TQhFieldType type = EngineType();
  switch (KindOf(type)) {
    case ValueKind::FractionalNumber: dataset_.SetActiveValue(index_, FloatValue(type, value)); return;
    // Whole-number fields take the rounded value, so 2.6 stores 3.
    case ValueKind::WholeNumber: SetAsInteger(static_cast<std::int32_t>(std::lround(value))); return;
    case ValueKind::DateOrTime: SetAsDateTime(value); return;
    default: SetAsString(FormatFloat(value, CurrentFormatSettings()));
  }
}

void TField::SetAsDateTime(TDateTime value) {
  const TQhFieldType type = EngineType();
  switch (type) {
    case TQhFieldType::Date: dataset_.SetActiveValue(index_, IntegerValue(type, DateToStored(value))); return;
    case TQhFieldType::Time: dataset_.SetActiveValue(index_, IntegerValue(type, TimeToStored(value))); return;
    case TQhFieldType::DateTime: dataset_.SetActiveValue(index_, FloatValue(type, DateTimeToStored(value))); return;
    default: {
      const FormatSettings& fmt = CurrentFormatSettings();
      // The date and time are formatted with the current settings and joined by a space.
      SetAsString(FormatDate(value, fmt) + " " + FormatTime(value, fmt));
    }
  }
}

void TField::SetAsBytes(std::string_view bytes) { dataset_.SetActiveBytes(index_, bytes); }

// Clearing stores an empty value, still subject to FieldToSet's edit-mode and read-only checks.
void TField::Clear() { dataset_.SetActiveValue(index_, std::string()); }

}  // namespace qht
