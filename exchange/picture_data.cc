/*
 * Encodes and decodes base64 and tells a picture's kind from signature bytes at a fixed offset.
 * kDecode is built at compile time from kAlphabet and maps each byte to its six-bit value or to
 * -1. kKinds ties each signature to a media type, a file name ending and a vCard type name.
 * PictureMediaType searches it by bytes, and KindOf searches it by media type for the other two.
 */
#include "exchange/picture_data.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace qht {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::int8_t, 256> MakeDecodeTable() {
  std::array<std::int8_t, 256> table{};
  table.fill(-1);
  for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
  return table;
}
constexpr auto kDecode = MakeDecodeTable();

struct PictureKind {
  std::string_view magic;
  std::size_t offset;
  const char* media_type;
  const char* extension;
  const char* type_name;
};

// PictureMediaType returns the first kind whose bytes match, in this order. The ICO signature is
// given with its length because it holds zero bytes, where a plain literal would end.
constexpr PictureKind kKinds[] = {
    {"\xFF\xD8\xFF", 0, "image/jpeg", ".jpg", "JPEG"},
    {"\x89PNG\r\n\x1A\n", 0, "image/png", ".png", "PNG"},
    {"GIF8", 0, "image/gif", ".gif", "GIF"},
    {"BM", 0, "image/bmp", ".bmp", "BMP"},
    {std::string_view("\0\0\1\0", 4), 0, "image/x-icon", ".ico", "ICO"},
    {"\xD7\xCD\xC6\x9A", 0, "image/wmf", ".wmf", "WMF"},
    {" EMF", 40, "image/emf", ".emf", "EMF"},
};

const PictureKind* KindOf(std::string_view media_type) {
  for (const PictureKind& kind : kKinds)
    if (media_type == kind.media_type) return &kind;
  return nullptr;
}

}  // namespace

std::string EncodeBase64(std::string_view bytes) {
  std::string text;
  text.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    std::uint32_t group = 0;
    for (std::size_t k = 0; k < 3; ++k)
      group = (group << 8) | (k < n ? static_cast<std::uint8_t>(bytes[i + k]) : 0u);
    // A last group of n bytes gives n+1 characters and 4-n "=": one byte "f" gives "Zg==", and two
    // bytes "fo" give "Zm8=".
    for (std::size_t k = 0; k < 4; ++k) text += k <= n ? kAlphabet[(group >> (18 - 6 * k)) & 0x3F] : '=';
  }
  return text;
}

std::optional<std::string> DecodeBase64(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size() / 4 * 3);
  std::uint32_t group = 0;
  int count = 0, padding = 0;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    if (c == '=') {
      ++padding;
      continue;
    }
    const int value = kDecode[static_cast<unsigned char>(c)];
    // Any byte outside the alphabet is -1 in kDecode and is refused; so is a letter after an "=",
    // as in "Zg=a".
    if (value < 0 || padding > 0) return std::nullopt;
    group = (group << 6) | static_cast<std::uint32_t>(value);
    if (++count == 4) {
      for (int k = 2; k >= 0; --k) bytes += static_cast<char>((group >> (8 * k)) & 0xFF);
      group = 0;
      count = 0;
    }
  }
  // Padding may be missing or one too many, as some writers leave it; a single character left over is no byte.
  if (count == 1) return std::nullopt;
  // Two characters left over give one byte and three give two, with the group shifted as if the
  // missing ones were zero: "Zm9vYg" ends with two, which give "b".
  if (count > 1) {
    group <<= 6 * (4 - count);
    for (int k = 2; k > 3 - count; --k) bytes += static_cast<char>((group >> (8 * k)) & 0xFF);
  }
  return bytes;
}

std::string PictureMediaType(std::string_view bytes) {
  for (const PictureKind& kind : kKinds)
    if (bytes.size() >= kind.offset + kind.magic.size() && bytes.substr(kind.offset, kind.magic.size()) == kind.magic)
      return kind.media_type;
  return {};
}

std::string PictureExtension(std::string_view media_type) {
  const PictureKind* kind = KindOf(media_type);
  return kind ? kind->extension : "";
}

std::string PictureTypeName(std::string_view media_type) {
  const PictureKind* kind = KindOf(media_type);
  return kind ? kind->type_name : "";
}

}  // namespace qht
