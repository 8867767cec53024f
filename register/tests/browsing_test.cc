/*
 * Drives the contact register in the main window through real clicks and key presses, and checks
 * where browsing lands: quick search in the Kereso box, the letter tabs, ordering by a column
 * title, the navigator buttons, focus movement and the photo label. Each test calls Start with its
 * rows, acts on register_ widgets, and reads the current record through Current and
 * state_.tables.T1. The helpers click the actual header and tab widgets instead of calling slots,
 * so event routing is tested too.
 */
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>

#include "app/dataset_model.h"
#include "extras/contact_photo.h"
#include "frame/tests/main_window_test.h"

namespace qht {
namespace {

// Logical column indexes in the grid. The restart test moves the Helyseg section, and ClickTitle
// still finds it by this logical index.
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

class BrowsingTest : public MainWindowTest {
 protected:
  // Scrolling first keeps the section inside the viewport, so its viewport position is on screen.
  // Position and size are looked up by logical index, so a section moved with moveSection is
  // clicked where it is now drawn. The click goes to the header's viewport because that widget
  // receives a QHeaderView's mouse events.
  void ClickTitle(int column) {
    register_.Racs->scrollTo(register_.RacsModel->index(0, column));
    QHeaderView* header = register_.Racs->horizontalHeader();
    const QPoint centre(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre);
  }
  // Clicks each tab whose text equals letter. For a letter with no tab nothing is clicked, and the
  // test sees no change.
  void ClickTab(const QString& letter) {
    for (int i = 0; i < register_.TC1->count(); ++i)
      if (register_.TC1->tabText(i) == letter) QTest::mouseClick(register_.TC1->tabButton(i), Qt::LeftButton);
  }
  // The grid's current row is the table's current record.
  void ExpectGridOnCurrent() { EXPECT_EQ(register_.Racs->currentIndex().row(), state_.tables.T1.RecNo() - 1); }
};

// Quick search is a case-insensitive prefix match taken in byte order. "kov" fits KOVÁCS Anna,
// Kovács Béla and kovászos Ede, and the first of them in order wins. TypeText adds to the box, so
// the later calls search "kovász" and then "kovászx".
TEST_F(BrowsingTest, QuickSearchFindsTheFirstInOrderWhateverTheCase) {
  Start(kContacts);
  register_.Kereso->setFocus();
  TypeText(register_.Kereso, QStringLiteral("kov"));
  EXPECT_EQ(Current("Nev"), "KOVÁCS Anna");  // not Kovács Béla, which comes later in the order
  EXPECT_EQ(register_.Nev_edit->text(), QStringLiteral("KOVÁCS Anna"));
  EXPECT_EQ(register_.Azon->text(), QStringLiteral("3"));
  ExpectGridOnCurrent();

  TypeText(register_.Kereso, QStringLiteral("ász"));
  EXPECT_EQ(Current("Nev"), "kovászos Ede");
  ExpectGridOnCurrent();

  TypeText(register_.Kereso, QStringLiteral("x"));  // nothing begins so: the contact stays
  EXPECT_EQ(Current("Nev"), "kovászos Ede");
  // Unlike a tab without a match, a quick search without one shows no message at all.
  EXPECT_TRUE(dialogs_.calls.empty());
}

// Search text made only of spaces leaves the current record where Last put it, instead of jumping
// to the first contact.
TEST_F(BrowsingTest, QuickSearchOfSpacesDoesNotMove) {
  Start(kContacts);
  state_.tables.T1.Last();
  register_.Kereso->setFocus();
  TypeText(register_.Kereso, QStringLiteral("   "));
  EXPECT_EQ(Current("Nev"), "kovászos Ede");
}

// The inner space counts. "kovács b" fails on KOVÁCS Anna, which reads "kovács a" in any case, and
// fits Kovács Béla.
TEST_F(BrowsingTest, QuickSearchKeepsSpacesInsideTheText) {
  Start(kContacts);
  register_.Kereso->setFocus();
  TypeText(register_.Kereso, QStringLiteral("kovács b"));
  EXPECT_EQ(Current("Nev"), "Kovács Béla");
}

// SetRecNo(2) is Kis Pál, second in byte order. No name begins with Q, so a message is shown, the
// record and caption stay, and focus moves to the quick search box.
TEST_F(BrowsingTest, TabWithoutAnyMatchSaysSoAndChangesNothing) {
  Start(kContacts);
  state_.tables.T1.SetRecNo(2);
  const QString caption = form_.windowTitle();
  ClickTab(QStringLiteral("Q"));
  EXPECT_EQ(Asked(QStringLiteral("PlainMessage")), QStringList({QStringLiteral("Q betűvel kezdődő nem található!")}));
  EXPECT_EQ(Current("Nev"), "Kis Pál");
  EXPECT_EQ(form_.windowTitle(), caption);
  EXPECT_TRUE(register_.Kereso->hasFocus());
}

// A and Á are separate tabs. Ábel Ákos does not begin with A, so the A tab finds nothing and only
// the Á tab reaches him, putting [Á] in the caption. Across the three clicks exactly one message
// is shown.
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

// In byte order the towns run Abony, Baja, Budapest, Békés, Szeged, because the UTF-8 lead byte of
// é sorts after every ASCII letter; grid row 1 is therefore Baja. After the click, tabs and quick
// search look in Helyseg: B finds Baja (Kis Pál) and "sz" finds Szeged (KOVÁCS Anna).
TEST_F(BrowsingTest, TitleClickOrdersByTheColumnThenTabsSearchInIt) {
  Start(kContacts);
  ClickTitle(kHelysegColumn);
  EXPECT_EQ(state_.tables.T1.IndexFieldNames(), "Helyseg");
  EXPECT_EQ(register_.RacsModel->MarkedColumn(), kHelysegColumn);
  // Only the marked ordering title is painted yellow. The Nev title in column 0 returns no
  // background value at all.
  EXPECT_EQ(register_.RacsModel->headerData(kHelysegColumn, Qt::Horizontal, Qt::BackgroundRole).value<QColor>(),
            QColor(Qt::yellow));
  EXPECT_FALSE(register_.RacsModel->headerData(0, Qt::Horizontal, Qt::BackgroundRole).isValid());
  EXPECT_EQ(form_.LablecPanel(1)->text(), QStringLiteral("Rendezettség: Helyseg"));
  EXPECT_EQ(register_.KeresoCim2->text(), QStringLiteral("(Helyseg)"));
  EXPECT_EQ(Current("Helyseg"), "Abony");  // the first in the new order
  EXPECT_TRUE(register_.Kereso->hasFocus());
  EXPECT_EQ(register_.Racs->model()->index(1, kHelysegColumn).data().toString(), QStringLiteral("Baja"));

  ClickTab(QStringLiteral("B"));
  EXPECT_EQ(Current("Nev"), "Kis Pál");
  EXPECT_EQ(form_.windowTitle(), QStringLiteral("Quibos Hívótár  [B]"));

  TypeText(register_.Kereso, QStringLiteral("sz"));
  EXPECT_EQ(Current("Nev"), "KOVÁCS Anna");
  ExpectGridOnCurrent();
}

// SetRecNo(3) is Kovács Béla. Clicking the Megjegyzes title leaves the Nev order, the mark on
// column 0 and the current contact as they were.
TEST_F(BrowsingTest, RemarkTitleOrdersNothing) {
  Start(kContacts);
  state_.tables.T1.SetRecNo(3);
  ClickTitle(kMegjegyzesColumn);
  EXPECT_EQ(state_.tables.T1.IndexFieldNames(), "Nev");
  EXPECT_EQ(register_.RacsModel->MarkedColumn(), 0);
  EXPECT_EQ(form_.LablecPanel(1)->text(), QStringLiteral("Rendezettség: Nev"));
  EXPECT_EQ(Current("Nev"), "Kovács Béla");
}

// moveSection takes visual positions, so the Helyseg section is drawn third. The settings written
// on close hold 2, that position, not the logical index 10.
TEST_F(BrowsingTest, OrderingColumnSurvivesARestartAlsoWhenMoved) {
  Start(kContacts);
  register_.Racs->horizontalHeader()->moveSection(kHelysegColumn, 2);
  ClickTitle(kHelysegColumn);
  form_.close();
  QFile settings(QString::fromStdString(state_.SettingsFilePath()));
  ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
  EXPECT_TRUE(settings.readAll().contains("IndexP=2"));

  // A second ProgramState and TMainForm on the same folder stand for the restart. After
  // FirstActivation the table is ordered by Helyseg again.
  ProgramState state_again(shell_, dialogs_, folder_.Path());
  TMainForm again(state_again);
  again.FirstActivation();
  EXPECT_EQ(state_again.tables.T1.IndexFieldNames(), "Helyseg");
  EXPECT_EQ(again.Register().KeresoCim2->text(), QStringLiteral("(Helyseg)"));
}

// Starting from KOVÁCS Anna, the steps go to the last, one back, the first and one on. The
// button's tooltip names the step that failed.
TEST_F(BrowsingTest, NavigatorMovesThroughTheOrder) {
  Start(kContacts);
  const std::pair<QToolButton*, const char*> steps[] = {{register_.DBN1_Utolso, "kovászos Ede"},
                                                        {register_.DBN1_Elozo, "Nagy Péter"},
                                                        {register_.DBN1_Elso, "KOVÁCS Anna"},
                                                        {register_.DBN1_Kovetkezo, "Kis Pál"}};
  for (const auto& [button, name] : steps) {
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(Current("Nev"), name) << button->toolTip().toStdString();
    ExpectGridOnCurrent();
  }
}

// Down in the grid moves to the next record in order, Kis Pál. Focus stays in the grid and the
// name box follows.
TEST_F(BrowsingTest, GridKeysMoveTheCurrentContact) {
  Start(kContacts);
  register_.Racs->setFocus();
  Press(Qt::Key_Down);
  EXPECT_TRUE(register_.Racs->hasFocus());
  EXPECT_EQ(Current("Nev"), "Kis Pál");
  EXPECT_EQ(register_.Nev_edit->text(), QStringLiteral("Kis Pál"));
}

// Down and Return both move focus from the name box to the same next field, and Up goes back. In
// the grid, Return does not move focus out.
TEST_F(BrowsingTest, EnterAndArrowsMoveBetweenFields) {
  Start(kContacts);
  register_.Nev_edit->setFocus();
  Press(Qt::Key_Down);
  QWidget* after_nev = QApplication::focusWidget();
  EXPECT_NE(after_nev, register_.Nev_edit);
  Press(Qt::Key_Up);
  EXPECT_TRUE(register_.Nev_edit->hasFocus());
  Press(Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), after_nev);

