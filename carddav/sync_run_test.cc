/*
 * Drives the sync through SyncRegisterFile against MemoryAddressBook, an in-memory server whose
 * change log yields its sync tokens and etags. Each test builds a register file in a TestFolder,
 * often syncs once through SyncedOnce to reach a known shared state, changes one or both sides,
 * syncs again and checks the summary, the register rows and the stored cards. Failures are
 * injected through the server's puts_until_failure and before_put, and through CuttingFileSystem,
 * which records the order of file replacements.
 */
#include "carddav/sync_run.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "carddav/card_patch.h"
#include "carddav/test_register.h"
#include "exchange/picture_data.h"
#include "tables/cutting_file_system.h"
#include "tables/test_folder.h"

namespace qht {
namespace {

// An address book in memory that keeps a change log for sync tokens, as a server does.
class MemoryAddressBook : public AddressBookServer {
 public:
  // One card as the server holds it: its current etag and its vCard text.
  struct Stored {
    std::string etag, data;
  };
  std::map<std::string, Stored> cards;
  int requests = 0;
  // Counts down once per PUT and throws when it reaches zero; -1 never fails. With 1, the first
  // PUT succeeds and the second throws.
  int puts_until_failure = -1;  // the server goes away at this PUT
  // Fires once, just before the next PUT, so a test can change a card after the sync has read it
  // and before it uploads.
  std::function<void(const std::string& href)> before_put;

  // Each write gets a fresh quoted etag from a counter that never repeats. The href is appended to
  // the change log, so ChangesSince reports it.
  void Store(const std::string& href, const std::string& data) {
    cards[href] = {"\"" + std::to_string(++last_etag_) + "\"", data};
    log_.push_back(href);
  }
  // The href is logged even when no card existed, so ChangesSince reports it as removed.
  void Remove(const std::string& href) {
    cards.erase(href);
    log_.push_back(href);
  }
  // The card named `name` (FN), or nothing.
  const Stored* Named(const std::string& name) const {
    // The match includes the CRLF ending, so a name that is only a prefix of another does not
    // match. The first card in href order wins.
    for (const auto& [href, card] : cards)
      if (card.data.find("FN:" + name + "\r\n") != std::string::npos) return &card;
    return nullptr;
  }

  // Both values come from the log length, so any Store or Remove changes them. An unchanged log
  // lets a sync stop after this one request, as the first test expects.
  CollectionStatus Status() override {
    ++requests;
    return {Token(), "c" + std::to_string(log_.size())};
  }
  std::optional<CollectionChanges> ChangesSince(const std::string& sync_token) override {
    ++requests;
    CollectionChanges changes;
    changes.sync_token = Token();
    std::map<std::string, bool> seen;
    // Tokens are "t" followed by a log length, so dropping the letter gives the index to start
    // from. With token t3 and five entries, entries 3 and 4 are read. The map reports an href
    // written several times only once.
    for (std::size_t i = std::stoul(sync_token.substr(1)); i < log_.size(); ++i) seen[log_[i]] = true;
    // Only the current contents of cards are consulted, so an href that was stored and then
    // removed since the token counts as removed.
    for (const auto& [href, unused] : seen) {
      auto card = cards.find(href);
      if (card == cards.end()) changes.removed.push_back(href);
      else changes.changed.push_back({href, card->second.etag});
    }
    return changes;
  }
  std::vector<CardVersion> ListCards() override {
    ++requests;
    std::vector<CardVersion> list;
    for (const auto& [href, card] : cards) list.push_back({href, card.etag});
    return list;
  }
  // Hrefs that are no longer stored are skipped, so the result can be shorter than the request.
  std::vector<ServerCard> FetchCards(const std::vector<std::string>& hrefs) override {
    ++requests;
    std::vector<ServerCard> fetched;
    for (const std::string& href : hrefs)
      if (auto card = cards.find(href); card != cards.end()) fetched.push_back({href, card->second.etag, card->second.data});
    return fetched;
  }
  PutResult PutCard(const std::string& href, const std::string& data, const std::string& if_match) override {
    ++requests;
    // The failure comes before the countdown and before anything is stored, so the failing PUT
    // leaves the cards untouched.
    if (puts_until_failure == 0) throw SyncError(SyncError::Kind::kUnreachable, "gone");
    if (puts_until_failure > 0) --puts_until_failure;
    // std::exchange clears the hook before calling it. Its Store runs before the etag check below,
    // so this PUT's if_match is already stale.
    if (before_put) std::exchange(before_put, nullptr)(href);
    auto card = cards.find(href);
    // An empty if_match only creates, and fails when the href exists. Otherwise the card must
    // exist with exactly that etag. On either mismatch a default PutResult comes back and nothing
    // is stored, as a server answers 412.
    if (if_match.empty() ? card != cards.end() : card == cards.end() || card->second.etag != if_match) return {};
    Store(href, data);
    return {true, cards[href].etag};
  }
  bool DeleteCard(const std::string& href, const std::string& if_match) override {
    ++requests;
    auto card = cards.find(href);
    // A missing card counts as deleted. An existing card must match if_match exactly.
    if (card != cards.end() && card->second.etag != if_match) return false;
    Remove(href);
    return true;
  }
  // The href is built from the uid alone, under the same collection path as the cards the tests
  // preload.
  std::string NewCardHref(const std::string& uid) override { return "/anna/kontaktok/" + uid + ".vcf"; }

