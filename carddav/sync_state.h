#pragma once
// What the last sync left for the next one, kept beside the database set in a
// table of the engine's own format ("<base>_Szinkron.qh"), written whole and
// atomically like every other table. One row per synced contact; the row of
// Azon 0 holds the address book's account and the collection's markers.
#include <string>
#include <string_view>
#include <vector>

namespace qht {

struct SyncedCard {
  int azon = 0;
  std::string href;        // the card's path on the server
  std::string uid;
  std::string etag;
  std::string hash;        // FieldHash of the contact as it was after the last sync
  std::string card;        // the server's card as it was then
  std::string photo_path;  // the contact's photo file then (Windows-1250), empty for none
};

struct SyncAccount {
  std::string server;        // the URL the user gave: the server's root or the address book
  std::string address_book;  // the address book's URL
  std::string user;
  std::string sync_token;             // the collection's sync token at the last sync, if it offers one
  std::string ctag;                   // else its getctag
  std::string trusted_certificate;   // SHA-256 of a certificate the user accepted, hexadecimal
  bool operator==(const SyncAccount&) const = default;
};

struct SyncState {
  SyncAccount account;
  std::vector<SyncedCard> cards;
};

std::string SyncStatePath(std::string_view base_path);

// The state of `path`; an empty one when the file is not there. Raises the
// engine's error when the file is there but cannot be read.
SyncState LoadSyncState(const std::string& path);
// Raises the engine's error when the file cannot be written; the old file then stays whole.
void SaveSyncState(const std::string& path, const SyncState& state);

}  // namespace qht
