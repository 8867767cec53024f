/*
 * Turns the bytes of address book files into UTF-8 text. FileText strips a UTF-8 byte order mark,
 * or turns UTF-16 into UTF-8 in the caller's buffer, whether the UTF-16 carries a mark or is
 * recognised by where its zero bytes fall. ToUtf8 picks a decoder by charset name: Windows-1250
 * through its own table, UTF-8 checked and repaired, and any other name through an ICU converter
 * kept per thread. The returned views point either into the input or into the caller's string, so
 * that string must outlive them; the remaining functions are small ASCII-level helpers.
 */
#include "exchange/charsets.h"

#include <unicode/ucnv.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <optional>

#include "tables/cp1250.h"

namespace qht {
namespace {

// Adding 32 maps 'A'..'Z' onto 'a'..'z'; every other byte, including each byte of a multi-byte
// UTF-8 sequence, passes unchanged.
char LowerByte(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// Because the loop needs i + 1 < size, a trailing odd byte is dropped.
std::string Utf16ToUtf8(std::string_view bytes, bool big_endian) {
  std::string out;
  out.reserve(bytes.size());
  const auto unit = [&](std::size_t i) {
    const auto a = static_cast<std::uint8_t>(bytes[i]), b = static_cast<std::uint8_t>(bytes[i + 1]);
    return static_cast<char32_t>(big_endian ? (a << 8) | b : (b << 8) | a);
  };
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    char32_t c = unit(i);
    // A high surrogate followed by a low one joins into one code point, e.g. D83D DE00 gives
    // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and i skips the second unit; a surrogate without
    // its partner becomes U+FFFD.
    if (c >= 0xD800 && c < 0xDC00 && i + 3 < bytes.size() && unit(i + 2) >= 0xDC00 && unit(i + 2) < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
      i += 2;
    } else if (c >= 0xD800 && c < 0xE000) {
      c = 0xFFFD;
    }
    AppendUtf8(out, c);
  }
  return out;
}

// UTF-8 with each byte that begins no well-formed character made U+FFFD.
std::string RepairedUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    std::size_t length = 0;
    // NextCodePoint reports in `length` how many bytes it decoded, and i moves past exactly those.
    AppendUtf8(out, NextCodePoint(bytes, i, length));
    i += length;
  }
  return out;
}

// Whether UTF-16 without a byte order mark begins the bytes: the zero bytes
// of its ASCII letters stand at the odd places (little-endian) or the even.
std::optional<bool> Utf16BigEndian(std::string_view bytes) {
  // At most the first 512 bytes are checked, rounded down to an even count so that every pair is
  // whole.
  const std::size_t checked = std::min<std::size_t>(bytes.size(), 512) & ~std::size_t{1};
  std::size_t even = 0, odd = 0;
  for (std::size_t i = 0; i < checked; i += 2) {
    even += bytes[i] == '\0';
    odd += bytes[i + 1] == '\0';
  }
  const std::size_t pairs = checked / 2;
  // With fewer than 4 pairs there is too little to judge, so the bytes are taken as they are.
  if (pairs < 4) return std::nullopt;
  // Little-endian needs zero odd bytes in at least half the pairs, and zero even bytes at most an
  // eighth as often; "A\0B\0C\0D\0" gives odd 4, even 0, pairs 4, hence false. The next line is
  // the mirror test for big-endian.
  if (odd * 2 >= pairs && even * 8 <= odd) return false;
  if (even * 2 >= pairs && odd * 8 <= even) return true;
  return std::nullopt;
}