 private:
  std::string Token() const { return "t" + std::to_string(log_.size()); }
  std::vector<std::string> log_;
  int last_etag_ = 0;
};

// A minimal vCard 3.0 with CRLF line endings and a fixed BDAY. The register has no field for BDAY,
// so tests can see whether a server-only property survives an upload.
std::string PhoneCard(const std::string& uid, const std::string& name, const std::string& tel) {
  return "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:" + uid + "\r\nFN:" + name + "\r\nTEL;TYPE=CELL:" + tel +
         "\r\nBDAY:1990-01-02\r\nEND:VCARD\r\n";
}

class SyncRunTest : public testing::Test {
 protected:
  SyncRunTest() : folder_("sync_run") {}
  std::string Database(const std::string& name = "Adat") const { return folder_.Path(name + ".qh"); }

  // Resets the counter so that server_.requests afterwards counts this run alone.
  SyncSummary Sync(const SyncQuestions& questions = {}) {
    server_.requests = 0;
    return SyncRegisterFile(Database(), server_, questions);
  }

  // A register of Kiss Anna and Nagy Béla and a server with Kiss Anna (the same phone) and Szabó Ödön, synced once.
  void SyncedOnce() {
    MakeRegister(Database(), {{{"Nev", "Kiss Anna"}, {"Mobil1", "06 30 111 2222"}},
                              {{"Nev", "Nagy Béla"}, {"Email", "bela@example.hu"}}});
    server_.Store("/anna/kontaktok/anna.vcf", PhoneCard("anna", "Kiss Anna", "+36 30 111 2222"));
    server_.Store("/anna/kontaktok/odon.vcf", PhoneCard("odon", "Szabó Ödön", "+36 20 555 6666"));
    // Kept for the first test. One desk contact matches a card by name and phone, the other is
    // uploaded, and both cards count as downloaded.
    first_ = Sync();
  }

