/*
 * Orders two values of one field by the field's engine type. Numbers, dates and times compare as
 * the numbers read from their bytes, and booleans put true first. Texts compare byte by byte, with
 * empty first and shorter first on a shared prefix. CompareValues first cuts each value as a field
 * read shows it; CompareShownValues takes values already cut.
 */
#include "tables/compare.h"

#include <cmath>
#include <cstring>

#include "tables/record_codec.h"

namespace qht {
namespace {

template <typename T>
int Sign(T a, T b) {
  return a < b ? -1 : b < a ? 1 : 0;
}

// Not-a-number, which only a damaged or foreign file holds, sorts after every
// number: were it equal to all of them, the order would not be transitive.
int CompareFloats(double a, double b) {
  const bool nan_a = std::isnan(a), nan_b = std::isnan(b);
  // NaN sorts after every number: (true, false) gives 1, and two NaNs compare equal.
  if (nan_a || nan_b) return Sign(nan_a, nan_b);
  return Sign(a, b);
}

}  // namespace

int CompareText(std::string_view a, std::string_view b) {
  // An empty view may carry a null data pointer, which memcmp must not get even for zero bytes, so
  // the sizes alone decide here.
  if (a.empty() || b.empty()) return Sign(a.size(), b.size());
  const std::size_t n = std::min(a.size(), b.size());
  const int prefix = std::memcmp(a.data(), b.data(), n);
  if (prefix != 0) return prefix < 0 ? -1 : 1;
  return Sign(a.size(), b.size());
}

int CompareShownValues(const TQhField& field, std::string_view a, std::string_view b) {
  switch (field.FieldType) {
    case TQhFieldType::SmallInt:
    case TQhFieldType::Integer:
    case TQhFieldType::Date:
    case TQhFieldType::Time:
    case TQhFieldType::AutoInc: return Sign(IntegerOf(field.FieldType, a), IntegerOf(field.FieldType, b));
    case TQhFieldType::Double:
    case TQhFieldType::Currency:
    case TQhFieldType::DateTime: return CompareFloats(FloatOf(field.FieldType, a), FloatOf(field.FieldType, b));
    case TQhFieldType::Boolean: {
      // Non-empty bytes count as true, and true sorts before false.
      const bool ta = !a.empty(), tb = !b.empty();
      return ta == tb ? 0 : ta ? -1 : 1;
    }
    case TQhFieldType::SmallStr:
      // With Alignment 1, a shorter SmallStr sorts first whatever its bytes, so "9" comes before
      // "10"; equal lengths fall back to byte order.
      if (field.Alignment == 1 && a.size() != b.size()) return Sign(a.size(), b.size());
      return CompareText(a, b);
    case TQhFieldType::String:
    case TQhFieldType::Memo:
    case TQhFieldType::FmtMemo: return CompareText(a, b);
    // Any type not listed compares equal, so its values keep no order among themselves.
    default: return 0;
  }
}

int CompareValues(const TQhField& field, std::string_view a, std::string_view b) {
  return CompareShownValues(field, ShownValue(field, a), ShownValue(field, b));
}

}  // namespace qht
