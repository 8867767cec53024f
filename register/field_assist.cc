/*
 * Turns the Windows-1250 text of a contact's boxes into completed values and into addresses for
 * outside programs. Piece and Trim cut the input without failing on short or padded text,
 * IsBudapestPostalCode chooses between the Budapest street map and the town map, and every value
 * placed into an address goes through PercentEncode. None of the functions keeps state.
 */
#include "register/field_assist.h"

#include "app/percent_encode.h"
#include "tables/cp1250.h"

namespace qht {
namespace {

// Characters [first, first + count) of the text, as much of them as it has.
std::string_view Piece(std::string_view text, std::size_t first, std::size_t count = std::string_view::npos) {
  // substr already shortens an overlong count, so only a start past the end needs the check:
  // Piece("ab", 2, 3) is empty.
  return first < text.size() ? text.substr(first, count) : std::string_view{};
}

// Without surrounding blanks and control characters.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  return text;
}

// An empty postal code is never Budapest.
bool IsBudapestPostalCode(std::string_view postal_code) { return postal_code.starts_with('1'); }

// What the path of a URI holds as it is, besides the unreserved characters.
constexpr std::string_view kPathCharacters = "!$&'()*+,;=:@/";

}  // namespace

std::string CompleteMobileNumber(std::string_view text) {
  // Thirteen or more characters count as already formatted.
  if (text.size() >= 13) return std::string(text);
  std::string number = "+36/";
  number += Piece(text, 0, 2);
  number += '-';
  number += Piece(text, 2, 3);
  number += '-';
  number += Piece(text, 5);
  return number;
}

std::optional<std::string> BudapestTownAfterPostalCode(EditMode mode, std::string_view postal_code,
                                                       std::string_view town) {
  if (!IsBudapestPostalCode(postal_code)) return std::nullopt;
  // Browsing never changes the town; editing changes it only while the town box is empty.
  const bool replaces = mode == EditMode::Inserting || (mode == EditMode::Editing && town.empty());
  return replaces ? std::optional<std::string>("Budapest") : std::nullopt;
}

std::string EmailLink(std::string_view address) {
  // The check has no colon, so any text beginning "mailto" in any case is left as typed.
  if (Cp1250ToUpper(address).starts_with("MAILTO")) return std::string(address);
  return "mailto:" + std::string(address);
}

std::vector<std::string> RemarkSelectionLinks(std::string_view selection) {
  std::vector<std::string> links;
  // Both tests can match one selection; the e-mail link is always added first.
  if (selection.find('@') != std::string_view::npos) links.push_back(EmailLink(selection));
  if (Cp1250ToUpper(selection).find("WWW.") != std::string::npos) links.emplace_back(selection);
  return links;
}

std::string TownMapAddress(std::string_view town) {
  return std::string(kSettlementFinderSite) + "telepuleskereso.php?telepules=" + PercentEncode(Trim(town));
}

std::string StreetMapAddress(std::string_view postal_code, std::string_view street) {
  // Only the part before the first blank is kept, so "Váci utca 12" is searched as "Váci"; with no
  // blank, the whole street is kept.
  const std::string_view street_name = street.substr(0, street.find(' '));
  return std::string(kStreetFinderSite) + "utcakereso.php?utca=" + PercentEncode(street_name) +
         "&ker=" + PercentEncode(Piece(postal_code, 1, 2)) + "&kepter=&Submit=utcakeres%E9s+%3E%3E";
}

std::string MapAddress(std::string_view postal_code, std::string_view town, std::string_view street) {
  return IsBudapestPostalCode(postal_code) ? StreetMapAddress(postal_code, street) : TownMapAddress(town);
}

std::string WebSearchAddress(std::string_view text) {
  // The text is converted to UTF-8 before encoding, unlike the map addresses.
  return std::string(kWebSearchSite) + "search?hl=hu&q=" + PercentEncode(Cp1250ToUtf8(text));
}

std::optional<std::string> SkypeCallAddress(std::string_view name) {
  const std::string_view trimmed = Trim(name);
  if (trimmed.empty()) return std::nullopt;
  // The path characters stay as typed, so "+", ":" and "@" in a number or account name reach Skype
  // unchanged.
  return "skype:" + PercentEncode(Cp1250ToUtf8(trimmed), kPathCharacters) + "?call";
}

}  // namespace qht
