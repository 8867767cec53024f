/*
 * Builds the mailto text from collected entries: MailtoText walks them once in the given order,
 * picks each address's separator by its type and by whether that type's part is already open, and
 * passes every address through EncodedAddress first.
 */
#include "extras/mailto_text.h"

#include <cstdio>
#include <string_view>

namespace qht {
namespace {

std::string EncodedAddress(std::string_view address) {
  constexpr std::string_view kPartCharacters = "?&=#%";
  std::string encoded;
  for (const char c : address) {
    if (kPartCharacters.find(c) == std::string_view::npos) {
      encoded += c;
    } else {
      char escape[4];
      // Two hex digits after a percent sign, e.g. '&' (0x26) becomes "%26"; the four-byte buffer
      // holds those three characters and the terminating null.
      std::snprintf(escape, sizeof escape, "%%%02X", static_cast<unsigned char>(c));
      encoded += escape;
    }
  }
  return encoded;
}

}  // namespace

std::string MailtoText(const std::vector<CollectedAddress>& entries) {
  std::string text = "mailto:";
  bool main_seen = false;
  bool copy_seen = false;
  bool blind_seen = false;
  for (const CollectedAddress& entry : entries) {
    // Any entry that does not open its type's part, a later main address included, is joined to
    // the one before it by ";".
    std::string_view separator = ";";
    if (entry.type == 'C' && !main_seen) {
      separator = "";
      main_seen = true;
    } else if (entry.type == 'M' && !copy_seen) {
      separator = "?cc=";
      copy_seen = true;
    } else if (entry.type == 'T' && !blind_seen) {
      separator = copy_seen ? "&bcc=" : "?bcc=";
      blind_seen = true;
    }
    text.append(separator).append(EncodedAddress(entry.email));
  }
  return text;
}

}  // namespace qht
