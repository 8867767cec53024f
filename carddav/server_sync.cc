/*
 * Chooses the account's address book and hands the register to SynchronizeRegister. SyncWithServer
 * loads the stored sync state and reuses its certificate and address book where the same user and
 * address were given before. Otherwise it runs discovery through ChosenAddressBook. It refuses a
 * register whose recorded cards belong to another book, and writes the account into the state
 * before the run, which then saves it.
 */
#include "carddav/server_sync.h"

#include <filesystem>

#include "app/database_set.h"
#include "app/database_tables.h"

namespace qht {
namespace {

QUrl ChosenAddressBook(CardDavClient& client, const ServerSyncRequest& request) {
  const std::vector<FoundAddressBook> found = client.FindAddressBooks();
  // A single book is taken without asking; with several the callback decides, and no callback
  // counts as a refusal. With none found, every answer is out of range, so the error lists no
  // names.
  if (found.size() == 1) return found.front().url;
  const int chosen = request.choose_address_book ? request.choose_address_book(found) : -1;
  if (chosen < 0 || chosen >= static_cast<int>(found.size())) {
    QString names;
    for (const FoundAddressBook& book : found) names += QStringLiteral("\n  %1").arg(book.url.toString());
    throw SyncError(SyncError::Kind::kNotCardDav,
                    QStringLiteral("Több címjegyzék van ezen a címen; adja meg, melyikkel szinkronizál:%1")
                        .arg(names)
                        .toStdString());
  }
  return found[static_cast<std::size_t>(chosen)].url;
}

}  // namespace

ServerSyncResult SyncWithServer(const SyncTables& tables, const ServerSyncRequest& request) {
  SyncState state = LoadSyncState(tables.state_path);
  ServerAccount account = request.account;
  const std::string server = account.url.toString().toStdString(), user = account.user.toStdString();
  // The given URL may be the server's root or the address book itself, so a match with either
  // remembered address counts as the same account.
  const bool same_account = state.account.user == user &&
                            (state.account.server == server || state.account.address_book == server);
  // The certificate remembered for the same account is used only where the request brings none.
  if (account.trusted_certificate.isEmpty() && same_account)
    account.trusted_certificate = QString::fromStdString(state.account.trusted_certificate);
  CardDavClient client(account);
  QUrl address_book = same_account && !state.account.address_book.empty()
                          ? QUrl(QString::fromStdString(state.account.address_book))
                          : ChosenAddressBook(client, request);
  const std::string book = address_book.toString().toStdString();
  // Cards recorded against one book are never carried over to another; only removing the state
  // file frees the register.
  if (!state.cards.empty() && state.account.address_book != book)
    throw SyncError(SyncError::Kind::kNotCardDav,
                    "Ez a nyilvántartás egy másik címjegyzékkel van szinkronizálva (" + state.account.address_book +
                        "). Másikkal csak a " + std::filesystem::path(tables.state_path).filename().string() +
                        " fájl eltávolítása után szinkronizálhat.");
  client.UseAddressBook(address_book);
  // Reached only with no recorded cards: a new book starts from a fresh account, with no sync
  // token or ctag, so the first run lists the whole book.
  if (state.account.address_book != book) state.account = SyncAccount{};
  state.account.server = server;
  state.account.address_book = book;
  state.account.user = user;
  state.account.trusted_certificate = account.trusted_certificate.toStdString();
  ServerSyncResult result;
  try {
    result.summary = SynchronizeRegister(tables, client, state, request.questions);
  } catch (...) {
    result.traffic = client.Traffic();
    throw;
  }
  result.traffic = client.Traffic();
  return result;
}

ServerSyncResult SyncDatabaseFile(const std::string& database, const ServerSyncRequest& request) {
  DatabaseTables set;
  OpenSetForSync(set, database);
  return SyncWithServer({set, database, SyncStatePath(BasePath(database))}, request);
}

}  // namespace qht
