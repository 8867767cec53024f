/*
 * Round-trips a sync state through a file in a test folder. An absent file loads with no cards.
 * After saving, the account and the card's Azon, href, etag, hash, card text and photo path must
 * read back unchanged, including quotes, CRLF and accented letters.
 */
#include "carddav/sync_state.h"

#include <gtest/gtest.h>

#include "tables/test_folder.h"

namespace qht {
namespace {

TEST(SyncState, WrittenAndReadBack) {
  TestFolder folder("sync_state");
  const std::string path = SyncStatePath(folder.Path("Adat"));
  EXPECT_TRUE(LoadSyncState(path).cards.empty());
  SyncState state;
  state.account = {"https://dav.example.hu/", "https://dav.example.hu/anna/kontaktok/", "anna", "http://radicale.org/ns/sync/1", "", "ab12"};
  state.cards.push_back({7, "/anna/kontaktok/x.vcf", "x", "\"e1\"", "0123456789abcdef",
                         std::string("BEGIN:VCARD\r\nFN:Árvíztűrő\r\nEND:VCARD\r\n"), "/kepek/7.jpg"});
  SaveSyncState(path, state);
  const SyncState read = LoadSyncState(path);
  EXPECT_EQ(read.account, state.account);
  ASSERT_EQ(read.cards.size(), 1u);
  const SyncedCard& card = read.cards[0];
  EXPECT_EQ(card.azon, 7);
  EXPECT_EQ(card.href, state.cards[0].href);
  EXPECT_EQ(card.etag, "\"e1\"");
  EXPECT_EQ(card.hash, "0123456789abcdef");
  EXPECT_EQ(card.card, state.cards[0].card);
  EXPECT_EQ(card.photo_path, "/kepek/7.jpg");
}

}  // namespace
}  // namespace qht
