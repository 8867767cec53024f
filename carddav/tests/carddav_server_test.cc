// The sync against a real CardDAV server: Debian's radicale on 127.0.0.1.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QSslCertificate>
#include <cstdlib>

#include "app/database_set.h"
#include "carddav/server_sync.h"
#include "carddav/test_register.h"
#include "carddav/tests/radicale_server.h"
#include "tables/test_folder.h"

namespace qht {
namespace {

// A card as a phone would store it. The first test checks that the register takes its mobile
// number and home email, and that the birthday and work email, which the register does not hold,
// survive later uploads.
const std::string kPhoneCard =
    "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:telefon-1\r\nFN:Szabó Ödön\r\nN:Szabó;Ödön;;;\r\n"
    "TEL;TYPE=CELL:+36 20 555 6666\r\nEMAIL;TYPE=HOME:odon@example.hu\r\nEMAIL;TYPE=WORK:odon@ceg.hu\r\n"
    "BDAY:1975-03-04\r\nEND:VCARD\r\n";

// Each test gets its own folder and a radicale server with one address book for anna. book_ is
// that book's URL.
class CardDavServerTest : public testing::Test {
 protected:
  CardDavServerTest() : folder_("carddav_server"), server_(folder_.path(), {}) {
    book_ = server_.AddAddressBook("anna", "kontaktok");
  }

  // Each desk name is a separate register file, so two desks can sync through one server.
  std::string Database(const std::string& desk) const { return folder_.Path(desk + ".qh"); }

  // The default password is the one the fixture's server accepts. Deletions are approved without
  // asking unless a test replaces the callback.
  ServerSyncRequest Request(const std::string& url, const std::string& password = "titok") const {
    ServerSyncRequest request;
    request.account = {QUrl(QString::fromStdString(url)), "anna", QString::fromStdString(password), {}, 20000};
    request.questions.allow_deletions = [](int, int) { return true; };
    return request;
  }

  // Syncs with the address book's URL directly rather than the server's root.
  ServerSyncResult Sync(const std::string& desk) { return SyncDatabaseFile(Database(desk), Request(book_)); }

  // A client of the address book as a phone would be.
  std::unique_ptr<CardDavClient> Phone() const {
    auto client = std::make_unique<CardDavClient>(ServerAccount{QUrl(QString::fromStdString(book_)), "anna", "titok"});
    client->UseAddressBook(QUrl(QString::fromStdString(book_)));
    return client;
  }

  // The phone's card lies under the book's path, named after its UID.
  std::string PhoneCardHref() const { return QUrl(QString::fromStdString(book_)).path().toStdString() + "telefon-1.vcf"; }

