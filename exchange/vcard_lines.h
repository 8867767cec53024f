#pragma once
// The content lines of vCard files (2.1, 3.0 and 4.0): folded lines joined,
// quoted-printable values of 2.1 decoded with their soft line breaks, every
// value brought to UTF-8 from the character set it names.
#include <functional>
#include <string>
#include <string_view>

#include "exchange/progress.h"

namespace qht {

struct VCardProperty {
  std::string name;        // upper case, without its group; empty for a line without a colon
  std::string parameters;  // as written between the name and the value, without the first ';'
  std::string value;       // UTF-8; the backslash escapes are still in it; a line without a colon whole

  // Whether a TYPE parameter lists `type` (TYPE=work,voice; TYPE="work,voice";
  // a bare 2.1 WORK), compared without regard to case.
  bool HasType(std::string_view type) const;
  // Whether `test` holds for one of the types listed, as written; it is asked until it does.
  bool AnyType(const std::function<bool(std::string_view)>& test) const;
  // The first value of the parameter `name` (upper case), unquoted, or
  // nothing; a bare 2.1 encoding such as QUOTED-PRINTABLE counts as ENCODING.
  std::string Parameter(std::string_view name) const;
  // Whether the parameters hold `word` (upper case) anywhere, without regard
  // to case: a quick test before reading them, which costs more.
  bool ParametersMention(std::string_view word) const;
};

// What a reader of the content lines is told, card by card.
class VCardEvents {
 public:
  virtual ~VCardEvents() = default;
  virtual void StartCard() = 0;
  // A property of the card, valid until the next one; `nested` for one of a
  // card inside it (2.1's AGENT), whose BEGIN and END come as well.
  virtual void Property(const VCardProperty& property, bool nested) = 0;
  virtual void EndCard() = 0;
};

// Whether the file starts (after a byte order mark and blank lines) as a vCard does.
bool LooksLikeVCard(std::string_view bytes);

// Tells `events` of each card between BEGIN:VCARD and END:VCARD and of its
// properties in file order, and `progress` the bytes read after each card;
// lines outside a card are left out. A last card without its END is taken as
// it is. Memory stays that of the longest line, whatever the card's size.
void ReadVCardProperties(std::string_view bytes, VCardEvents& events, const ExchangeProgress& progress = {});

}  // namespace qht
