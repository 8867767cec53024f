#include "tables/collation.h"

#include <unicode/ucol.h>
#include <unicode/uloc.h>

#include <memory>

#include "tables/coding.h"
#include "tables/cp1250.h"

namespace qht {
namespace {

struct CollatorCloser {
  void operator()(UCollator* c) const { ucol_close(c); }
};

// At secondary strength: accents count, case does not.
UCollator* CaseInsensitiveCollator() {
  static const std::unique_ptr<UCollator, CollatorCloser> collator = [] {
    UErrorCode status = U_ZERO_ERROR;
    UCollator* c = ucol_open(CollationLocaleFor(uloc_getDefault()).c_str(), &status);
    if (U_FAILURE(status)) {
      status = U_ZERO_ERROR;
      c = ucol_open("", &status);
    }
    ucol_setStrength(c, UCOL_SECONDARY);
    return std::unique_ptr<UCollator, CollatorCloser>(c);
  }();
  return collator.get();
}

}  // namespace

std::string CollationLocaleFor(std::string_view icu_default) {
  // ICU names the C and POSIX locales en_US_POSIX, and an unset one the root.
  if (icu_default.empty() || icu_default == "root" || icu_default.ends_with("_POSIX")) return "hu";
  return std::string(icu_default);
}

void AppendCollationKey(std::string_view text, std::string* keys) {
  thread_local std::u16string utf16;
  utf16.resize(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) utf16[i] = Cp1250ToUnicode(static_cast<std::uint8_t>(text[i]));
  const auto* chars = reinterpret_cast<const UChar*>(utf16.data());
  const auto length = static_cast<int32_t>(utf16.size());
  const std::size_t start = keys->size();
  keys->resize(start + 2 * text.size() + 32);
  auto capacity = static_cast<int32_t>(keys->size() - start);
  int32_t written = ucol_getSortKey(CaseInsensitiveCollator(), chars, length,
                                    reinterpret_cast<uint8_t*>(keys->data() + start), capacity);
  if (written > capacity) {
    keys->resize(start + static_cast<std::size_t>(written));
    written = ucol_getSortKey(CaseInsensitiveCollator(), chars, length,
                              reinterpret_cast<uint8_t*>(keys->data() + start), written);
  }
  // The key ends in a zero byte, which no key holds inside: the length after it
  // decides only between equal keys.
  keys->resize(start + static_cast<std::size_t>(written));
  PutBigEndian32(keys, static_cast<std::uint32_t>(text.size()));
}

}  // namespace qht