  register_.Racs->setFocus();
  Press(Qt::Key_Return);
  EXPECT_TRUE(register_.Racs->hasFocus());
}

// The register orders its own chain: top to bottom, the card's left half
// before its right, and round again from the last button.
TEST_F(BrowsingTest, TabFollowsTheLayoutAndLeavesTheGrid) {
  // Focus is recorded before each Tab until it comes back to TC1. The cap of 50 ends the loop if
  // the chain never closes, and the comparison then fails. Racs appears once, so Tab leaves the
  // grid instead of walking its cells.
  Start({{{"Nev", "Kiss Anna"}, {"Email", "anna@pelda.hu"}, {"Azon", "1"}}});
  register_.TC1->setFocus();
  QStringList visited;
  do {
    visited << QApplication::focusWidget()->objectName();
    Press(Qt::Key_Tab);
  } while (!register_.TC1->hasFocus() && visited.size() < 50);
  EXPECT_EQ(visited, QStringList({"TC1",          "Kereso",         "GooglGomb",    "Racs",
                                  "Nev_edit",     "Titulus_edit",   "Ceg_edit",     "Telefon_edit",
                                  "Fax_edit",     "Mobil1_edit",    "Mobil2_edit",  "SkypeGomb",
                                  "Email_edit",   "C_Gomb",         "M_Gomb",       "T_Gomb",
                                  "GyujtoGomb",   "Web_edit",       "Orszag_edit",  "Irsz_edit",
                                  "Helyseg_edit", "Utca_edit",      "TerkepGomb",   "qt_tabwidget_tabbar",
                                  "Megjegyzes",   "UpDown1",        "KepGomb",      "DBN1_Elso",
                                  "DBN1_Elozo",   "DBN1_Kovetkezo", "DBN1_Utolso",  "FelvetelGomb",
                                  "ModositasGomb", "TorlesGomb"}));
}

// ModositasGombClick enters change mode. In Megjegyzes, Return inserts a line break instead of
// moving to the next field as it does in the line edits.
TEST_F(BrowsingTest, EnterInTheRemarkBreaksTheLine) {
  Start(kContacts);
  register_.ModositasGombClick();
  register_.Megjegyzes->setFocus();
  TypeText(register_.Megjegyzes, QStringLiteral("egy"));
  Press(Qt::Key_Return);
  TypeText(register_.Megjegyzes, QStringLiteral("kettő"));
  EXPECT_TRUE(register_.Megjegyzes->hasFocus());
  EXPECT_EQ(register_.Megjegyzes->toPlainText(), QStringLiteral("egy\nkettő"));
  Press(Qt::Key_Up);  // the remark keeps its own arrows
  EXPECT_TRUE(register_.Megjegyzes->hasFocus());
}

// The photo row links a picture to Azonosito 2, Kovács Béla. Start leaves KOVÁCS Anna (3) current,
// without a photo. The search moves to Béla and First moves back to Anna, and the label follows
// each move.
TEST_F(BrowsingTest, PhotoLabelFollowsTheCurrentContact) {
  WriteRows(SideTable(PhotoTablePath), TableRole::Photos, {{{"Azonosito", "2"}, {"Foto", "/kepek/bela.jpg"}}});
  Start(kContacts);
  EXPECT_EQ(form_.Photo().VanKep->text(), QStringLiteral("(Nincs kép csatolva)"));
  TypeText(register_.Kereso, QStringLiteral("Kovács B"));
  EXPECT_EQ(form_.Photo().VanKep->text(), QStringLiteral("(Van kép csatolva)"));
  register_.DBN1_Elso->click();
  EXPECT_EQ(form_.Photo().VanKep->text(), QStringLiteral("(Nincs kép csatolva)"));
}

}  // namespace
}  // namespace qht
