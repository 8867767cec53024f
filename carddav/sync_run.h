#pragma once
// One sync of the register with an address book on a CardDAV server, both ways.
//
// Order of work, so that a sync broken off anywhere leaves the register whole
// and the next one finishes it without duplicates: learn what changed on the
// server and fetch those cards; decide everything (and ask before mass
// deletions) before anything is written; write the register, then the state;
// then upload and delete on the server, and write the state again. A card
// whose upload was cut off comes back as a server change, and a server card
// that no state names is matched to a contact of the same name and phone or
// e-mail before anything new is made of it.
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/database_tables.h"
#include "carddav/address_book_server.h"
#include "carddav/sync_state.h"

namespace qht {

// The register's tables a sync writes: the set's contacts, browsing with every
// contact in view, and its side tables in use, where a contact deleted on the
// server loses its rows too.
struct SyncTables {
  DatabaseTables& set;
  std::string contacts_path;
  std::string state_path;
};

// Opens the set of the contacts file `database` for a sync outside the
// window: the side tables whose files are there. A file that cannot be read
// whole raises the engine's error rather than being synced in part.
void OpenSetForSync(DatabaseTables& set, const std::string& database);

struct SyncSummary {
  int downloaded = 0;
  int uploaded = 0;
  int deleted = 0;
  int conflicts = 0;
  int matched = 0;  // contacts of the register found on the server at a first sync
  std::vector<std::string> conflict_lines;  // UTF-8: "Kovács Elek: Telefon, E-mail"
};

// "N letöltve, M feltöltve, K törölve, C ütközés"
std::string SummaryLine(const SyncSummary& summary);
// The summary line, then one line per contact with a conflict.
std::vector<std::string> SummaryLines(const SyncSummary& summary);

// The user did not allow the deletions; nothing was changed.
class SyncStopped : public std::runtime_error {
 public:
  SyncStopped() : std::runtime_error("A szinkronizálás leállt: a törléseket nem hagyta jóvá.") {}
};

// Whether so many deletions need the user's yes: more than a tenth of the register, or more than 50.
bool NeedsDeletionQuestion(int deletions, int register_size);

struct SyncQuestions {
  // Asked when NeedsDeletionQuestion holds; `on_desk` contacts would leave the
  // register and `on_server` cards the server. No answer means no.
  std::function<bool(int on_desk, int on_server)> allow_deletions;
  // How far the work has got.
  std::function<void(int done, int total)> progress;
};

// Syncs and writes the register's tables and `state` to `tables.state_path`.
// Raises SyncError when the server fails (what was done by then is kept and
// recorded), SyncStopped when the deletions were refused, and the engine's
// error when a table cannot be written.
SyncSummary SynchronizeRegister(const SyncTables& tables, AddressBookServer& server, SyncState& state,
                                const SyncQuestions& questions = {});

}  // namespace qht
