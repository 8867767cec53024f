#pragma once
// qhtable carddav-sync DB URL --user NAME [--accept-certificate SHA256] [--allow-deletions]
#include <ostream>
#include <string>
#include <vector>

namespace qht {

inline constexpr const char* kCardDavSyncUsage =
    "  qhtable carddav-sync DB URL --user NAME [--accept-certificate SHA256] [--allow-deletions]\n";

// Syncs the database DB with the CardDAV address book at URL (the server's
// root or the address book) and prints the summary. The password comes from
// QHT_CARDDAV_PASSWORD, else the desktop's keyring, else a question on the
// terminal (and is then kept in the keyring where one runs). Exit status 0,
// 1 on failure, 2 on wrong use.
int RunCardDavSync(const std::vector<std::string>& words, std::ostream& out, std::ostream& err);

}  // namespace qht
