/*
 * Percent-encodes byte by byte. Unreserved characters and any byte listed in also_keep are copied,
 * and every other byte becomes '%' followed by two uppercase hex digits.
 */
#include "app/percent_encode.h"

namespace qht {
namespace {

bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

}  // namespace

std::string PercentEncode(std::string_view bytes, std::string_view also_keep) {
  // The digits are uppercase, so a space becomes "%20" and '=' becomes "%3D".
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size());
  for (char byte : bytes) {
    // The unsigned cast makes a byte such as 0xE1 split into 0xE and 0x1, giving "%E1", rather
    // than shifting a negative char.
    const auto c = static_cast<unsigned char>(byte);
    if (IsUnreserved(c) || also_keep.find(byte) != std::string_view::npos) {
      out += byte;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

}  // namespace qht
