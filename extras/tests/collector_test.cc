/*
 * Drives the address collector through the main window's type buttons and the collector window's
 * own controls, with a fake shell that receives the mailto text and fake dialogs that answer
 * questions. Contacts get Azon 1, 2, … in the order of their addresses, so the Azon passed to
 * Collect is the position of the address in the list. Grid reads each collector row as its type
 * letter, a space, then its address.
 */
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

#include "extras/email_collector.h"
#include "extras/tests/extras_window.h"

namespace qht {
namespace {

class CollectorTest : public ExtrasWindowTest {
 protected:
  // Contacts 1, 2, … with the given addresses.
  void StartWithAddresses(const std::vector<std::string>& addresses) {
    std::vector<Row> contacts;
    for (const std::string& address : addresses) {
      // Taking size()+1 before the push numbers the contacts from 1, matching what GoTo locates.
      const std::string azon = std::to_string(contacts.size() + 1);
      contacts.push_back({{"Nev", "Ügyfél " + azon}, {"Email", address}, {"Azon", azon}});
    }
    Start(contacts);
  }
  // Collects the address of contact `azon` with the main window's button.
  void Collect(int azon, QToolButton* button) {
    GoTo(azon);
    button->click();
  }
  QStringList Grid() const {
    QStringList rows;
    const QAbstractItemModel* model = collector_window_.emailGrid->model();
    for (int row = 0; row < model->rowCount(); ++row)
      rows << model->index(row, 0).data().toString() + u' ' + model->index(row, 1).data().toString();
    return rows;
  }
  void SelectEntry(int row) { collector_window_.emailGrid->selectRow(row); }
  void ActivateCollector() {
    // The key tests make the collector the active window first and stop if it never becomes
    // active.
    QApplication::setActiveWindow(&collector_window_);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&collector_window_));
  }
};

TEST_F(CollectorTest, AnAddressIsCollectedOnceAndKeepsItsFirstType) {
  StartWithAddresses({"anna@pelda.hu", "Anna@pelda.hu"});
  EXPECT_FALSE(collector_window_.isVisible());
  // The first address collected opens the collector window.
  Collect(1, register_.C_Gomb);
  EXPECT_TRUE(collector_window_.isVisible());
  collector_window_.close();

  // The same address collected again, even as another type, is refused with a message of kind 'F',
  // does not reopen the window, and keeps its first type C.
  Collect(1, register_.T_Gomb);
  EXPECT_EQ(Asked("Uzenet"), QStringList{QStringLiteral("Ez a cím már a gyűjtőben van!")});
  EXPECT_EQ(dialogs_.calls.back().kind, 'F');
  EXPECT_FALSE(collector_window_.isVisible());

  Collect(2, register_.M_Gomb);  // another letter case is another address
  EXPECT_EQ(Grid(), QStringList({"C anna@pelda.hu", "M Anna@pelda.hu"}));
}

TEST_F(CollectorTest, AnEmptyAddressCannotBeCollected) {
  StartWithAddresses({""});
  // With an empty address all three type buttons are disabled.
  for (QToolButton* button : {register_.C_Gomb, register_.M_Gomb, register_.T_Gomb}) EXPECT_FALSE(button->isEnabled());
}

TEST_F(CollectorTest, TheMailHoldsEveryEntryByTypeAndTheEntriesStay) {
  StartWithAddresses({"t1@pelda.hu", "c1@pelda.hu", "m1@pelda.hu", "t2@pelda.hu"});
  Collect(1, register_.T_Gomb);
  Collect(2, register_.C_Gomb);
  Collect(3, register_.M_Gomb);
  Collect(4, register_.T_Gomb);
  // The mail lists the C part, then M, then the T entries in the order they were collected,
  // whatever order the types came in; the grid keeps every entry afterwards, ordered by type.
  collector_window_.RendbenGomb->click();

  ASSERT_EQ(shell_.opened.size(), 1u);
  EXPECT_EQ(shell_.opened[0].item, QStringLiteral("mailto:c1@pelda.hu?cc=m1@pelda.hu&bcc=t1@pelda.hu;t2@pelda.hu"));
  EXPECT_EQ(shell_.opened[0].mode, ShowMode::Maximized);
  EXPECT_FALSE(collector_window_.isVisible());
  EXPECT_EQ(Grid(), QStringList({"C c1@pelda.hu", "M m1@pelda.hu", "T t1@pelda.hu", "T t2@pelda.hu"}));
}

