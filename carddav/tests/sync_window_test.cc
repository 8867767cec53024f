// "Szinkronizálás": the account dialog answered, the sync against radicale,
// the summary; an untrusted certificate asked about and then remembered.
#include "carddav/sync_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QSslCertificate>
#include <cstdlib>

#include "app/database_set.h"
#include "app/fake_dialogs.h"
#include "app/program_state.h"
#include "app/shell/fake_shell.h"
#include "carddav/test_register.h"
#include "carddav/tests/radicale_server.h"
#include "tables/test_folder.h"

namespace qht {
namespace {

class SyncWindowTest : public testing::Test {
 protected:
  SyncWindowTest() : folder_("sync_window") {}

  // The register at `contacts` opened as the program opens a database set.
  void Open(const std::vector<Contact>& contacts) {
    // The side tables are opened from the register's base path, and database_path is set last, as
    // the sync reads it.
    const std::string path = folder_.Path("Adat.qh");
    MakeRegister(path, contacts);
    state_.tables.OpenContacts(path, "Nev");
    state_.tables.OpenSideTables(BasePath(path));
    state_.database_path = path;
  }

  // Answers the account dialog the next click opens.
  void AnswerAccount(const std::string& url, const SyncSchedule& schedule = {}) {
    // url and schedule are captured by value because the answer runs later, when the click opens
    // the dialog.
    dialogs_.dialog_answers.push_back([url, schedule](QDialog& dialog) {
      auto& form = dynamic_cast<TSzinkronForm&>(dialog);
      form.SetValues(QString::fromStdString(url), "anna", "titok", schedule);
      form.accept();
      return form.result() == QDialog::Accepted;
    });
  }

  std::vector<FakeDialogs::Call> Messages() const {
    std::vector<FakeDialogs::Call> messages;
    // Only "Uzenet" calls count, so the "Run" of the account dialog stays out of Messages.
    for (const auto& call : dialogs_.calls)
      if (call.what == QStringLiteral("Uzenet")) messages.push_back(call);
    return messages;
  }
  QStringList Said() const {
    QStringList texts;
    for (const auto& message : Messages()) texts << message.text;
    return texts;
  }

  TestFolder folder_;
  FakeShell shell_;
  FakeDialogs dialogs_;
  // Members are built in declaration order, so state_ comes after the folder, shell and dialogs it
  // is made from, and sync_ after state_ and window_.
  ProgramState state_{shell_, dialogs_, folder_.path().string() + "/"};
  QWidget window_;
  CardDavSync sync_{state_, &window_};
};

TEST_F(SyncWindowTest, TheAccountDialogThenTheSyncAndItsSummary_TheScheduleKept) {
  RadicaleServer server(folder_.path(), {});
  const std::string book = server.AddAddressBook("anna", "kontaktok");
  Open({{{"Nev", "Kiss Anna"}}});
  AnswerAccount(book, {true, 15});
  sync_.SzinkronizalasClick();
  ASSERT_FALSE(dialogs_.calls.empty());
  // The first call recorded is the account dialog itself, with its title.
  EXPECT_EQ(dialogs_.calls.front().what, QStringLiteral("Run"));
  EXPECT_EQ(dialogs_.calls.front().title, QStringLiteral("Szinkronizálás CardDAV-címjegyzékkel"));
  // The register's single contact goes up to the empty book.
  EXPECT_EQ(Said(), QStringList{"0 letöltve, 1 feltöltve, 0 törölve, 0 ütközés"});
  // The schedule from the accepted dialog is written to the settings file.
  EXPECT_EQ(ReadSyncSchedule(state_.settings_file), (SyncSchedule{true, 15}));

  // The next desk finds the contact through the server's root.
  dialogs_.calls.clear();
  state_.tables.T1.Close();
  Open({});
  // Removing the sync state makes this desk start with no memory of the earlier sync.
  std::filesystem::remove(SyncStatePath(BasePath(state_.database_path)));
  // Only the server root is given, so the client must find the address book from there.
  AnswerAccount(server.Url());
  sync_.SzinkronizalasClick();
  EXPECT_EQ(Said(), QStringList{"1 letöltve, 0 feltöltve, 0 törölve, 0 ütközés"});
  EXPECT_EQ(state_.tables.T1.RecordCount(), 1);
}

// An account without its password is not taken: the dialog says what is
// missing and stays; called off, nothing is synced or remembered.
TEST_F(SyncWindowTest, AnAccountWithoutItsPasswordIsRefused_NothingSynced) {
  Open({{{"Nev", "Kiss Anna"}}});
  dialogs_.dialog_answers.push_back([](QDialog& dialog) {
    auto& form = dynamic_cast<TSzinkronForm&>(dialog);
    // The password is empty while address, user name and schedule are given.
    form.SetValues(QStringLiteral("http://127.0.0.1:1/"), "anna", "", {true, 5});
    form.accept();
    return form.result() == QDialog::Accepted;
  });
  sync_.SzinkronizalasClick();
  EXPECT_EQ(Said(), QStringList{"Adja meg a szerver címét, a felhasználónevet és a jelszót!"});
  // The {true, 5} schedule was not stored.
  EXPECT_EQ(ReadSyncSchedule(state_.settings_file), SyncSchedule{});
  EXPECT_FALSE(std::filesystem::exists(SyncStatePath(BasePath(state_.database_path))));
}

TEST_F(SyncWindowTest, AnUntrustedCertificateIsAskedAbout_AcceptedOnceAndRemembered) {
  const RadicaleServer::Options https = RadicaleServer::SelfSigned(folder_.path());
  RadicaleServer server(folder_.path(), https);
  const std::string book = server.AddAddressBook("anna", "kontaktok");
  // The SHA-256 digest of the served certificate, in hex, which the question must show.
  const QString fingerprint = QString::fromLatin1(
      QSslCertificate::fromPath(QString::fromStdString(https.certificate)).at(0).digest(QCryptographicHash::Sha256).toHex());
  Open({{{"Nev", "Kiss Anna"}}});

  AnswerAccount(book);
  // The first question about the certificate is answered No.
  dialogs_.yes_answers = {false};
  sync_.SzinkronizalasClick();
  const std::vector<FakeDialogs::Call> asked = Messages();
  // Declining leaves the question as the only message, with no summary after it.
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_TRUE(asked[0].text.contains(fingerprint)) << asked[0].text.toStdString();
  EXPECT_EQ(asked[0].kind, 'K');

  dialogs_.calls.clear();
  AnswerAccount(book);
  // Accepted this time, so the sync runs and its summary follows the question.
  dialogs_.yes_answers = {true};
  sync_.SzinkronizalasClick();
  EXPECT_EQ(Said().last(), "0 letöltve, 1 feltöltve, 0 törölve, 0 ütközés");

  dialogs_.calls.clear();
  AnswerAccount(book);
  sync_.SzinkronizalasClick();
  // No Yes answer is queued and no question appears, so the certificate was remembered. Nothing
  // changed since the last sync, so every count is zero.
  EXPECT_EQ(Said(), QStringList{"0 letöltve, 0 feltöltve, 0 törölve, 0 ütközés"});
}

}  // namespace
}  // namespace qht
