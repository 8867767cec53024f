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
  if (len == 0) {
    *value_pos = pos;
    *value_len = 0;
    return pos;
  }
  if (IsReferenceType(field.FieldType)) {
    if (pos + 4 > record.size()) return std::string_view::npos;
    const std::uint32_t count = DecodeFixed32(record.data() + pos);
    if (count > record.size() - pos - 4) return std::string_view::npos;
    *value_pos = pos + 4;
    *value_len = count;
    return pos + 4 + count;
  }
  if (len > record.size() - pos) return std::string_view::npos;
  *value_pos = pos;
  *value_len = len;
  return pos + len;
}

bool AllZero(std::string_view bytes) {
  for (char c : bytes)
    if (c != 0) return false;
  return true;
}

std::string_view UpToZero(std::string_view text) {
  const auto zero = text.find('\0');
  return zero == std::string_view::npos ? text : text.substr(0, zero);
}

bool IsFloatType(TQhFieldType type) {
  return type == TQhFieldType::Double || type == TQhFieldType::Currency || type == TQhFieldType::DateTime;
}

// Canonical value bytes of a stored value as the reader takes it.
std::string Normalise(const TQhField& field, std::string_view stored) {
  switch (field.FieldType) {
    case TQhFieldType::SmallStr:
      return std::string(UpToZero(stored.substr(0, static_cast<std::size_t>(field.Size))));
    case TQhFieldType::String: return std::string(UpToZero(stored));
    case TQhFieldType::BLOB:
    case TQhFieldType::Memo:
    case TQhFieldType::FmtMemo:
    case TQhFieldType::Graphic: return std::string(stored);
    default: break;
  }
  std::string value(stored);
  value.resize(field.BufferSize, '\0');
  if (IsFloatType(field.FieldType)) return FloatOf(field.FieldType, value) == 0.0 ? std::string() : value;
  return AllZero(value) ? std::string() : value;
}

std::string Format(const char* pattern, const std::string& name, long long a, long long b) {
  char buf[512];
  std::snprintf(buf, sizeof buf, pattern, name.c_str(), a, b);
  return buf;
}

}  // namespace

std::string_view FieldValue(const FieldList& fields, std::string_view record, std::size_t index) {
  std::size_t pos = fields.size();
  std::size_t value_pos = 0, value_len = 0;
  for (std::size_t i = 0; i <= index; ++i) {
    pos = SkipValue(fields[i], record, pos, static_cast<std::uint8_t>(record[i]), &value_pos, &value_len);
  }
  return record.substr(value_pos, value_len);
}

std::vector<std::string> DecodeRecord(const FieldList& fields, std::string_view record) {
  std::vector<std::string> values(fields.size());
  std::size_t pos = fields.size();
  for (std::size_t i = 0; i < fields.size(); ++i) {
    std::size_t value_pos = 0, value_len = 0;
    pos = SkipValue(fields[i], record, pos, static_cast<std::uint8_t>(record[i]), &value_pos, &value_len);
    const std::string_view value(record.data() + value_pos, value_len);
    values[i] = IsTextType(fields[i].FieldType) ? VisibleText(value) : value;
  }
  return values;
}

std::string EncodeRecord(const FieldList& fields, const std::vector<std::string>& values) {
  std::size_t size = fields.size();
  for (std::size_t i = 0; i < fields.size(); ++i)
    if (!values[i].empty()) size += values[i].size() + (IsReferenceType(fields[i].FieldType) ? 4 : 0);
  std::string record;
  record.reserve(size);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const bool reference = IsReferenceType(fields[i].FieldType);
    record += static_cast<char>(values[i].empty() ? 0 : reference ? 4 : values[i].size());
  }
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (values[i].empty()) continue;
    if (IsReferenceType(fields[i].FieldType)) PutFixed32(&record, static_cast<std::uint32_t>(values[i].size()));
    record += values[i];
  }
  return record;
}

RecordPlan PlanOf(const FieldList& fields) {
  RecordPlan plan;
  for (const TQhField& field : fields) {
    FieldPlan p;
    p.width = static_cast<std::uint8_t>(std::min<int>(field.BufferSize, 255));
    switch (field.FieldType) {
      case TQhFieldType::SmallStr: p.kind = FieldPlan::kSmallStr; break;
      case TQhFieldType::String: p.kind = FieldPlan::kString; break;
      case TQhFieldType::BLOB:
      case TQhFieldType::Memo:
      case TQhFieldType::FmtMemo:
      case TQhFieldType::Graphic: p.kind = FieldPlan::kBlob; break;
      case TQhFieldType::Unknown: p.kind = FieldPlan::kNone; break;
      default: p.kind = IsFloatType(field.FieldType) ? FieldPlan::kFloat : FieldPlan::kFixed;
    }
    plan.push_back(p);
  }
  return plan;
}

