#pragma once
// Completions applied while a contact is typed in, and the addresses through
// which a contact's fields are handed to outside programs. Texts are
// Windows-1250 bytes.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qht {

enum class EditMode { Browsing, Editing, Inserting };

// The sites the map and search links go to.
inline constexpr std::string_view kSettlementFinderSite = "http://www.terkepcentrum.hu/";
inline constexpr std::string_view kStreetFinderSite = "http://www.terkepcentrum.hu/";
inline constexpr std::string_view kWebSearchSite = "https://www.google.com/";

// The national form +36/ab-cde-fghi of a number typed as abcdefghi; a text of
// 13 or more characters is taken as complete and returned unchanged.
std::string CompleteMobileNumber(std::string_view text);

// The town a Budapest postal code (one beginning with 1) puts in the town box
// when the focus leaves the postal code, or nothing when the box stays as it is.
std::optional<std::string> BudapestTownAfterPostalCode(EditMode mode, std::string_view postal_code,
                                                       std::string_view town);

// "mailto:" + the address, unless it already begins with "mailto" in any case.
std::string EmailLink(std::string_view address);

// The links in the text selected in the remark: an e-mail link when it holds
// "@", then the text itself when it holds "www." in any case.
std::vector<std::string> RemarkSelectionLinks(std::string_view selection);

// Values put into these addresses are percent-encoded: the map sites get the
// Windows-1250 bytes, the web search the UTF-8 form.
std::string TownMapAddress(std::string_view town);
std::string StreetMapAddress(std::string_view postal_code, std::string_view street);
// The street map for a Budapest postal code, otherwise the town map.
std::string MapAddress(std::string_view postal_code, std::string_view town, std::string_view street);
std::string WebSearchAddress(std::string_view text);

// The name, trimmed, with only what a URI path cannot hold percent-encoded
// (space, '?', '#', '%', controls, and letters outside ASCII as UTF-8), so
// that "+36 30 123 4567" still reaches Skype as a number. Nothing for a name
// that is empty once trimmed.
std::optional<std::string> SkypeCallAddress(std::string_view name);

}  // namespace qht
