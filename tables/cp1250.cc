/*
 * Converts text between the single-byte Windows-1250 code page and Unicode (UTF-8 and UTF-16),
 * upper-cases Windows-1250 bytes, and checks or scans UTF-8. Two compile-time tables hold the
 * mappings. kHighHalf gives the code point of each byte from 0x80 up; decoding reads it directly
 * and encoding searches it. kUpper maps every byte to its upper case. Encoding walks the UTF-8
 * with NextCodePoint and stops with nothing at the first code point that has no byte. IsUtf8 and
 * AsciiRunEnd skip ASCII eight bytes at a time through AsciiBytesAt, and IsUtf8 also takes
 * well-formed two-byte sequences on a quick path before the full decoder.
 */
#include "tables/cp1250.h"

#include <array>
#include <bit>
#include <cstring>

namespace qht {
namespace {

// Indexed by byte minus 0x80, so during encoding a matching entry's index plus 0x80 is the byte
// itself.
constexpr std::array<char16_t, 128> kHighHalf = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021, 0x0088, 0x2030, 0x0160, 0x2039, 0x015A,
    0x0164, 0x017D, 0x0179, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6,
    0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, 0x00B0, 0x00B1, 0x02DB, 0x0142,
    0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, 0x0154,
    0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD,
    0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA,
    0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4,
    0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9};

// Starts from identity, so digits, punctuation and bytes without a case pair map to themselves;
// then the lowercase entries are overwritten.
constexpr std::array<std::uint8_t, 256> MakeUpperTable() {
  std::array<std::uint8_t, 256> table{};
  for (int b = 0; b < 256; ++b) table[b] = static_cast<std::uint8_t>(b);
  // ASCII lowercase sits 32 above uppercase: 'a' (0x61) becomes 'A' (0x41).
  for (int b = 'a'; b <= 'z'; ++b) table[b] = static_cast<std::uint8_t>(b - 32);
  // Lowercase byte first, uppercase byte second, for letters whose two cases are not 0x20 apart.
  const std::uint8_t pairs[][2] = {{0x9A, 0x8A}, {0x9C, 0x8C}, {0x9D, 0x8D}, {0x9E, 0x8E}, {0x9F, 0x8F},
                                   {0xB3, 0xA3}, {0xB9, 0xA5}, {0xBA, 0xAA}, {0xBE, 0xBC}, {0xBF, 0xAF}};
  for (const auto& p : pairs) table[p[0]] = p[1];
  // 0xE0–0xFE mirror 0xC0–0xDE, except the division sign 0xF7 and ß (0xDF).
  for (int b = 0xE0; b <= 0xFE; ++b)
    if (b != 0xF7) table[b] = static_cast<std::uint8_t>(b - 0x20);
  return table;
}
constexpr auto kUpper = MakeUpperTable();

// How many ASCII bytes start at `p` (at least the one there), counted
// eight at a time where the eight fit before `end`: the texts of an address
// book are mostly ASCII.
std::size_t AsciiBytesAt(const std::uint8_t* p, const std::uint8_t* end) {
  // With fewer than eight bytes left, only the current byte counts, so the eight-byte read below
  // never passes end.
  if (end - p < 8) return 1;
  std::uint64_t word = 0;
  // memcpy reads eight possibly unaligned bytes without breaking aliasing rules.
  std::memcpy(&word, p, sizeof word);
  const std::uint64_t high_bits = word & 0x8080808080808080ULL;
  if (high_bits == 0) return 8;
  // On little-endian machines the lowest set high bit belongs to the first non-ASCII byte: if only
  // the eighth byte is above 0x7F, bit 63 is set and 63 / 8 gives 7. Callers first check that *p
  // is ASCII, so the count is at least 1.
  if constexpr (std::endian::native == std::endian::little)
    return static_cast<std::size_t>(std::countr_zero(high_bits)) / 8;
  return 1;
}

}  // namespace

// Picks one to four bytes by range; e.g. U+00E9 gives 0xC0 | (0xE9 >> 6) = 0xC3, then 0x80 | 0x29
// = 0xA9.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

char16_t Cp1250ToUnicode(std::uint8_t byte) { return byte < 0x80 ? byte : kHighHalf[byte - 0x80]; }

std::optional<std::uint8_t> UnicodeToCp1250(char32_t code_point) {
  // Linear search over 128 entries for each non-ASCII character.
  if (code_point < 0x80) return static_cast<std::uint8_t>(code_point);
  for (std::size_t i = 0; i < kHighHalf.size(); ++i)
    if (kHighHalf[i] == code_point) return static_cast<std::uint8_t>(0x80 + i);
  return std::nullopt;
}

