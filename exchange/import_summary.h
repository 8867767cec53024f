#pragma once
// What an import tells the user when it is done.
#include <string>
#include <vector>

#include "exchange/register_import.h"

namespace qht {

// At most this many changed contacts are named one by one.
inline constexpr std::size_t kNamedChanges = 15;

// The lines of the summary (UTF-8): "N névjegy beolvasva, M módosítással.",
// then for each changed contact its name and what happened in which field
// ("Név: 王 (U+738B) → ?"; "Cég: Ș → Ş"; "Cég: nem fért el, teljes szövege a megjegyzésben"),
// then how many contacts the register held already and were skipped, then
// what became of the photos.
std::vector<std::string> ImportSummaryLines(const ImportReport& report);

}  // namespace qht
