// "Szinkronizálás": the account dialog answered, the sync against radicale,
// the summary; an untrusted certificate asked about and then remembered.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QSslCertificate>
#include <QTimer>
#include <cstdlib>

#include "app/database_set.h"
#include "app/fake_dialogs.h"
#include "app/program_state.h"
#include "app/shell/fake_shell.h"
#include "carddav/sync_window.h"
#include "carddav/test_register.h"
#include "carddav/tests/radicale_server.h"
#include "tables/test_folder.h"

namespace qht {
namespace {

class SyncWindowTest : public testing::Test {
 protected:
  SyncWindowTest() : folder_("sync_window"), dialogs_scope_(&dialogs_) {}

  // The register at `contacts` opened as the program opens a database set.
  void Open(const std::vector<Contact>& contacts) {
    const std::string path = folder_.Path("Adat.qh");
    MakeRegister(path, contacts);
    state_.tables.OpenContacts(path, "Nev");
    state_.tables.OpenSideTables(BasePath(path));
    state_.database_path = path;
  }

  // Answers the account dialog the next click opens.
  void AnswerAccount(const std::string& url, const SyncSchedule& schedule = {}) {
    QTimer::singleShot(0, [this, url, schedule] {
      TSzinkronForm* form = sync_.AccountDialog();
      ASSERT_NE(form, nullptr);
      form->SetValues(QString::fromStdString(url), "anna", "titok", schedule);
      form->accept();
    });
  }

  QStringList Said() const {
    QStringList texts;
    for (const auto& call : dialogs_.calls) texts << call.text;
    return texts;
  }

  TestFolder folder_;
  FakeShell shell_;
  FakeDialogs dialogs_;
  DialogsScope dialogs_scope_;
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
  EXPECT_EQ(Said(), QStringList{"0 letöltve, 1 feltöltve, 0 törölve, 0 ütközés"});
  EXPECT_EQ(ReadSyncSchedule(state_.settings_file), (SyncSchedule{true, 15}));

  // The next desk finds the contact through the server's root.
  dialogs_.calls.clear();
  state_.tables.T1.Close();
  Open({});
  std::filesystem::remove(SyncStatePath(BasePath(state_.database_path)));
  AnswerAccount(server.Url());
  sync_.SzinkronizalasClick();
  EXPECT_EQ(Said(), QStringList{"1 letöltve, 0 feltöltve, 0 törölve, 0 ütközés"});
  EXPECT_EQ(state_.tables.T1.RecordCount(), 1);
}

TEST_F(SyncWindowTest, AnUntrustedCertificateIsAskedAbout_AcceptedOnceAndRemembered) {
  const RadicaleServer::Options https = RadicaleServer::SelfSigned(folder_.path());
  RadicaleServer server(folder_.path(), https);
  const std::string book = server.AddAddressBook("anna", "kontaktok");
  const QString fingerprint = QString::fromLatin1(
      QSslCertificate::fromPath(QString::fromStdString(https.certificate)).at(0).digest(QCryptographicHash::Sha256).toHex());
  Open({{{"Nev", "Kiss Anna"}}});

  AnswerAccount(book);
  dialogs_.yes_answers = {false};
  sync_.SzinkronizalasClick();
  ASSERT_EQ(dialogs_.calls.size(), 1u);
  EXPECT_TRUE(dialogs_.calls[0].text.contains(fingerprint)) << dialogs_.calls[0].text.toStdString();
  EXPECT_EQ(dialogs_.calls[0].kind, 'K');

  dialogs_.calls.clear();
  AnswerAccount(book);
  dialogs_.yes_answers = {true};
  sync_.SzinkronizalasClick();
  EXPECT_EQ(Said().last(), "0 letöltve, 1 feltöltve, 0 törölve, 0 ütközés");

  dialogs_.calls.clear();
  AnswerAccount(book);
  sync_.SzinkronizalasClick();
  EXPECT_EQ(Said(), QStringList{"0 letöltve, 0 feltöltve, 0 törölve, 0 ütközés"});
}

}  // namespace
}  // namespace qht