std::uint8_t Cp1250ToUpper(std::uint8_t byte) { return kUpper[byte]; }

std::string Cp1250ToUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(kUpper[static_cast<std::uint8_t>(c)]);
  return out;
}

std::string Cp1250ToUtf8(std::string_view bytes) {
  std::string out;
  // Leaves extra room because every byte from 0x80 up takes two or three UTF-8 bytes.
  out.reserve(bytes.size() + bytes.size() / 4);
  for (char b : bytes) AppendUtf8(out, Cp1250ToUnicode(static_cast<std::uint8_t>(b)));
  return out;
}

std::u16string Cp1250ToUtf16(std::string_view bytes) {
  // One UTF-16 unit per byte, since every table entry is below U+10000.
  std::u16string out(bytes.size(), u'\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) out[i] = Cp1250ToUnicode(static_cast<std::uint8_t>(bytes[i]));
  return out;
}

std::optional<std::string> Utf8ToCp1250(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    std::size_t len = 0;
    // A malformed sequence comes back as U+FFFD, which the table lacks, so the whole conversion
    // gives nothing rather than skipping it.
    const auto byte = UnicodeToCp1250(NextCodePoint(utf8, i, len));
    if (!byte) return std::nullopt;
    out += static_cast<char>(*byte);
    i += len;
  }
  return out;
}

// Needs at < text.size(). length stays 1 on every failure, so callers still move forward.
char32_t NextCodePoint(std::string_view text, std::size_t at, std::size_t& length) {
  const auto lead = static_cast<std::uint8_t>(text[at]);
  length = 1;
  if (lead < 0x80) return lead;
  // The lead's top bits choose the length. Continuation bytes and leads from 0xF8 up give 0, while
  // 0xC0 and 0xC1 pass here and are caught by kLeast.
  const std::size_t len = (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
  if (len == 0 || at + len > text.size()) return 0xFFFD;
  // 0x7F >> len keeps the lead's payload bits. For C3 A9: 0xC3 & 0x1F = 3, then (3 << 6) | 0x29 =
  // U+00E9.
  char32_t c = lead & (0x7F >> len);
  for (std::size_t k = 1; k < len; ++k) {
    const auto cont = static_cast<std::uint8_t>(text[at + k]);
    if ((cont >> 6) != 2) return 0xFFFD;
    c = (c << 6) | (cont & 0x3F);
  }
  static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  // Rejects overlong forms (C1 81 decodes to 0x41, below 0x80), values past U+10FFFF and surrogate
  // halves.
  if (c < kLeast[len] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) return 0xFFFD;
  length = len;
  return c;
}

bool IsTwoByteLetter(std::string_view bytes, std::size_t at) {
  const auto lead = static_cast<std::uint8_t>(bytes[at]);
  // Starting the lead at 0xC2 excludes the overlong 0xC0 and 0xC1, so any match is well formed.
  return lead >= 0xC2 && lead <= 0xDF && at + 1 < bytes.size() &&
         (static_cast<std::uint8_t>(bytes[at + 1]) & 0xC0) == 0x80;
}

std::size_t AsciiRunEnd(std::string_view bytes, std::size_t from) {
  const auto* const start = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const auto* const end = start + bytes.size();
  const std::uint8_t* p = start + from;
  while (p < end && *p < 0x80) p += AsciiBytesAt(p, end);
  return static_cast<std::size_t>(p - start);
}

// One tight loop: files of many megabytes are checked whole, and their
// accented letters, two bytes each, come every few bytes.
bool IsUtf8(std::string_view bytes) {
  const auto* const start = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const auto* const end = start + bytes.size();
  for (const std::uint8_t* p = start; p < end;) {
    if (*p < 0x80) {
      p += AsciiBytesAt(p, end);
    } else if (IsTwoByteLetter(bytes, static_cast<std::size_t>(p - start))) {
      p += 2;
    } else {
      std::size_t length = 0;
      // Only a U+FFFD of length 1 means malformed; a real U+FFFD written as EF BF BD has length 3
      // and passes.
      if (NextCodePoint(bytes, static_cast<std::size_t>(p - start), length) == 0xFFFD && length == 1) return false;
      p += length;
    }
  }
  return true;
}

}  // namespace qht
