#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>

#include "app/dataset_model.h"
#include "register/tests/register_window.h"

namespace qht {
namespace {

constexpr int kHelysegColumn = 10;
constexpr int kMegjegyzesColumn = 12;

// In the file's byte order by name: KOVÁCS Anna, Kis Pál, Kovács Béla, Nagy Péter, kovászos Ede.
const std::vector<Row> kContacts = {
    {{"Nev", "Nagy Péter"}, {"Helyseg", "Abony"}, {"Azon", "1"}},
    {{"Nev", "Kovács Béla"}, {"Helyseg", "Budapest"}, {"Azon", "2"}},
    {{"Nev", "KOVÁCS Anna"}, {"Helyseg", "Szeged"}, {"Azon", "3"}},
    {{"Nev", "kovászos Ede"}, {"Helyseg", "Békés"}, {"Azon", "4"}},
    {{"Nev", "Kis Pál"}, {"Helyseg", "Baja"}, {"Azon", "5"}},
};

class BrowsingTest : public RegisterWindowTest {
 protected:
  void ClickTitle(int column) {
    form_.Racs->scrollTo(form_.RacsModel->index(0, column));
    QHeaderView* header = form_.Racs->horizontalHeader();
    const QPoint centre(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre);
  }
  void ClickTab(const QString& letter) {
    for (int i = 0; i < form_.TC1->count(); ++i)
      if (form_.TC1->tabText(i) == letter) QTest::mouseClick(form_.TC1->tabButton(i), Qt::LeftButton);
  }
  // The grid's current row is the table's current record.
  void ExpectGridOnCurrent() { EXPECT_EQ(form_.Racs->currentIndex().row(), form_.Tables().T1.RecNo() - 1); }
};

TEST_F(BrowsingTest, QuickSearchFindsTheFirstInOrderWhateverTheCase) {
  Start(kContacts);
  form_.Kereso->setFocus();
  TypeText(form_.Kereso, QStringLiteral("kov"));
  EXPECT_EQ(Current("Nev"), "KOVÁCS Anna");  // not Kovács Béla, which comes later in the order
  EXPECT_EQ(form_.Nev_edit->text(), QStringLiteral("KOVÁCS Anna"));
  EXPECT_EQ(form_.Azon->text(), QStringLiteral("3"));
  ExpectGridOnCurrent();

  TypeText(form_.Kereso, QStringLiteral("ász"));
  EXPECT_EQ(Current("Nev"), "kovászos Ede");
  ExpectGridOnCurrent();

  TypeText(form_.Kereso, QStringLiteral("x"));  // nothing begins so: the contact stays
  EXPECT_EQ(Current("Nev"), "kovászos Ede");
  EXPECT_TRUE(dialogs_.calls.empty());
}

TEST_F(BrowsingTest, QuickSearchOfSpacesDoesNotMove) {
  Start(kContacts);
  form_.Tables().T1.Last();
  form_.Kereso->setFocus();
  TypeText(form_.Kereso, QStringLiteral("   "));
  EXPECT_EQ(Current("Nev"), "kovászos Ede");
}

TEST_F(BrowsingTest, QuickSearchKeepsSpacesInsideTheText) {
  Start(kContacts);
  form_.Kereso->setFocus();
  TypeText(form_.Kereso, QStringLiteral("kovács b"));
  EXPECT_EQ(Current("Nev"), "Kovács Béla");
}

TEST_F(BrowsingTest, TabWithoutAnyMatchSaysSoAndChangesNothing) {
  Start(kContacts);
  form_.Tables().T1.SetRecNo(2);
  const QString caption = form_.windowTitle();
  ClickTab(QStringLiteral("Q"));
  EXPECT_EQ(Asked(QStringLiteral("PlainMessage")), QStringList({QStringLiteral("Q betűvel kezdődő nem található!")}));
  EXPECT_EQ(Current("Nev"), "Kis Pál");
  EXPECT_EQ(form_.windowTitle(), caption);
  EXPECT_TRUE(form_.Kereso->hasFocus());
}

TEST_F(BrowsingTest, TabAIsNotTabÁ) {
  Start({{{"Nev", "Ábel Ákos"}, {"Azon", "1"}}, {{"Nev", "Bodnár Béla"}, {"Azon", "2"}}});
  ClickTab(QStringLiteral("B"));  // "A" is the tab chosen at start
  EXPECT_EQ(Current("Nev"), "Bodnár Béla");
  ClickTab(QStringLiteral("A"));
  EXPECT_EQ(Asked(QStringLiteral("PlainMessage")), QStringList({QStringLiteral("A betűvel kezdődő nem található!")}));
  EXPECT_EQ(Current("Nev"), "Bodnár Béla");
  ClickTab(QStringLiteral("Á"));
  EXPECT_EQ(Current("Nev"), "Ábel Ákos");
  EXPECT_EQ(form_.windowTitle(), QStringLiteral("Quibos Hívótár  [Á]"));
  EXPECT_EQ(Asked(QStringLiteral("PlainMessage")).size(), 1);
}

TEST_F(BrowsingTest, TitleClickOrdersByTheColumnThenTabsSearchInIt) {
  Start(kContacts);
  ClickTitle(kHelysegColumn);
  EXPECT_EQ(form_.Tables().T1.IndexFieldNames(), "Helyseg");
  EXPECT_EQ(form_.RacsModel->MarkedColumn(), kHelysegColumn);
  EXPECT_EQ(form_.RacsModel->headerData(kHelysegColumn, Qt::Horizontal, Qt::BackgroundRole).value<QColor>(),
            QColor(Qt::yellow));
  EXPECT_FALSE(form_.RacsModel->headerData(0, Qt::Horizontal, Qt::BackgroundRole).isValid());
  EXPECT_EQ(form_.LablecPanel(1)->text(), QStringLiteral("Rendezettség: Helyseg"));
  EXPECT_EQ(form_.KeresoCim2->text(), QStringLiteral("(Helyseg)"));
  EXPECT_EQ(Current("Helyseg"), "Abony");  // the first in the new order
  EXPECT_TRUE(form_.Kereso->hasFocus());
  EXPECT_EQ(form_.Racs->model()->index(1, kHelysegColumn).data().toString(), QStringLiteral("Baja"));

  ClickTab(QStringLiteral("B"));
  EXPECT_EQ(Current("Nev"), "Kis Pál");
  EXPECT_EQ(form_.windowTitle(), QStringLiteral("Quibos Hívótár  [B]"));

  TypeText(form_.Kereso, QStringLiteral("sz"));
  EXPECT_EQ(Current("Nev"), "KOVÁCS Anna");
  ExpectGridOnCurrent();
}

TEST_F(BrowsingTest, RemarkTitleOrdersNothing) {
  Start(kContacts);
  form_.Tables().T1.SetRecNo(3);
  ClickTitle(kMegjegyzesColumn);
  EXPECT_EQ(form_.Tables().T1.IndexFieldNames(), "Nev");
  EXPECT_EQ(form_.RacsModel->MarkedColumn(), 0);
  EXPECT_EQ(form_.LablecPanel(1)->text(), QStringLiteral("Rendezettség: Nev"));
  EXPECT_EQ(Current("Nev"), "Kovács Béla");
}

TEST_F(BrowsingTest, OrderingColumnSurvivesARestartAlsoWhenMoved) {
  Start(kContacts);
  form_.Racs->horizontalHeader()->moveSection(kHelysegColumn, 2);
  ClickTitle(kHelysegColumn);
  form_.close();
  QFile settings(QString::fromStdString(form_.SettingsFilePath()));
  ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
  EXPECT_TRUE(settings.readAll().contains("IndexP=2"));

  TMainForm again(shell_);
  again.SetProgramFolder(folder_.Path());
  again.FirstActivation();
  EXPECT_EQ(again.Tables().T1.IndexFieldNames(), "Helyseg");
  EXPECT_EQ(again.KeresoCim2->text(), QStringLiteral("(Helyseg)"));
}

TEST_F(BrowsingTest, NavigatorMovesThroughTheOrder) {
  Start(kContacts);
  const std::pair<QToolButton*, const char*> steps[] = {{form_.DBN1_Utolso, "kovászos Ede"},
                                                        {form_.DBN1_Elozo, "Nagy Péter"},
                                                        {form_.DBN1_Elso, "KOVÁCS Anna"},
                                                        {form_.DBN1_Kovetkezo, "Kis Pál"}};
  for (const auto& [button, name] : steps) {
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(Current("Nev"), name) << button->toolTip().toStdString();
    ExpectGridOnCurrent();
  }
}

TEST_F(BrowsingTest, GridKeysMoveTheCurrentContact) {
  Start(kContacts);
  form_.Racs->setFocus();
  Press(Qt::Key_Down);
  EXPECT_TRUE(form_.Racs->hasFocus());
  EXPECT_EQ(Current("Nev"), "Kis Pál");
  EXPECT_EQ(form_.Nev_edit->text(), QStringLiteral("Kis Pál"));
}

TEST_F(BrowsingTest, EnterAndArrowsMoveBetweenFields) {
  Start(kContacts);
  form_.Nev_edit->setFocus();
  Press(Qt::Key_Down);
  QWidget* after_nev = QApplication::focusWidget();
  EXPECT_NE(after_nev, form_.Nev_edit);
  Press(Qt::Key_Up);
  EXPECT_TRUE(form_.Nev_edit->hasFocus());
  Press(Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), after_nev);

