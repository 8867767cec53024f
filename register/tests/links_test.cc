/*
 * Drives the main window's register form through the test fixture's stubbed shell and dialogs to
 * check the behaviour tied to contact fields. That covers completing a typed mobile number,
 * filling the town from a Budapest postal code, and the links opened from the map, e-mail, web,
 * remark, web-search and Skype controls. Each test seeds the table with `Start`, moves with
 * `GoTo`, and reads what the shell was asked to open from `shell_.opened` and what was shown from
 * `dialogs_.calls`. Most link actions are checked both while browsing and while editing, since
 * they act in only one of the two.
 */
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QToolButton>

#include "register/field_assist.h"
#include "frame/tests/main_window_test.h"

namespace qht {
namespace {

// Builds a QString from the site constants, taking exactly `size()` Latin-1 bytes, so the view
// needs no terminating zero.
QString Site(std::string_view site) { return QString::fromLatin1(site.data(), static_cast<int>(site.size())); }

class LinksTest : public MainWindowTest {
 protected:
  // Fails the test at once if no row has this `Azon`, so later checks never run against whatever
  // row happened to be current.
  void GoTo(int azon) { ASSERT_TRUE(state_.tables.T1.Locate("Azon", std::to_string(azon), 0)); }
  // Returns an empty string when nothing was opened, so a comparison fails instead of reading past
  // an empty vector.
  QString LastOpened() const { return shell_.opened.empty() ? QString() : shell_.opened.back().item; }
  // Leaves the focused box with the Tab key, as the user moves on.
  void Leave() { Press(Qt::Key_Tab); }
};

TEST_F(LinksTest, LeavingTheFirstMobileCompletesTheNationalForm) {
  Start({{{"Nev", "Kiss Anna"}, {"Mobil1", "30"}, {"Azon", "1"}}});
  register_.Mobil1_edit->setFocus();
  Leave();
  // The record is only browsed here, so leaving the box leaves the short number as typed.
  EXPECT_EQ(register_.Mobil1_edit->text(), QStringLiteral("30"));  // nothing while browsing

  // Editing mode, where completion applies.
  register_.ModositasGomb->click();
  // The first two digits are the area code, then groups of three and four: "301234567" gives
  // "+36/30-123-4567". Missing groups stay empty between the dashes ("30" gives "+36/30--"), and a
  // number already in the full form is left alone.
  const std::pair<const char*, const char*> cases[] = {
      {"301234567", "+36/30-123-4567"}, {"30", "+36/30--"}, {"", "+36/--"}, {"+36/30-123-4567", "+36/30-123-4567"}};
  for (const auto& [typed, completed] : cases) {
    FocusAndTypeOver(register_.Mobil1_edit, QString::fromLatin1(typed));
    Leave();
    EXPECT_EQ(register_.Mobil1_edit->text(), QString::fromLatin1(completed)) << typed;
  }
  FocusAndTypeOver(register_.Mobil1_edit, QStringLiteral("209876543"));
  Leave();
  register_.RendbenGomb->click();
  // The completed form, not the typed digits, is what is saved.
  EXPECT_EQ(ContactsOnDisk("Mobil1"), (std::vector<std::string>{"+36/20-987-6543"}));
}

// F12 leaves no box, but the typed number is completed all the same.
TEST_F(LinksTest, OkByKeyCompletesTheBoxBeingTypedIn) {
  Start({{{"Nev", "Kiss Anna"}, {"Azon", "1"}}});
  Press(Qt::Key_F2);
  FocusAndTypeOver(register_.Mobil1_edit, QStringLiteral("301234567"));
  Press(Qt::Key_F12);
  EXPECT_EQ(ContactsOnDisk("Mobil1"), (std::vector<std::string>{"+36/30-123-4567"}));
}

TEST_F(LinksTest, BudapestPostalCodeFillsTheTownOfANewContactOnly) {
  // Contact 1 has a town and contact 2 has none, and both start from a non-Budapest postal code.
  Start({{{"Nev", "Győri Ottó"}, {"Irsz", "9021"}, {"Helyseg", "Győr"}, {"Azon", "1"}},
         {{"Nev", "Vándor Vilma"}, {"Irsz", "9021"}, {"Azon", "2"}}});
  struct Case {
    const char* what;
    int azon;            // 0: a new contact
    QString typed_town;  // empty: the town the contact has
    const char* town_after;
  };
  // Only a new contact loses a town typed by hand, while an edited contact keeps the town it
  // already has.
  const Case cases[] = {
      {"new contact", 0, QStringLiteral("Győr"), "Budapest"},
      {"edited with a town", 1, {}, "Győr"},
      {"edited without a town", 2, {}, "Budapest"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.azon == 0) {
      register_.FelvetelGomb->click();
    } else {
      GoTo(c.azon);
      register_.ModositasGomb->click();
    }
    // The town is typed first, so the later postal-code exit must overwrite it.
    if (!c.typed_town.isEmpty()) FocusAndTypeOver(register_.Helyseg_edit, c.typed_town);
    FocusAndTypeOver(register_.Irsz_edit, QStringLiteral("1052"));
    Leave();
    EXPECT_EQ(register_.Helyseg_edit->text(), QString::fromUtf8(c.town_after));
    // Cancels, so each case starts again from the stored rows.
    register_.MegsemGomb->click();
  }
}

TEST_F(LinksTest, MapButtonAsksForTheBudapestStreetOrTheTown) {
  // A and B are in Budapest, one with the town named and one by postal code alone, while C's town
  // carries spaces around it.
  Start({{{"Nev", "A"}, {"Irsz", "1052"}, {"Helyseg", "Budapest"}, {"Utca", "Váci utca 12"}, {"Azon", "1"}},
         {{"Nev", "B"}, {"Irsz", "1061"}, {"Utca", "Andrássy"}, {"Azon", "2"}},
         {{"Nev", "C"}, {"Irsz", "9021"}, {"Helyseg", " Győr "}, {"Utca", "Baross út 3"}, {"Azon", "3"}}});
  // The district is the postal code's second and third digits (1052 gives 05), and only the
  // street's first word is sent ("Váci utca 12" gives "Váci"). Outside Budapest the town is sent
  // with its spaces trimmed.
  const std::pair<int, QString> cases[] = {
      {1, Site(kStreetFinderSite) + "utcakereso.php?utca=V%E1ci&ker=05&kepter=&Submit=utcakeres%E9s+%3E%3E"},
      {2, Site(kStreetFinderSite) + "utcakereso.php?utca=Andr%E1ssy&ker=06&kepter=&Submit=utcakeres%E9s+%3E%3E"},
      {3, Site(kSettlementFinderSite) + "telepuleskereso.php?telepules=Gy%F5r"},
  };
  for (const auto& [azon, address] : cases) {
    GoTo(azon);
    QTest::mouseClick(register_.TerkepGomb, Qt::LeftButton);
    EXPECT_EQ(LastOpened(), address);
    EXPECT_EQ(shell_.opened.back().mode, ShowMode::Maximized);
  }
  register_.ModositasGomb->click();
  QTest::mouseClick(register_.TerkepGomb, Qt::LeftButton);
  // The count still covers only the three browsing clicks, because the click in editing mode added
  // nothing.
  EXPECT_EQ(shell_.opened.size(), 3u);  // only while browsing
}

TEST_F(LinksTest, EmailClickWritesToTheAddressWithOnePrefix) {
  Start({{{"Nev", "A"}, {"Email", "kiss@pelda.hu"}, {"Azon", "1"}},
         {{"Nev", "B"}, {"Email", "MailTo:nagy@pelda.hu"}, {"Azon", "2"}},
         {{"Nev", "C"}, {"Azon", "3"}}});
  // A prefix is added only when none is there, and the existing "MailTo:" is matched whatever its
  // case and kept as written.
  const std::pair<int, const char*> cases[] = {{1, "mailto:kiss@pelda.hu"}, {2, "MailTo:nagy@pelda.hu"}};
  for (const auto& [azon, item] : cases) {
    GoTo(azon);
    QTest::mouseClick(register_.Email_edit, Qt::LeftButton);
    EXPECT_EQ(LastOpened(), QString::fromLatin1(item));
    EXPECT_EQ(shell_.opened.back().mode, ShowMode::Maximized);
  }
  GoTo(3);
  QTest::mouseClick(register_.Email_edit, Qt::LeftButton);
  // A contact without an address opens nothing.
  EXPECT_EQ(shell_.opened.size(), 2u);
}

TEST_F(LinksTest, EmailAndWebClicksDoNothingWhileEditing) {
  Start({{{"Nev", "A"}, {"Email", "kiss@pelda.hu"}, {"Web", "www.pelda.hu"}, {"Azon", "1"}}});
  QTest::mouseClick(register_.Web_edit, Qt::LeftButton);
  // The web address is opened as stored, with no scheme added.
  EXPECT_EQ(LastOpened(), QStringLiteral("www.pelda.hu"));
  shell_.opened.clear();
  for (QPushButton* mode : {register_.ModositasGomb, register_.FelvetelGomb}) {
    mode->click();
    // The fields are written straight into the table, so the values are there even in a new
    // record.
    state_.tables.T1.FieldByName("Email").SetAsString("kiss@pelda.hu");
    state_.tables.T1.FieldByName("Web").SetAsString("www.pelda.hu");
    QTest::mouseClick(register_.Email_edit, Qt::LeftButton);
    QTest::mouseClick(register_.Web_edit, Qt::LeftButton);
    register_.MegsemGomb->click();
  }
  EXPECT_TRUE(shell_.opened.empty());
}

TEST_F(LinksTest, RemarkDoubleClickOpensTheAddressUnderTheMouse) {
  Start({{{"Nev", "A"}, {"Megjegyzes", "Írjon: kiss.anna@pelda.hu vagy nézze: www.pelda.hu/x"}, {"Azon", "1"}}});
  const auto double_click_on = [this](const QString& word) {
    QTextCursor cursor(register_.Megjegyzes->document());
    // Places the point two characters into the word, so the double click lands inside it and not
    // on its edge.
    cursor.setPosition(register_.Megjegyzes->toPlainText().indexOf(word) + 2);
    QTest::mouseDClick(register_.Megjegyzes->viewport(), Qt::LeftButton, {}, register_.Megjegyzes->cursorRect(cursor).center());
  };
  double_click_on(QStringLiteral("kiss.anna"));
  // The selection grows over the whole address, including its dots and the @.
  EXPECT_EQ(register_.Megjegyzes->textCursor().selectedText(), QStringLiteral("kiss.anna@pelda.hu"));
  EXPECT_EQ(LastOpened(), QStringLiteral("mailto:kiss.anna@pelda.hu"));
  double_click_on(QStringLiteral("pelda.hu/x"));
  EXPECT_EQ(LastOpened(), QStringLiteral("www.pelda.hu/x"));
  // A plain word opens nothing.
  double_click_on(QStringLiteral("vagy"));
  EXPECT_EQ(shell_.opened.size(), 2u);
}

TEST_F(LinksTest, WebSearchTakesTheQuickSearchTextAsItIs) {
  Start({{{"Nev", "A"}, {"Azon", "1"}}});
  QTest::mouseClick(register_.GooglGomb, Qt::LeftButton);
  // With an empty quick-search box the query is still sent, just empty.
  EXPECT_EQ(LastOpened(), Site(kWebSearchSite) + "search?hl=hu&q=");
  register_.Kereso->setText(QStringLiteral("tűzoltó & mentő"));
  QTest::mouseClick(register_.GooglGomb, Qt::LeftButton);
  // The whole text is percent-encoded, spaces and the ampersand included, so it arrives as one
  // query value.
  EXPECT_EQ(LastOpened(), Site(kWebSearchSite) + "search?hl=hu&q=t%C5%B1zolt%C3%B3%20%26%20ment%C5%91");
  EXPECT_EQ(shell_.opened.back().mode, ShowMode::Maximized);
}

TEST_F(LinksTest, SkypeCallsTheSecondMobileAndSaysWhenItCannot) {
  // The second mobile holds a call name with spaces around it, and contact 2 has none.
  Start({{{"Nev", "A"}, {"Mobil2", " kiss.anna "}, {"Azon", "1"}}, {{"Nev", "B"}, {"Azon", "2"}}});
  QTest::mouseClick(register_.SkypeGomb, Qt::LeftButton);
  EXPECT_EQ(LastOpened(), QStringLiteral("skype:kiss.anna?call"));
  // Unlike the other links, this one is opened in the normal window state.
  EXPECT_EQ(shell_.opened.back().mode, ShowMode::Show);
  EXPECT_TRUE(dialogs_.calls.empty());

  // Makes the next open attempt report failure.
  shell_.open_results = {false};
  QTest::mouseClick(register_.SkypeGomb, Qt::LeftButton);
  ASSERT_EQ(dialogs_.calls.size(), 1u);
  EXPECT_EQ(dialogs_.calls[0].title, QStringLiteral("Hiba"));
  EXPECT_EQ(dialogs_.calls[0].text,
            QStringLiteral("Skype hívás sikertelen. Valószínűleg nincs a Skype program telepítve."));
  // The failure is reported as an error message of kind 'H'.
  EXPECT_EQ(dialogs_.calls[0].kind, 'H');

  GoTo(2);
  QTest::mouseClick(register_.SkypeGomb, Qt::LeftButton);
  // One success plus the failed attempt make two, because the contact without a second mobile
  // opens nothing.
  EXPECT_EQ(shell_.opened.size(), 2u);
}

}  // namespace
}  // namespace qht