TEST_F(CollectorTest, AMailProgramThatFailsIsToldAndTheCollectorStaysOpen) {
  StartWithAddresses({"t1@pelda.hu"});
  Collect(1, register_.T_Gomb);
  collector_window_.show();
  // A failed open keeps the window and its entries and tells the user.
  shell_.open_results = {false};
  collector_window_.RendbenGomb->click();
  EXPECT_TRUE(collector_window_.isVisible());
  EXPECT_EQ(Grid(), QStringList({"T t1@pelda.hu"}));
  EXPECT_EQ(Asked("Uzenet"), QStringList{QStringLiteral("A levelezőprogram nem indítható el, vagy nem vette át a "
                                                        "levelet.\rA kigyűjtött címek megmaradtak.")});
}

TEST_F(CollectorTest, AnEmptyCollectorIsNeitherShownNorSent) {
  StartWithAddresses({"anna@pelda.hu"});
  // The collector button does not show an empty collector, and Rendben on an empty one sends
  // nothing and leaves the window open.
  register_.GyujtoGomb->click();
  EXPECT_FALSE(collector_window_.isVisible());

  collector_window_.show();
  collector_window_.RendbenGomb->click();
  EXPECT_TRUE(shell_.opened.empty());
  EXPECT_TRUE(collector_window_.isVisible());
}

TEST_F(CollectorTest, TheStatusLineCountsTheEntriesWithTheLocalesGrouping) {
  StartWithAddresses({"anna@pelda.hu"});
  // With no entries the count is empty text, not zero.
  EXPECT_EQ(collector_window_.Lablec->text(), QStringLiteral("Kigyűjtve:  db."));
  // Collect is called directly on the window; a count of 1234 shows the system locale's group
  // separator.
  for (int i = 0; i < 1234; ++i) collector_window_.Collect('C', "cim" + std::to_string(i) + "@pelda.hu");
  EXPECT_EQ(collector_window_.Lablec->text(),
            QStringLiteral("Kigyűjtve: 1") + QLocale::system().groupSeparator() + QStringLiteral("234 db."));
}

TEST_F(CollectorTest, DeletingTakesTheCurrentEntryOrAllOfThemAfterAQuestion) {
  StartWithAddresses({"a@pelda.hu", "b@pelda.hu", "c@pelda.hu"});
  collector_window_.cbMind->setChecked(true);
  // With cbMind checked but nothing collected, Torles asks no question.
  collector_window_.TorlesGomb->click();  // nothing to delete, nothing asked
  EXPECT_TRUE(Asked("Uzenet").isEmpty());
  collector_window_.cbMind->setChecked(false);

  for (int azon : {1, 2, 3}) Collect(azon, register_.C_Gomb);
  ActivateCollector();
  SelectEntry(1);
  // Delete removes only the selected entry, without asking, and the count follows it.
  QTest::keyClick(collector_window_.emailGrid, Qt::Key_Delete);
  EXPECT_EQ(Grid(), QStringList({"C a@pelda.hu", "C c@pelda.hu"}));
  EXPECT_TRUE(Asked("Uzenet").isEmpty());
  EXPECT_EQ(collector_window_.Lablec->text(), QStringLiteral("Kigyűjtve: 2 db."));

  collector_window_.cbMind->setChecked(true);
  // The first answer, no, keeps both entries; the second, yes, empties the collector, and cbMind
  // stays checked afterwards.
  dialogs_.yes_answers = {false, true};
  collector_window_.TorlesGomb->click();
  EXPECT_EQ(Grid().size(), 2);
  collector_window_.TorlesGomb->click();
  EXPECT_TRUE(Grid().isEmpty());
  EXPECT_EQ(Asked("Uzenet"), QStringList(2, QStringLiteral("Az gyűjtő összes bejegyzését törli?")));
  EXPECT_TRUE(collector_window_.cbMind->isChecked());
}

TEST_F(CollectorTest, TheWindowsButtonsRetypeTheCurrentEntryAndF12Sends) {
  StartWithAddresses({"a@pelda.hu", "b@pelda.hu"});
  // With no entries, the retype button changes nothing.
  collector_window_.T_Gomb->click();  // an empty collector: nothing to retype
  Collect(1, register_.C_Gomb);
  Collect(2, register_.C_Gomb);
  SelectEntry(0);
  collector_window_.T_Gomb->click();
  SelectEntry(1);
  collector_window_.M_Gomb->click();
  // Each button retypes only the selected entry and keeps its address.
  EXPECT_EQ(Grid(), QStringList({"T a@pelda.hu", "M b@pelda.hu"}));

  ActivateCollector();
  QTest::keyClick(collector_window_.emailGrid, Qt::Key_F12);
  ASSERT_EQ(shell_.opened.size(), 1u);
  // With no C entry left, the mail starts straight with "?cc=" and the blind copy follows with
  // "&bcc=".
  EXPECT_EQ(shell_.opened[0].item, QStringLiteral("mailto:?cc=b@pelda.hu&bcc=a@pelda.hu"));
}

}  // namespace
}  // namespace qht
