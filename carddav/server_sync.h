#pragma once
// A sync of the register's tables with the address book of an account: the
// address book the state remembers for this account, or the one discovery finds.
#include <QUrl>
#include <functional>
#include <vector>

#include "carddav/carddav_client.h"
#include "carddav/sync_run.h"

namespace qht {

struct ServerSyncRequest {
  ServerAccount account;  // an empty trusted_certificate takes the one the state remembers
  SyncQuestions questions;
  // Which of several address books found (an index into them); a negative answer stops the sync.
  std::function<int(const std::vector<FoundAddressBook>&)> choose_address_book;
};

struct ServerSyncResult {
  SyncSummary summary;
  TrafficCount traffic;
};

// Syncs `tables` and writes the state with the account. Raises what
// SynchronizeRegister raises, and SyncError when the register is synced with
// another address book, which its state must first be removed to leave.
ServerSyncResult SyncWithServer(const SyncTables& tables, const ServerSyncRequest& request);

// The same for a database set on disk: the contacts file at `database` with the side tables beside it.
ServerSyncResult SyncDatabaseFile(const std::string& database, const ServerSyncRequest& request);

}  // namespace qht