std::optional<std::string> ParseRecord(const FieldList& fields, const RecordPlan& plan, std::string_view data,
                                       std::size_t& pos, int record_number, std::string_view& record,
                                       std::string& owned) {
  const std::size_t start = pos;
  const std::size_t n = plan.size();
  const char* const bytes = data.data();
  const std::size_t size = data.size();
  bool canonical = true;
  std::size_t cursor = start + n;
  for (std::size_t i = 0; i < n; ++i) {
    const auto len = static_cast<std::uint8_t>(bytes[start + i]);
    const FieldPlan p = plan[i];
    if (p.kind == FieldPlan::kString || p.kind == FieldPlan::kBlob) {
      if (len == 0) continue;
      if (len != 4) return Format("Field '%s' has wrong length %lld in record %lld", fields[i].Name, len, record_number);
      if (size - cursor < 4) return std::string(kUnexpectedEnd);
      const auto count = static_cast<std::int32_t>(DecodeFixed32(bytes + cursor));
      const bool is_string = p.kind == FieldPlan::kString;
      if (count < 0 || count > (is_string ? kMaxStringLength : kMaxBlobLength))
        return Format(is_string ? "String field '%s' has wrong length %lld in record %lld"
                                : "BLOB field '%s' has wrong length %lld in record %lld",
                      fields[i].Name, count, record_number);
      cursor += 4;
      if (size - cursor < static_cast<std::size_t>(count)) return std::string(kUnexpectedEnd);
      canonical &= count > 0;
      cursor += static_cast<std::size_t>(count);
      continue;
    }
    // Inline values: whether a field is empty varies from record to record, so
    // the checks below are made without branching on it.
    if (len > p.width) return Format("Field '%s' has wrong length %lld in record %lld", fields[i].Name, len, record_number);
    if (size - cursor < len) return std::string(kUnexpectedEnd);
    if (p.kind == FieldPlan::kSmallStr) {
      canonical &= len < p.width;
    } else if (size - cursor >= 8) {
      const std::uint64_t word = DecodeFixed64(bytes + cursor);
      const std::uint64_t kept = len >= 8 ? word : word & ((std::uint64_t{1} << (8 * len)) - 1);
      const std::uint64_t magnitude = p.kind == FieldPlan::kFloat ? kept & 0x7FFFFFFFFFFFFFFFULL : kept;
      canonical &= (len == 0) | ((len == p.width) & (magnitude != 0));
    } else if (len != 0) {
      const char* value = bytes + cursor;
      canonical &= len == p.width && (p.kind == FieldPlan::kFloat ? BitsToDouble(DecodeFixed64(value)) != 0.0
                                                                  : !AllZero(std::string_view(value, len)));
    }
    cursor += len;
  }
  pos = cursor;
  record = data.substr(start, cursor - start);
  if (!canonical) {
    std::vector<std::string> values(n);
    std::size_t value_cursor = start + n;
    for (std::size_t i = 0; i < n; ++i) {
      std::size_t value_pos = 0, value_len = 0;
      value_cursor = SkipValue(fields[i], data, value_cursor, static_cast<std::uint8_t>(bytes[start + i]), &value_pos,
                               &value_len);
      values[i] = Normalise(fields[i], data.substr(value_pos, value_len));
    }
    owned = EncodeRecord(fields, values);
    record = owned;
  }
  return std::nullopt;
}

std::string IntegerValue(TQhFieldType type, std::int64_t v) {
  if (v == 0) return {};
  std::string value(FieldWidth(type, 0), '\0');
  switch (type) {
    case TQhFieldType::SmallInt: EncodeFixed16(value.data(), static_cast<std::uint16_t>(v)); break;
    case TQhFieldType::Boolean: EncodeFixed16(value.data(), 0xFFFF); break;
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
    case TQhFieldType::Boolean: return static_cast<std::int16_t>(DecodeFixed16(value.data()));
    default: return static_cast<std::int32_t>(DecodeFixed32(value.data()));
  }
}

double FloatOf(TQhFieldType /*type*/, std::string_view value) {
  return value.empty() ? 0.0 : BitsToDouble(DecodeFixed64(value.data()));
}

}  // namespace qht
