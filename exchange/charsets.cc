#include "exchange/charsets.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "tables/cp1250.h"

namespace qht {
namespace {

// ISO-8859-2 differs from Windows-1250 only below 0xC0.
constexpr std::array<char16_t, 32> kIso88592A0 = {
    0x00A0, 0x0104, 0x02D8, 0x0141, 0x00A4, 0x013D, 0x015A, 0x00A7, 0x00A8, 0x0160, 0x015E,
    0x0164, 0x0179, 0x00AD, 0x017D, 0x017B, 0x00B0, 0x0105, 0x02DB, 0x0142, 0x00B4, 0x013E,
    0x015B, 0x02C7, 0x00B8, 0x0161, 0x015F, 0x0165, 0x017A, 0x02DD, 0x017E, 0x017C};

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
  return lower;
}

std::string Utf16ToUtf8(std::string_view bytes, bool big_endian) {
  std::string out;
  out.reserve(bytes.size());
  const auto unit = [&](std::size_t i) {
    const auto a = static_cast<std::uint8_t>(bytes[i]), b = static_cast<std::uint8_t>(bytes[i + 1]);
    return static_cast<char32_t>(big_endian ? (a << 8) | b : (b << 8) | a);
  };
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    char32_t c = unit(i);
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

std::string Latin1ToUtf8(std::string_view bytes) {
  std::string out;
  for (char b : bytes) AppendUtf8(out, static_cast<std::uint8_t>(b));
  return out;
}

std::string Latin2ToUtf8(std::string_view bytes) {
  std::string out;
  for (char b : bytes) {
    const auto byte = static_cast<std::uint8_t>(b);
    AppendUtf8(out, byte < 0xA0 ? char32_t{byte} : byte < 0xC0 ? kIso88592A0[byte - 0xA0] : Cp1250ToUnicode(byte));
  }
  return out;
}

}  // namespace

char32_t NextCodePoint(std::string_view text, std::size_t at, std::size_t& length) {
  const auto lead = static_cast<std::uint8_t>(text[at]);
  length = 1;
  if (lead < 0x80) return lead;
  const std::size_t len = (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
  if (len == 0 || at + len > text.size()) return 0xFFFD;
  char32_t c = lead & (0x7F >> len);
  for (std::size_t k = 1; k < len; ++k) {
    const auto cont = static_cast<std::uint8_t>(text[at + k]);
    if ((cont >> 6) != 2) return 0xFFFD;
    c = (c << 6) | (cont & 0x3F);
  }
  static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kLeast[len] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) return 0xFFFD;
  length = len;
  return c;
}

bool IsTwoByteLetter(std::string_view bytes, std::size_t at) {
  const auto lead = static_cast<std::uint8_t>(bytes[at]);
  return lead >= 0xC2 && lead <= 0xDF && at + 1 < bytes.size() &&
         (static_cast<std::uint8_t>(bytes[at + 1]) & 0xC0) == 0x80;
}

// Eight bytes at a time: the texts of an address book are mostly ASCII.
std::size_t AsciiRunEnd(std::string_view bytes, std::size_t from) {
  std::size_t i = from;
  for (std::uint64_t word = 0; i + sizeof word <= bytes.size(); i += sizeof word) {
    std::memcpy(&word, bytes.data() + i, sizeof word);
    if (word & 0x8080808080808080ULL) break;
  }
  while (i < bytes.size() && static_cast<std::uint8_t>(bytes[i]) < 0x80) ++i;
  return i;
}

bool IsUtf8(std::string_view bytes) {
  for (std::size_t i = AsciiRunEnd(bytes, 0); i < bytes.size(); i = AsciiRunEnd(bytes, i)) {
    if (IsTwoByteLetter(bytes, i)) {
      i += 2;
      continue;
    }
    std::size_t length = 0;
    if (NextCodePoint(bytes, i, length) == 0xFFFD && length == 1) return false;
    i += length;
  }
  return true;
}

std::string_view WithoutByteOrderMark(std::string_view bytes, std::string& converted) {
  if (bytes.starts_with("\xEF\xBB\xBF")) return bytes.substr(3);
  const bool little_endian = bytes.starts_with("\xFF\xFE");
  if (!little_endian && !bytes.starts_with("\xFE\xFF")) return bytes;
  converted = Utf16ToUtf8(bytes.substr(2), !little_endian);
  return converted;
}

std::string ToUtf8(std::string_view bytes, std::string_view charset) {
  const std::string name = Lower(TrimSpace(charset));
  if (name == "iso-8859-1" || name == "iso8859-1" || name == "latin1") return Latin1ToUtf8(bytes);
  if (name == "iso-8859-2" || name == "iso8859-2" || name == "latin2") return Latin2ToUtf8(bytes);
  if (name == "windows-1250" || name == "cp1250") return Cp1250ToUtf8(bytes);
  return IsUtf8(bytes) ? std::string(bytes) : Cp1250ToUtf8(bytes);
}

std::string_view TrimSpace(std::string_view text) {
  const auto is_space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace qht
