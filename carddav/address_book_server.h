#pragma once
// The address book on a CardDAV server as the sync sees it. The Qt Network
// client is the real one; the sync's own tests script one in memory.
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace qht {

// Why talking to the server failed; the message is the user's (Hungarian, UTF-8).
class SyncError : public std::runtime_error {
 public:
  enum class Kind { kCredentials, kUnreachable, kNotCardDav, kCertificate, kInsecure, kServer };
  SyncError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
  Kind kind() const { return kind_; }

 private:
  Kind kind_;
};

struct CardVersion {
  std::string href;
  std::string etag;
};

struct ServerCard {
  std::string href;
  std::string etag;
  std::string data;  // the vCard
};

struct CollectionStatus {
  std::string sync_token;  // empty where the server offers no sync-collection
  std::string ctag;        // empty where it offers no getctag
};

struct CollectionChanges {
  std::vector<CardVersion> changed;  // new or changed since the token
  std::vector<std::string> removed;  // hrefs
  std::string sync_token;            // the token that covers these changes
};

struct PutResult {
  bool stored = false;  // false: the precondition failed (412), the card changed or appeared meanwhile
  std::string etag;     // empty where the server gave none
};

class AddressBookServer {
 public:
  virtual ~AddressBookServer() = default;
  virtual CollectionStatus Status() = 0;
  // Nothing when the server cannot tell the changes since `sync_token` (none offered, or the token has expired).
  virtual std::optional<CollectionChanges> ChangesSince(const std::string& sync_token) = 0;
  virtual std::vector<CardVersion> ListCards() = 0;
  // The cards that are still there, in any order.
  virtual std::vector<ServerCard> FetchCards(const std::vector<std::string>& hrefs) = 0;
  // Creates the card when `if_match` is empty (If-None-Match: *), else replaces it while its ETag is `if_match`.
  virtual PutResult PutCard(const std::string& href, const std::string& data, const std::string& if_match) = 0;
  // False when the card changed meanwhile (412); a card already gone counts as deleted.
  virtual bool DeleteCard(const std::string& href, const std::string& if_match) = 0;
  // Where a new card of this UID goes.
  virtual std::string NewCardHref(const std::string& uid) = 0;
};

}  // namespace qht
