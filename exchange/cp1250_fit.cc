#include "exchange/cp1250_fit.h"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "exchange/charsets.h"
#include "tables/cp1250.h"

namespace qht {
namespace {

// Letters that no decomposition leads to a letter of the code page.
struct LookAlike {
  char32_t letter;
  const char* closest;  // UTF-8
};
constexpr LookAlike kLookAlikes[] = {
    {U'ø', "o"},  {U'Ø', "O"},  {U'æ', "ae"}, {U'Æ', "AE"}, {U'œ', "oe"}, {U'Œ', "OE"}, {U'ı', "i"},
    {U'ð', "d"},  {U'Ð', "Đ"},  {U'þ', "th"}, {U'Þ', "Th"}, {U'ħ', "h"},  {U'Ħ', "H"},  {U'ŧ', "t"},
    {U'Ŧ', "T"},  {U'ŋ', "n"},  {U'Ŋ', "N"},  {U'ĸ', "k"},  {U'ƒ', "f"},  {U'ẞ', "SS"}, {U'‐', "-"},
    {U'‑', "-"},  {U'‒', "-"},  {U'−', "-"},  {U'′', "'"},  {U'″', "\""}, {U'⁄', "/"},
};

// Every code point the code page holds lies below U+2200.
constexpr char32_t kPastCodePage = 0x2200;

// The byte of each code point the code page holds (0 for none), from the code page's own table.
const std::array<std::uint8_t, kPastCodePage>& BytesOfCodePoints() {
  static const std::array<std::uint8_t, kPastCodePage> bytes = [] {
    std::array<std::uint8_t, kPastCodePage> made{};
    for (int byte = 0x80; byte < 0x100; ++byte) {
      const char16_t code_point = Cp1250ToUnicode(static_cast<std::uint8_t>(byte));
      if (code_point < kPastCodePage) made[code_point] = static_cast<std::uint8_t>(byte);
    }
    return made;
  }();
  return bytes;
}

std::optional<char> ByteOf(char32_t c) {
  if (c < 0x80) return static_cast<char>(c);
  if (c < kPastCodePage && BytesOfCodePoints()[c] != 0) return static_cast<char>(BytesOfCodePoints()[c]);
  return std::nullopt;
}

// The text as Windows-1250 into `bytes` when the code page holds all of it,
// the usual case, in one pass; false (and `bytes` unfinished) when it does not.
bool HeldWhole(std::string_view utf8, std::string& bytes) {
  bytes.clear();
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t ascii = AsciiRunEnd(utf8, i);
    bytes.append(utf8.substr(i, ascii - i));
    i = ascii;
    if (i == utf8.size()) break;
    std::size_t length = 2;
    const char32_t c = IsTwoByteLetter(utf8, i) ? TwoByteLetter(utf8, i) : NextCodePoint(utf8, i, length);
    const std::optional<char> byte = ByteOf(c);
    if (!byte) return false;
    bytes += *byte;
    i += length;
  }
  return true;
}

constexpr char16_t kCommaBelow = 0x0326;
constexpr char16_t kCedilla = 0x0327;

std::u16string Normalized(const UNormalizer2* form, const std::u16string& text) {
  UErrorCode status = U_ZERO_ERROR;
  std::u16string out(text.size() * 3 + 8, u'\0');
  const int32_t length = unorm2_normalize(form, text.data(), static_cast<int32_t>(text.size()), out.data(),
                                          static_cast<int32_t>(out.size()), &status);
  if (U_FAILURE(status)) return text;
  out.resize(static_cast<std::size_t>(length));
  return out;
}

const UNormalizer2* Nfc() {
  UErrorCode status = U_ZERO_ERROR;
  return unorm2_getNFCInstance(&status);
}

const UNormalizer2* Nfkd() {
  UErrorCode status = U_ZERO_ERROR;
  return unorm2_getNFKDInstance(&status);
}

std::u16string AsUtf16(std::string_view utf8) {
  std::u16string out;
  for (std::size_t i = 0; i < utf8.size();) {
    std::size_t length = 0;
    const char32_t c = NextCodePoint(utf8, i, length);
    if (c >= 0x10000) {
      out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
    i += length;
  }
  return out;
}

std::string FromUtf16(const std::u16string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size()) c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    AppendUtf8(out, c);
  }
  return out;
}

std::optional<std::string> InCodePage(const std::u16string& text) {
  if (text.empty()) return std::nullopt;
  return Utf8ToCp1250(FromUtf16(text));
}

// The letter with its marks dropped from the last inward until what is left
// composes into characters of the code page; a comma below is taken as the
// cedilla the code page has.
std::optional<std::string> WithFewerMarks(char32_t c) {
  std::u16string decomposed(32, u'\0');
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length =
      unorm2_getDecomposition(Nfkd(), static_cast<UChar32>(c), decomposed.data(), 32, &status);
  if (U_FAILURE(status) || length <= 0) return std::nullopt;
  decomposed.resize(static_cast<std::size_t>(length));
  std::replace(decomposed.begin(), decomposed.end(), kCommaBelow, kCedilla);
  for (;;) {
    if (auto fitted = InCodePage(Normalized(Nfc(), decomposed))) return fitted;
    if (decomposed.empty() || u_charType(decomposed.back()) != U_NON_SPACING_MARK) return std::nullopt;
    decomposed.pop_back();
  }
}

std::string Closest(char32_t c) {
  for (const LookAlike& look_alike : kLookAlikes)
    if (look_alike.letter == c) return *Utf8ToCp1250(look_alike.closest);
  return WithFewerMarks(c).value_or("?");
}

}  // namespace

FittedText FitToCp1250(std::string_view utf8) {
  FittedText fitted;
  FitToCp1250(utf8, fitted);
  return fitted;
}

void FitToCp1250(std::string_view utf8, FittedText& fitted) {
  fitted.replacements.clear();
  if (HeldWhole(utf8, fitted.bytes)) return;
  // Letters written as a base and its accents are taken as the one letter they make.
  const std::string composed = FromUtf16(Normalized(Nfc(), AsUtf16(utf8)));
  fitted.bytes.clear();
  fitted.unlisted = fitted.unknown = 0;
  for (std::size_t i = 0; i < composed.size();) {
    std::size_t length = 0;
    const char32_t c = NextCodePoint(composed, i, length);
    if (const std::optional<char> byte = ByteOf(c)) {
      fitted.bytes += *byte;
      i += length;
      continue;
    }
    const std::string closest = Closest(c);
    fitted.bytes += closest;
    fitted.unknown += closest == "?";
    const std::string_view original = std::string_view(composed).substr(i, length);
    const bool listed = std::any_of(fitted.replacements.begin(), fitted.replacements.end(),
                                    [original](const Replacement& known) { return known.original == original; });
    if (!listed && fitted.replacements.size() < kListedReplacements)
      fitted.replacements.push_back({std::string(original), Cp1250ToUtf8(closest)});
    else if (!listed)
      ++fitted.unlisted;
    i += length;
  }
}

}  // namespace qht