  TestFolder folder_;
  MemoryAddressBook server_;
  SyncSummary first_;
};

// Matching by name and phone keeps the same person from being duplicated: three contacts and three
// cards. The second sync finds the same token, so one Status request is all it makes.
TEST_F(SyncRunTest, FirstSyncBothWaysMatchesTheSamePersonOnce_ThenAnUnchangedSyncAsksOnce) {
  SyncedOnce();
  EXPECT_EQ(first_.matched, 1);
  // Kiss Anna takes the server's form of the same number.
  EXPECT_EQ(SummaryLine(first_), "2 letöltve, 1 feltöltve, 0 törölve, 0 ütközés");
  const std::vector<Contact> expected = {{{"Nev", "Kiss Anna"}, {"Mobil1", "+36 30 111 2222"}},
                                         {{"Nev", "Nagy Béla"}, {"Email", "bela@example.hu"}},
                                         {{"Nev", "Szabó Ödön"}, {"Mobil1", "+36 20 555 6666"}}};
  EXPECT_EQ(ReadRegister(Database()), expected);
  EXPECT_EQ(server_.cards.size(), 3u);
  ASSERT_NE(server_.Named("Nagy Béla"), nullptr);

  const SyncSummary again = Sync();
  EXPECT_EQ(SummaryLine(again), "0 letöltve, 0 feltöltve, 0 törölve, 0 ütközés");
  EXPECT_EQ(server_.requests, 1);
  EXPECT_EQ(ReadRegister(Database()), expected);
}

// The server card's TEL form and BDAY must outlive the desk's title change, so the upload has to
// merge into the stored card rather than replace it.
TEST_F(SyncRunTest, IncrementalChangeOnEachSide_ThePhonesOwnPropertiesSurvive) {
  SyncedOnce();
  server_.Store("/anna/kontaktok/odon.vcf", PhoneCard("odon", "Szabó Ödön", "+36 20 777 8888"));
  ChangeContact(Database(), "Kiss Anna", {{"Titulus", "igazgató"}});
  const SyncSummary summary = Sync();
  EXPECT_EQ(SummaryLine(summary), "1 letöltve, 1 feltöltve, 0 törölve, 0 ütközés");
  EXPECT_EQ(ReadRegister(Database())[2].at("Mobil1"), "+36 20 777 8888");
  const std::string& anna = server_.cards["/anna/kontaktok/anna.vcf"].data;
  EXPECT_NE(anna.find("TITLE:igazgató\r\n"), std::string::npos) << anna;
  EXPECT_NE(anna.find("BDAY:1990-01-02\r\n"), std::string::npos) << anna;
  EXPECT_NE(anna.find("TEL;TYPE=CELL:+36 30 111 2222\r\n"), std::string::npos) << anna;
  EXPECT_LE(server_.requests, 3);
}

// Both sides changed the same phone field. The register takes the server's value and keeps the
// desk's value in a remark line, which also goes up as a NOTE, so the next sync has nothing left
// to do.
TEST_F(SyncRunTest, TheSameFieldChangedOnBothSides_ServerWinsTheFieldDeskKeepsARemarkLine) {
  SyncedOnce();
  server_.Store("/anna/kontaktok/odon.vcf", PhoneCard("odon", "Szabó Ödön", "+36 20 000 0001"));
  ChangeContact(Database(), "Szabó Ödön", {{"Mobil1", "+36 20 000 0002"}});
  const SyncSummary summary = Sync();
  EXPECT_EQ(summary.conflicts, 1);
  EXPECT_EQ(summary.conflict_lines, std::vector<std::string>{"Szabó Ödön: Mobil 1"});
  const Contact odon = ReadRegister(Database())[2];
  EXPECT_EQ(odon.at("Mobil1"), "+36 20 000 0001");
  EXPECT_EQ(odon.at("Megjegyzes"), "Mobil 1 (itt): +36 20 000 0002");
  EXPECT_NE(server_.cards["/anna/kontaktok/odon.vcf"].data.find("NOTE:Mobil 1 (itt): +36 20 000 0002"),
            std::string::npos);
  EXPECT_EQ(SummaryLine(Sync()), "0 letöltve, 0 feltöltve, 0 törölve, 0 ütközés");
}

// The allow callback says yes to every deletion question. Later, a desk change to a contact the
// server deleted wins: the contact stays and is uploaded again.
TEST_F(SyncRunTest, DeletionsEachWay_AndADeletionAgainstAChangeKeepsTheContact) {
  SyncedOnce();
  const auto allow = [](int, int) { return true; };
  server_.Remove("/anna/kontaktok/odon.vcf");
  DeleteContact(Database(), "Kiss Anna");
  EXPECT_EQ(SummaryLine(Sync({allow})), "0 letöltve, 0 feltöltve, 2 törölve, 0 ütközés");
  EXPECT_EQ(ReadRegister(Database()), (std::vector<Contact>{{{"Nev", "Nagy Béla"}, {"Email", "bela@example.hu"}}}));
  EXPECT_EQ(server_.cards.size(), 1u);

  // Deleted on the server, changed on the desk: kept and sent again.
  const std::string bela_href = server_.cards.begin()->first;
  server_.Remove(bela_href);
  ChangeContact(Database(), "Nagy Béla", {{"Telefon", "1234567"}});
  const SyncSummary summary = Sync({allow});
  EXPECT_EQ(summary.deleted, 0);
  EXPECT_EQ(summary.uploaded, 1);
  ASSERT_EQ(ReadRegister(Database()).size(), 1u);
  ASSERT_NE(server_.Named("Nagy Béla"), nullptr);
}

// A new contact that reuses number 3 must not become an edit of the old card. The old card is
// deleted and a fresh card is uploaded, which has no BDAY from the old one.
TEST_F(SyncRunTest, ANewContactUnderTheNumberOfADeletedOneIsNoChangeOfItsCard) {
  SyncedOnce();  // Szabó Ödön, from the server, is number 3
  DeleteContact(Database(), "Szabó Ödön");
  TQhTable contacts;
  contacts.SetTableName(Database());
  contacts.Open();
  contacts.Append();
  contacts.FieldByName("Azon").SetAsInteger(3);
  contacts.FieldByName("Nev").SetAsString("Vass Gizella");
  contacts.Post();
  contacts.SaveToFile(Database());

  const SyncSummary summary = Sync({[](int, int) { return true; }});
  EXPECT_EQ(summary.deleted, 1);
  EXPECT_EQ(summary.uploaded, 1);
  EXPECT_EQ(server_.cards.count("/anna/kontaktok/odon.vcf"), 0u);
  const MemoryAddressBook::Stored* gizella = server_.Named("Vass Gizella");
  ASSERT_NE(gizella, nullptr);
  EXPECT_EQ(gizella->data.find("BDAY"), std::string::npos) << gizella->data;
}

// New numbers go above every number that any side table names. Here the reminder row names 5, so
// the downloaded contact gets 6, not 2.
TEST_F(SyncRunTest, AServerCardBecomesAContactNumberedAboveEveryNumberTheSetNames) {
  MakeRegister(Database(), {{{"Nev", "Kiss Anna"}}});
  // Left behind by a contact 5 whose deletion was cut short.
  WriteRows(ReminderTablePath(BasePath(Database())), TableRole::Reminders, {{{"AZON", "1"}, {"NAZON", "5"}}});
  server_.Store("/anna/kontaktok/odon.vcf", PhoneCard("odon", "Szabó Ödön", "+36 20 555 6666"));
  Sync();
  EXPECT_EQ(ReadRows(Database(), {"Nev", "Azon"}),
            (std::vector<Row>{{{"Nev", "Kiss Anna"}, {"Azon", "1"}}, {{"Nev", "Szabó Ödön"}, {"Azon", "6"}}}))
      << "the reminder of contact 5 must not come to belong to a new contact";
}

// The attachment table must be replaced before the contacts file. Then a cut between the two
// writes leaves no side row for a contact that no longer exists.
TEST_F(SyncRunTest, AContactDeletedOnTheServerLeavesItsSideRowsBeforeItself) {
  SyncedOnce();  // Szabó Ödön, from the server, is number 3
  const std::string attachments = AttachmentTablePath(BasePath(Database()));
  WriteRows(attachments, TableRole::Attachments, {{{"Azon", "3"}, {"FileName", "odon.pdf"}}});
  server_.Remove("/anna/kontaktok/odon.vcf");

  CuttingFileSystem disk;  // writes down every step, cuts none
  EXPECT_EQ(SyncRegisterFile(Database(), server_, {[](int, int) { return true; }}, disk).deleted, 1);
  EXPECT_EQ(ReadRegister(Database()).size(), 2u);
  EXPECT_TRUE(ReadRows(attachments, {"Azon"}).empty());
  // Index of the first rename onto path. A path that was never renamed gives the number of steps.
  const auto replaced = [&disk](const std::string& path) {
    const std::vector<std::string>& steps = disk.Steps();
    return std::find_if(steps.begin(), steps.end(), [&path](const std::string& step) {
             return step.starts_with("rename ") && step.ends_with(" " + path);
           }) - steps.begin();
  };
  EXPECT_LT(replaced(attachments), replaced(Database())) << testing::PrintToString(disk.Steps());
}

// Two deletions in twelve contacts is more than a tenth, so the user is asked, and a refusal
// throws with the register unchanged. One in ten is not more than a tenth, and 51 is more than 50.
TEST_F(SyncRunTest, ManyDeletionsAreAskedFirst_ARefusalChangesNothing) {
  std::vector<Contact> contacts;
  for (int i = 0; i < 12; ++i) contacts.push_back({{"Nev", "Ember " + std::to_string(i)}});
  MakeRegister(Database(), contacts);
  Sync();
  ASSERT_EQ(server_.cards.size(), 12u);
  server_.Remove(server_.cards.begin()->first);
  server_.Remove(server_.cards.begin()->first);
  int asked_desk = -1;
  // The comma operator records the desk count, then refuses.
  const auto refuse = [&](int desk, int) { return asked_desk = desk, false; };
  EXPECT_THROW(Sync({refuse}), SyncStopped);
  EXPECT_EQ(asked_desk, 2);
  EXPECT_EQ(ReadRegister(Database()).size(), 12u);
  const SyncSummary allowed = Sync({[](int, int) { return true; }});
  EXPECT_EQ(allowed.deleted, 2);
  EXPECT_EQ(ReadRegister(Database()).size(), 10u);
  EXPECT_FALSE(NeedsDeletionQuestion(1, 10));
  EXPECT_TRUE(NeedsDeletionQuestion(51, 10000));
}

// before_put replaces the card just before the upload, so the upload's etag is stale. The sync
// must merge the server's new phone with the desk's new e-mail, with one upload and no conflict,
// since different fields changed.
TEST_F(SyncRunTest, A412WhileUploadingIsMergedWithTheServersNewCard) {
  SyncedOnce();
  ChangeContact(Database(), "Szabó Ödön", {{"Email", "odon@example.hu"}});
  server_.before_put = [this](const std::string& href) {
    server_.Store(href, PhoneCard("odon", "Szabó Ödön", "+36 20 999 9999"));
  };
  const SyncSummary summary = Sync();
  EXPECT_EQ(summary.uploaded, 1);
  EXPECT_EQ(summary.conflicts, 0);
  const Contact odon = ReadRegister(Database())[2];
  EXPECT_EQ(odon.at("Mobil1"), "+36 20 999 9999");
  EXPECT_EQ(odon.at("Email"), "odon@example.hu");
  const std::string& card = server_.cards["/anna/kontaktok/odon.vcf"].data;
  EXPECT_NE(card.find("odon@example.hu"), std::string::npos);
  EXPECT_NE(card.find("+36 20 999 9999"), std::string::npos);
}

// A server PHOTO becomes a file in the register's photo folder, named by contact number. A photo
// row goes back up as a PHOTO with its media type. A third sync finds nothing to do.
TEST_F(SyncRunTest, PhotosBothWays_ThroughThePhotoTable) {
  const std::string jpeg = std::string("\xFF\xD8\xFF\xE0\0\x10JFIF\0", 11) + std::string(300, 'x') + "\xFF\xD9";
  const std::string png = std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16) + std::string(40, '\x01');
  MakeRegister(Database(), {{{"Nev", "Kiss Anna"}}});
  std::string card = PhoneCard("odon", "Szabó Ödön", "+36 20 555 6666");
  card.insert(card.find("END:VCARD"), "PHOTO;ENCODING=b;TYPE=JPEG:" + EncodeBase64(jpeg) + "\r\n");
  server_.Store("/anna/kontaktok/odon.vcf", card);
  Sync();
  // The downloaded contact gets number 2, hence the file name.
  const std::string picture = folder_.Path("Adat_Fotok/2.jpg");
  EXPECT_EQ(PhotoRows(Database()), (std::map<int, std::string>{{2, picture}}));
  EXPECT_EQ(ReadAll(picture), jpeg);

