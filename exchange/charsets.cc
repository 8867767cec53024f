#include "exchange/charsets.h"

#include <algorithm>
#include <array>
#include <cstdint>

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