// Lets a Converter close its UConverter through ucnv_close when the unique_ptr releases it.
struct ConverterCloser {
  void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

// The converter of the set last named, kept: a 2.1 file names its set on every line.
UConverter* ConverterFor(const std::string& name) {
  // The cache is keyed by the name as asked for. A later call with another name replaces and
  // closes the cached converter, so callers must not keep the pointer across calls or close it. A
  // failed open returns nullptr and leaves the cache untouched.
  thread_local std::string last_name;
  thread_local Converter last;
  if (last && name == last_name) return last.get();
  UErrorCode status = U_ZERO_ERROR;
  Converter converter(ucnv_open(name.c_str(), &status));
  if (U_FAILURE(status)) return nullptr;
  // ICU's canonical name is compared, so any name ICU resolves to ISO-8859-1 gets windows-1252
  // instead; status is reset because ucnv_open needs a U_ZERO_ERROR input.
  if (std::string_view(ucnv_getName(converter.get(), &status)) == "ISO-8859-1") {
    status = U_ZERO_ERROR;
    converter.reset(ucnv_open("windows-1252", &status));
    if (U_FAILURE(status)) return nullptr;
  }
  last_name = name;
  last = std::move(converter);
  return last.get();
}

std::string Converted(UConverter* converter, std::string_view bytes) {
  // This starts with two units per byte plus a margin. On U_BUFFER_OVERFLOW_ERROR, ICU has
  // reported the length it needs, and the call is repeated with that room plus one for the
  // terminator.
  std::u16string units(bytes.size() * 2 + 16, u'\0');
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = ucnv_toUChars(converter, units.data(), static_cast<int32_t>(units.size()), bytes.data(),
                                 static_cast<int32_t>(bytes.size()), &status);
  if (status == U_BUFFER_OVERFLOW_ERROR) {
    units.resize(static_cast<std::size_t>(length) + 1);
    status = U_ZERO_ERROR;
    length = ucnv_toUChars(converter, units.data(), static_cast<int32_t>(units.size()), bytes.data(),
                           static_cast<int32_t>(bytes.size()), &status);
  }
  // Any other failure falls back to repairing the raw bytes as UTF-8.
  if (U_FAILURE(status)) return RepairedUtf8(bytes);
  units.resize(static_cast<std::size_t>(length));
  // A single-byte set stands U+001A in for a byte it lacks.
  std::replace(units.begin(), units.end(), u'\x1A', u'\xFFFD');
  // The char16_t units are reread as raw bytes in the machine's own order, so Utf16ToUtf8 is told
  // that order.
  return Utf16ToUtf8(std::string_view(reinterpret_cast<const char*>(units.data()), units.size() * 2),
                     std::endian::native == std::endian::big);
}

}  // namespace

std::string_view FileText(std::string_view bytes, std::string& converted) {
  // The marks are checked before the zero-byte guess, and a marked UTF-16 text has its 2-byte mark
  // dropped before decoding.
  if (bytes.starts_with("\xEF\xBB\xBF")) return bytes.substr(3);
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
    converted = Utf16ToUtf8(bytes.substr(2), bytes.starts_with("\xFE\xFF"));
    return converted;
  }
  const std::optional<bool> big_endian = Utf16BigEndian(bytes);
  // This is not UTF-16: the view into `bytes` itself is returned and `converted` is left alone.
  if (!big_endian) return bytes;
  converted = Utf16ToUtf8(bytes, *big_endian);
  return converted;
}

std::string_view WithoutZeroBytes(std::string_view text, std::string& out) {
  // `out` is touched only when there is a zero byte; "a\0b" becomes "a", U+FFFD, "b", and the view
  // then points into `out`.
  std::size_t zero = text.find('\0');
  if (zero == std::string_view::npos) return text;
  out.clear();
  out.reserve(text.size() + 16);
  while (zero != std::string_view::npos) {
    out.append(text.substr(0, zero)).append("\xEF\xBF\xBD");
    text.remove_prefix(zero + 1);
    zero = text.find('\0');
  }
  out.append(text);
  return out;
}

std::string ToUtf8(std::string_view bytes, std::string_view charset) {
  // Trimmed and lowered, so " UTF-8 " matches "utf-8".
  const std::string name = AsciiLower(TrimSpace(charset));
  if (name.empty()) return IsUtf8(bytes) ? std::string(bytes) : Cp1250ToUtf8(bytes);
  if (name == "windows-1250" || name == "cp1250") return Cp1250ToUtf8(bytes);
  if (name == "utf-8" || name == "utf8") return IsUtf8(bytes) ? std::string(bytes) : RepairedUtf8(bytes);
  UConverter* converter = ConverterFor(name);
  // A name ICU cannot open is treated like UTF-8: kept when valid, otherwise repaired byte by
  // byte.
  if (converter == nullptr) return IsUtf8(bytes) ? std::string(bytes) : RepairedUtf8(bytes);
  return Converted(converter, bytes);
}

std::string_view TrimSpace(std::string_view text) {
  const auto is_space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
  return text;
}

std::string AsciiLower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), LowerByte);
  return lower;
}

bool StartsWithCaseless(std::string_view text, std::string_view prefix) {
  // The size is checked first, so std::equal never reads past the end of `text`.
  return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           return LowerByte(a) == LowerByte(b);
         });
}

}  // namespace qht
