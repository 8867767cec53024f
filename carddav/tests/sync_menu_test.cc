// "Szinkronizálás" in the File menu of the real main window, against radicale:
// the grid and the record count follow the sync, and the command waits while a contact is edited.
#include <QAction>
#include <QLabel>
#include <QPushButton>

#include "app/dataset_model.h"
#include "carddav/sync_window.h"
#include "carddav/tests/radicale_server.h"
#include "frame/tests/main_window_test.h"

namespace qht {
namespace {

class SyncMenuTest : public MainWindowTest {
 protected:
  // The answer runs when the next dialog opens. That dialog must be the account form, otherwise
  // the dynamic_cast throws std::bad_cast. The form gets `url` and the server's default account,
  // is accepted, and the answer reports whether it was accepted.
  void AnswerAccount(const std::string& url) {
    dialogs_.dialog_answers.push_back([url](QDialog& dialog) {
      auto& account = dynamic_cast<TSzinkronForm&>(dialog);
      account.SetValues(QString::fromStdString(url), "anna", "titok", {});
      account.accept();
      return account.result() == QDialog::Accepted;
    });
  }
};

TEST_F(SyncMenuTest, TheServersContactsComeIntoTheGridAndTheCount) {
  // {} keeps plain HTTP and the single anna account.
  RadicaleServer server(folder_.Path(), {});
  const std::string book = server.AddAddressBook("anna", "kontaktok");
  // A second client fills the same book before the program syncs, as another device would.
  auto phone = std::make_unique<CardDavClient>(ServerAccount{QUrl(QString::fromStdString(book)), "anna", "titok"});
  phone->UseAddressBook(QUrl(QString::fromStdString(book)));
  ASSERT_TRUE(phone->PutCard(phone->NewCardHref("t1"),
                             "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:t1\r\nFN:Őri Árpád\r\nTEL;TYPE=CELL:+36 30 111 2222\r\n"
                             "END:VCARD\r\n", "").stored);
  // The register starts with one contact the server lacks, and the server holds one the register
  // lacks, so the sync moves one card each way.
  Start({{{"Nev", "Nagy Péter"}, {"Azon", "1"}}});

  register_.ModositasGomb->click();
  // While a record is edited, the command is disabled; cancelling returns to browsing and enables
  // it.
  EXPECT_FALSE(form_.Commands().SzinkronizalasMenu->isEnabled());
  register_.MegsemGomb->click();
  ASSERT_TRUE(form_.Commands().SzinkronizalasMenu->isEnabled());

  AnswerAccount(book);
  form_.Commands().SzinkronizalasMenu->trigger();
  EXPECT_EQ(Asked(QStringLiteral("Uzenet")), QStringList{QStringLiteral("1 letöltve, 1 feltöltve, 0 törölve, 0 ütközés")});
  EXPECT_EQ(ContactsOnDisk(), (std::vector<std::string>{"Nagy Péter", "Őri Árpád"}));
  EXPECT_EQ(register_.RacsModel->rowCount(), 2);
  EXPECT_EQ(form_.OsszRecPanel->text(), QStringLiteral("2"));
  EXPECT_EQ(Current("Nev"), "Nagy Péter");
  // The server ends with both cards as well.
  EXPECT_EQ(phone->ListCards().size(), 2u);
}

}  // namespace
}  // namespace qht
