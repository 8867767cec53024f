#include "tables/compare.h"

#include <unicode/ucol.h>
#include <unicode/uloc.h>

#include <cstring>
#include <memory>
#include <string>

#include "tables/cp1250.h"
#include "tables/record_codec.h"

namespace qht {
namespace {

struct CollatorCloser {
  void operator()(UCollator* c) const { ucol_close(c); }
};

// The user's locale collation at secondary strength: accents count, case does not.
UCollator* CaseInsensitiveCollator() {
  static std::unique_ptr<UCollator, CollatorCloser> collator = [] {
    UErrorCode status = U_ZERO_ERROR;
    UCollator* c = ucol_open(uloc_getDefault(), &status);
    if (U_FAILURE(status)) {
      status = U_ZERO_ERROR;
      c = ucol_open("", &status);
    }
    ucol_setStrength(c, UCOL_SECONDARY);
    return std::unique_ptr<UCollator, CollatorCloser>(c);
  }();
  return collator.get();
}

int CollatePrefix(std::string_view a, std::string_view b, std::size_t n) {
  thread_local std::u16string ua, ub;
  ua.resize(n);
  ub.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    ua[i] = Cp1250ToUnicode(static_cast<std::uint8_t>(a[i]));
    ub[i] = Cp1250ToUnicode(static_cast<std::uint8_t>(b[i]));
  }
  const UCollationResult r = ucol_strcoll(CaseInsensitiveCollator(), reinterpret_cast<const UChar*>(ua.data()),
                                          static_cast<int32_t>(n), reinterpret_cast<const UChar*>(ub.data()),
                                          static_cast<int32_t>(n));
  return r == UCOL_LESS ? -1 : r == UCOL_GREATER ? 1 : 0;
}

template <typename T>
int Sign(T a, T b) {
  return a < b ? -1 : b < a ? 1 : 0;
}

}  // namespace

int CompareText(std::string_view a, std::string_view b, bool case_insensitive) {
  if (a.empty() || b.empty()) return Sign(a.size(), b.size());
  const std::size_t n = std::min(a.size(), b.size());
  const int prefix = case_insensitive ? CollatePrefix(a, b, n) : std::memcmp(a.data(), b.data(), n);
  if (prefix != 0) return prefix < 0 ? -1 : 1;
  return Sign(a.size(), b.size());
}

int CompareValues(const TQhField& field, std::string_view a, std::string_view b, bool case_insensitive) {
  switch (field.FieldType) {
    case TQhFieldType::SmallInt:
    case TQhFieldType::Integer:
    case TQhFieldType::Date:
    case TQhFieldType::Time:
    case TQhFieldType::AutoInc: return Sign(IntegerOf(field.FieldType, a), IntegerOf(field.FieldType, b));
    case TQhFieldType::Double:
    case TQhFieldType::Currency:
    case TQhFieldType::DateTime: return Sign(FloatOf(field.FieldType, a), FloatOf(field.FieldType, b));
    case TQhFieldType::Boolean: {
      const bool ta = !a.empty(), tb = !b.empty();
      return ta == tb ? 0 : ta ? -1 : 1;
    }
    case TQhFieldType::SmallStr:
      if (field.Alignment == 1 && a.size() != b.size()) return Sign(a.size(), b.size());
      return CompareText(a, b, case_insensitive);
    case TQhFieldType::String:
    case TQhFieldType::Memo:
    case TQhFieldType::FmtMemo: return CompareText(a, b, case_insensitive);
    default: return 0;
  }
}

}  // namespace qht