  TestFolder folder_;
  RadicaleServer server_;
  std::string book_;
};

TEST_F(CardDavServerTest, FirstSyncBothWays_ThenChangesEachWayWithFewRequests) {
  const std::unique_ptr<CardDavClient> phone = Phone();
  ASSERT_TRUE(phone->PutCard(PhoneCardHref(), kPhoneCard, "").stored);
  MakeRegister(Database("asztal"), {{{"Nev", "Kiss Anna"}, {"Mobil1", "06 30 111 2222"}, {"Megjegyzes", "Első\r\nMásodik"}}});

  // The first sync uploads the desk's contact and downloads the phone's. By name, the phone's
  // contact sorts second.
  EXPECT_EQ(SummaryLine(Sync("asztal").summary), "1 letöltve, 1 feltöltve, 0 törölve, 0 ütközés");
  EXPECT_EQ(ReadRegister(Database("asztal"))[1],
            (Contact{{"Nev", "Szabó Ödön"}, {"Mobil1", "+36 20 555 6666"}, {"Email", "odon@example.hu"}}));
  EXPECT_EQ(phone->ListCards().size(), 2u);

  const ServerSyncResult unchanged = Sync("asztal");
  EXPECT_EQ(SummaryLine(unchanged.summary), "0 letöltve, 0 feltöltve, 0 törölve, 0 ütközés");
  // With nothing changed on either side, a sync makes a single request.
  EXPECT_EQ(unchanged.traffic.requests, 1);

  // The phone changes the number; the desk changes the company of the same contact.
  const std::vector<ServerCard> before = phone->FetchCards({PhoneCardHref()});
  ASSERT_EQ(before.size(), 1u);
  std::string changed = kPhoneCard;
  // Replaces the 8 characters of "555 6666" in place.
  changed.replace(changed.find("555 6666"), 8, "777 8888");
  ASSERT_TRUE(phone->PutCard(PhoneCardHref(), changed, before[0].etag).stored);
  ChangeContact(Database("asztal"), "Szabó Ödön", {{"Ceg", "Ödön és Fia Kft."}});
  // Changes to different fields of the same contact on each side merge without a conflict.
  const ServerSyncResult both = Sync("asztal");
  EXPECT_EQ(SummaryLine(both.summary), "1 letöltve, 1 feltöltve, 0 törölve, 0 ütközés");
  EXPECT_LE(both.traffic.requests, 3);
  EXPECT_EQ(ReadRegister(Database("asztal"))[1].at("Mobil1"), "+36 20 777 8888");
  const std::string stored = phone->FetchCards({PhoneCardHref()}).at(0).data;
  // The uploaded card keeps the phone's birthday and work email next to the desk's company and the
  // phone's new number.
  for (const char* kept : {"BDAY:1975-03-04", "odon@ceg.hu", "ORG:Ödön és Fia Kft.", "777 8888"})
    EXPECT_NE(stored.find(kept), std::string::npos) << kept << "\n" << stored;
}

// Both desks change Kiss Anna's Telefon. Because egyik syncs first, masik's sync finds the
// conflict. The result keeps egyik's 2, takes masik's Web, and records masik's value in
// Megjegyzes, after which both desks read the same.
TEST_F(CardDavServerTest, TwoDesksThroughOneServer_TheSameContactChangedOnBoth) {
  MakeRegister(Database("egyik"), {{{"Nev", "Kiss Anna"}, {"Telefon", "1"}}, {{"Nev", "Nagy Béla"}}});
  MakeRegister(Database("masik"), {});
  Sync("egyik");
  // The second desk starts empty and downloads both contacts.
  EXPECT_EQ(Sync("masik").summary.downloaded, 2);
  ChangeContact(Database("egyik"), "Kiss Anna", {{"Telefon", "2"}});
  ChangeContact(Database("masik"), "Kiss Anna", {{"Telefon", "3"}, {"Web", "anna.hu"}});
  Sync("egyik");
  const SyncSummary conflict = Sync("masik").summary;
  EXPECT_EQ(conflict.conflicts, 1);
  EXPECT_EQ(conflict.conflict_lines, std::vector<std::string>{"Kiss Anna: Telefon"});
  // A further sync brings the merged card back to the first desk.
  Sync("egyik");
  const Contact anna = {{"Nev", "Kiss Anna"}, {"Telefon", "2"}, {"Web", "anna.hu"}, {"Megjegyzes", "Telefon (itt): 3"}};
  EXPECT_EQ(ReadRegister(Database("egyik"))[0], anna);
  EXPECT_EQ(ReadRegister(Database("masik")), ReadRegister(Database("egyik")));
}

// One deletion out of eleven goes through without asking, while three arriving on masik bring the
// question.
TEST_F(CardDavServerTest, ADeletionEachWay_ManyAreAskedFirst) {
  std::vector<Contact> contacts;
  for (const char* name : {"Egy", "Kettő", "Három", "Négy", "Öt", "Hat", "Hét", "Nyolc", "Kilenc", "Tíz", "Tizenegy"})
    contacts.push_back({{"Nev", name}});
  MakeRegister(Database("egyik"), contacts);
  MakeRegister(Database("masik"), {});
  Sync("egyik");
  Sync("masik");
  DeleteContact(Database("egyik"), "Egy");
  EXPECT_EQ(Sync("egyik").summary.deleted, 1);  // one of eleven: not asked
  int asked = 0;
  ServerSyncRequest request = Request(book_);
  // Refuses the first time and agrees the second. Each call reports three deletions on the desk
  // and none on the server.
  request.questions.allow_deletions = [&](int on_desk, int on_server) {
    ++asked;
    EXPECT_EQ(on_desk, 3);
    EXPECT_EQ(on_server, 0);
    return asked > 1;
  };
  DeleteContact(Database("egyik"), "Kettő");
  DeleteContact(Database("egyik"), "Három");
  Sync("egyik");
  // A refusal stops the sync with SyncStopped and leaves all eleven contacts on masik.
  EXPECT_THROW(SyncDatabaseFile(Database("masik"), request), SyncStopped);
  EXPECT_EQ(ReadRegister(Database("masik")).size(), 11u);
  EXPECT_EQ(SyncDatabaseFile(Database("masik"), request).summary.deleted, 3);
  EXPECT_EQ(ReadRegister(Database("masik")), ReadRegister(Database("egyik")));
}

// Stopping the server after two progress steps must fail the sync as unreachable and leave the
// register byte for byte as it was. A later sync then leaves four cards and four contacts, and a
// further one finds nothing to do.
TEST_F(CardDavServerTest, TheServerStoppedInTheMiddle_TheNextSyncCompletesWithoutDuplicates) {
  MakeRegister(Database("asztal"), {{{"Nev", "Egy"}}, {{"Nev", "Kettő"}}, {{"Nev", "Három"}}, {{"Nev", "Négy"}}});
  const std::string register_bytes = ReadAll(Database("asztal"));
  ServerSyncRequest request = Request(book_);
  request.questions.progress = [&](int done, int) {
    if (done == 2) server_.Stop();
  };
  try {
    SyncDatabaseFile(Database("asztal"), request);
    ADD_FAILURE() << "the sync went on without its server";
  } catch (const SyncError& error) {
    EXPECT_EQ(error.kind(), SyncError::Kind::kUnreachable) << error.what();
  }
  EXPECT_EQ(ReadAll(Database("asztal")), register_bytes);
  server_.Start();
  Sync("asztal");
  EXPECT_EQ(Phone()->ListCards().size(), 4u);
  EXPECT_EQ(ReadRegister(Database("asztal")).size(), 4u);
  EXPECT_EQ(SummaryLine(Sync("asztal").summary), "0 letöltve, 0 feltöltve, 0 törölve, 0 ütközés");
}

// From the server's root the single address book is found on its own. With two books,
// choose_address_book is called with both and picks book_, and the new desk downloads its one
// contact.
TEST_F(CardDavServerTest, DiscoveryFromTheServersRoot_AndTheFailuresEachWithItsMessage) {
  MakeRegister(Database("asztal"), {{{"Nev", "Kiss Anna"}}});
  EXPECT_EQ(SyncDatabaseFile(Database("asztal"), Request(server_.Url())).summary.uploaded, 1);
  EXPECT_EQ(Phone()->ListCards().size(), 1u);

  server_.AddAddressBook("anna", "masodik");
  MakeRegister(Database("uj"), {});
  ServerSyncRequest choosing = Request(server_.Url());
  std::size_t offered = 0;
  choosing.choose_address_book = [&](const std::vector<FoundAddressBook>& found) {
    offered = found.size();
    for (std::size_t i = 0; i < found.size(); ++i)
      if (found[i].url.toString().toStdString() == book_) return static_cast<int>(i);
    return -1;
  };
  EXPECT_EQ(SyncDatabaseFile(Database("uj"), choosing).summary.downloaded, 1);
  EXPECT_EQ(offered, 2u);

  struct Failure {
    std::string url, password;
    SyncError::Kind kind;
    const char* message;
  };
  // Each bad account must raise its own SyncError kind, with a message starting with the listed
  // text, and must leave the register untouched. Plain http to a non-loopback address is refused
  // as insecure.
  const Failure failures[] = {
      {book_, "rossz", SyncError::Kind::kCredentials, "A szerver nem fogadta el a felhasználónevet vagy a jelszót."},
      {server_.Url("/nincs/ilyen/"), "titok", SyncError::Kind::kNotCardDav, "Ezen a címen nincs CardDAV-címjegyzék."},
      {"http://127.0.0.1:1/", "titok", SyncError::Kind::kUnreachable, "A szerver nem érhető el"},
      {"http://192.0.2.1/anna/", "titok", SyncError::Kind::kInsecure, "Titkosítatlan (http://) kapcsolat"},
  };
  for (const Failure& failure : failures) {
    SCOPED_TRACE(failure.url);
    // The register is rebuilt each round so the check after a failure starts from one known
    // contact.
    MakeRegister(Database("hiba"), {{{"Nev", "Valaki"}}});
    try {
      SyncDatabaseFile(Database("hiba"), Request(failure.url, failure.password));
      ADD_FAILURE() << "no error";
    } catch (const SyncError& error) {
      EXPECT_EQ(error.kind(), failure.kind);
      // rfind at position 0 checks that the message starts with the expected text.
      EXPECT_EQ(std::string(error.what()).rfind(failure.message, 0), 0u) << error.what();
    }
    EXPECT_EQ(ReadRegister(Database("hiba")).size(), 1u);
  }
}

TEST_F(CardDavServerTest, TheCommandLinePrintsTheSummary_AndSaysWhenThePasswordIsWrong) {
  MakeRegister(Database("asztal"), {{{"Nev", "Kiss Anna"}}});
  // Runs the program's carddav-sync command through the shell, with the password in the
  // environment and stdin from /dev/null. Output and errors go to files, and the exit status is
  // returned.
  const auto run = [&](const std::string& password) {
    const std::string command = "QHT_CARDDAV_PASSWORD=" + password + " " + QHTABLE_PATH + " carddav-sync '" +
                                Database("asztal") + "' '" + book_ + "' --user anna </dev/null >'" +
                                folder_.Path("out") + "' 2>'" + folder_.Path("err") + "'";
    return WEXITSTATUS(std::system(command.c_str()));
  };
  EXPECT_EQ(run("titok"), 0);
  EXPECT_EQ(ReadAll(folder_.Path("out")), "0 letöltve, 1 feltöltve, 0 törölve, 0 ütközés\n");
  // A wrong password exits with 1 and prints the credentials message on stderr.
  EXPECT_EQ(run("rossz"), 1);
  EXPECT_EQ(ReadAll(folder_.Path("err")), "A szerver nem fogadta el a felhasználónevet vagy a jelszót.\n");
}

// Against a self-signed server, the sync fails with CertificateError carrying the certificate's
// SHA-256 hex fingerprint. A fingerprint that is not the certificate's still fails, and the
// matching one lets the sync through.
TEST(CardDavTls, AnUntrustedCertificateIsRefusedUnlessThatVeryOneWasAccepted) {
  TestFolder folder("carddav_tls");
  const RadicaleServer::Options https = RadicaleServer::SelfSigned(folder.path());
  RadicaleServer server(folder.path(), https);
  const std::string book = server.AddAddressBook("anna", "kontaktok");
  MakeRegister(folder.Path("asztal.qh"), {{{"Nev", "Kiss Anna"}}});
  const QString fingerprint = QString::fromLatin1(
      QSslCertificate::fromPath(QString::fromStdString(https.certificate)).at(0).digest(QCryptographicHash::Sha256).toHex());

  ServerSyncRequest request;
  request.account = {QUrl(QString::fromStdString(book)), "anna", "titok", {}, 20000};
  try {
    SyncDatabaseFile(folder.Path("asztal.qh"), request);
    ADD_FAILURE() << "a self-signed certificate was taken";
  } catch (const CertificateError& error) {
    EXPECT_EQ(error.fingerprint(), fingerprint);
  }
  request.account.trusted_certificate = QString(64, u'0');
  EXPECT_THROW(SyncDatabaseFile(folder.Path("asztal.qh"), request), CertificateError);

  request.account.trusted_certificate = fingerprint;
  EXPECT_EQ(SyncDatabaseFile(folder.Path("asztal.qh"), request).summary.uploaded, 1);
  // Remembered with the account: the next sync needs no acceptance.
  request.account.trusted_certificate.clear();
  EXPECT_EQ(SummaryLine(SyncDatabaseFile(folder.Path("asztal.qh"), request).summary),
            "0 letöltve, 0 feltöltve, 0 törölve, 0 ütközés");
}

TEST(ServerUrls, PlainHttpOnlyToThisMachine) {
  for (const char* url : {"https://dav.example.hu/", "http://127.0.0.1:5232/", "http://127.9.0.1/", "http://[::1]/",
                          "http://localhost:5232/"})
    EXPECT_TRUE(IsAllowedServerUrl(QUrl(url))) << url;
  for (const char* url : {"http://dav.example.hu/", "http://192.168.1.10/", "http://10.0.0.1/", "ftp://127.0.0.1/",
                          "http://127.0.0.1.example.hu/"})
    EXPECT_FALSE(IsAllowedServerUrl(QUrl(url))) << url;
}

}  // namespace
}  // namespace qht

// The tests use Qt networking classes, so a QCoreApplication lives for the whole run.
int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