  form_.Racs->setFocus();
  Press(Qt::Key_Return);
  EXPECT_TRUE(form_.Racs->hasFocus());
}

TEST_F(BrowsingTest, EnterInTheRemarkBreaksTheLine) {
  Start(kContacts);
  form_.ModositasGombClick();
  form_.Megjegyzes->setFocus();
  TypeText(form_.Megjegyzes, QStringLiteral("egy"));
  Press(Qt::Key_Return);
  TypeText(form_.Megjegyzes, QStringLiteral("kettő"));
  EXPECT_TRUE(form_.Megjegyzes->hasFocus());
  EXPECT_EQ(form_.Megjegyzes->toPlainText(), QStringLiteral("egy\nkettő"));
  Press(Qt::Key_Up);  // the remark keeps its own arrows
  EXPECT_TRUE(form_.Megjegyzes->hasFocus());
}

TEST_F(BrowsingTest, PhotoLabelFollowsTheCurrentContact) {
  WriteRows(SideTable(PhotoTablePath), TableRole::Photos, {{{"Azonosito", "2"}, {"Foto", "/kepek/bela.jpg"}}});
  Start(kContacts);
  EXPECT_EQ(form_.VanKep->text(), QStringLiteral("(Nincs kép csatolva)"));
  TypeText(form_.Kereso, QStringLiteral("Kovács B"));
  EXPECT_EQ(form_.VanKep->text(), QStringLiteral("(Van kép csatolva)"));
  form_.DBN1_Elso->click();
  EXPECT_EQ(form_.VanKep->text(), QStringLiteral("(Nincs kép csatolva)"));
}

}  // namespace
}  // namespace qht
