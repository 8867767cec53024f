#pragma once
// The content lines of vCard files (2.1, 3.0 and 4.0): folded lines joined,
// quoted-printable values of 2.1 decoded with their soft line breaks, every
// value brought to UTF-8 from the character set it names.
#include <string>
#include <string_view>
#include <vector>

namespace qht {

struct VCardParameter {
  std::string name;  // upper case; a bare 2.1 type ("WORK") comes as TYPE, a bare encoding as ENCODING
  std::vector<std::string> values;
};

struct VCardProperty {
  std::string name;  // upper case, without its group
  std::vector<VCardParameter> parameters;
  // UTF-8; the backslash escapes are still in it.
  std::string value;

  // Whether a TYPE parameter holds `type`, compared without regard to case.
  bool HasType(std::string_view type) const;
  // The first value of the parameter `name`, or nothing.
  std::string Parameter(std::string_view name) const;
};

using VCardProperties = std::vector<VCardProperty>;

// Whether the file starts (after a byte order mark and blank lines) as a vCard does.
bool LooksLikeVCard(std::string_view bytes);

// The properties of each card between BEGIN:VCARD and END:VCARD, in file
// order; lines outside a card and the lines of a card nested in another are
// left out. A last card without its END is taken as it is.
std::vector<VCardProperties> ReadVCardProperties(std::string_view bytes);

}  // namespace qht