  WriteAll(folder_.Path("anna.png"), png);
  AddPhotoRow(Database(), 1, folder_.Path("anna.png"));
  EXPECT_EQ(Sync().uploaded, 1);
  const MemoryAddressBook::Stored* anna = server_.Named("Kiss Anna");
  ASSERT_NE(anna, nullptr);
  EXPECT_EQ(PhotoOfVCard(anna->data), (CardPhoto{png, "image/png"}));
  EXPECT_EQ(SummaryLine(Sync()), "0 letöltve, 0 feltöltve, 0 törölve, 0 ütközés");
}

TEST_F(SyncRunTest, TheServerGoneInTheMiddle_TheNextSyncFinishesWithoutDuplicates) {
  MakeRegister(Database(), {{{"Nev", "Egy"}}, {{"Nev", "Kettő"}}, {{"Nev", "Három"}}});
  // The first upload succeeds and the second throws, leaving one card on the server and all three
  // contacts in the register. The next sync must recognise that card instead of uploading its
  // contact again.
  server_.puts_until_failure = 1;
  EXPECT_THROW(Sync(), SyncError);
  EXPECT_EQ(server_.cards.size(), 1u);
  EXPECT_EQ(ReadRegister(Database()).size(), 3u);
  server_.puts_until_failure = -1;
  Sync();
  EXPECT_EQ(server_.cards.size(), 3u);
  EXPECT_EQ(ReadRegister(Database()).size(), 3u);
  EXPECT_EQ(SummaryLine(Sync()), "0 letöltve, 0 feltöltve, 0 törölve, 0 ütközés");
}

}  // namespace
}  // namespace qht
