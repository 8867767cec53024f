/*
 * Tests the main window that MainWindowTest's fixture builds, from its fixed look to its behaviour
 * under mouse and keys. Menus are read through their visible texts by ActionTexts and ActionNamed,
 * and ShowCounter counts how often a watched window is shown. Closing is judged by the window's
 * visibility and by the settings file on disk, which closeEvent writes through SaveSettingsFile.
 * Tests that send keys or open popups first call ShowActive, because those need an active window.
 */
#include "frame/main_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "app/alphabet_tabs.h"
#include "frame/logo_form.h"
#include "frame/tests/main_window_test.h"
#include "notes/reminder_notes.h"
#include "register/contact_register.h"
#include "settings_ui/beallitas_form.h"

namespace qht {
namespace {

QStringList ActionTexts(const QList<QAction*>& actions) {
  QStringList texts;
  // Texts keep their '&' marks and separators read "-", so a comparison checks access letters and
  // separator places too.
  for (const QAction* action : actions) texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
  return texts;
}

QAction* ActionNamed(const QList<QAction*>& actions, const QString& text) {
  for (QAction* action : actions)
    if (QString(action->text()).remove(QLatin1Char('&')) == text) return action;
  return nullptr;
}

struct ShowCounter : QObject {
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Show) ++count;
    // Returning false lets the Show event go on to the watched window; the filter only counts.
    return false;
  }
  int count = 0;
};

class MainFormTest : public MainWindowTest {
 protected:
  void ShowActive() {
    form_.show();
    QApplication::setActiveWindow(&form_);
    // Fails the test when the window never becomes active, since focus-dependent steps would then
    // go astray.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form_));
  }
};

TEST_F(MainFormTest, FrameOfTheWindow) {
  EXPECT_EQ(form_.windowTitle(), QStringLiteral("Quibo's Hívótár Z.E.T."));
  // These are TMainForm's kMinimumWidth/Height and kDefaultWidth/Height.
  EXPECT_EQ(form_.minimumSize(), QSize(630, 630));
  EXPECT_EQ(form_.size(), QSize(635, 700));
}

TEST_F(MainFormTest, MenuHoldsExactlyTheCommands) {
  const QList<QAction*> bar = form_.menuBar()->actions();
  // The last two bar entries are commands themselves, with no menu below them.
  EXPECT_EQ(ActionTexts(bar), QStringList({"&File", "&Beállítások", "&Nyomtatás", "&Kilépés"}));
  QMenu* file = ActionNamed(bar, "File")->menu();
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(ActionTexts(file->actions()),
            QStringList({"&Új...", "&Megnyitás...", "&Import (QHT 1.x)", "Import (&vCard, CSV)...", "&Export",
                         "&Szinkronizálás"}));
  QMenu* export_menu = ActionNamed(file->actions(), "Export")->menu();
  ASSERT_NE(export_menu, nullptr);
  EXPECT_EQ(ActionTexts(export_menu->actions()),
            QStringList({"E&xcel file", "Excel &2007+ (.xlsx)", "&vCard 4.0 file...", "vCard &3.0 file...",
                         "&CSV file..."}));
  QMenu* printing = ActionNamed(bar, "Nyomtatás")->menu();
  ASSERT_NE(printing, nullptr);
  EXPECT_EQ(ActionTexts(printing->actions()), QStringList({"&Etikett", "&Aktuális névjegy [F11]"}));
  EXPECT_EQ(ActionNamed(bar, "Beállítások")->menu(), nullptr);
  EXPECT_EQ(ActionNamed(bar, "Kilépés")->menu(), nullptr);
}

TEST_F(MainFormTest, TheKeyboardReachesEveryMenuCommand) {
  ShowActive();
  // Alt with the access letter of "&File" opens that menu as a popup.
  QTest::keyClick(&form_, Qt::Key_F, Qt::AltModifier);
  auto* file = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->title(), QStringLiteral("&File"));
  // Escape closes the popup so that the letter checks below start with no menu open.
  QTest::keyClick(file, Qt::Key_Escape);

  // Within each menu every command has a letter of its own.
  const auto check_letters = [](const QList<QAction*>& actions) {
    QSet<QChar> letters;
    for (const QAction* action : actions) {
      if (action->isSeparator()) continue;
      const QString text = action->text();
      // The text must hold an '&', and the character after it, lowercased, must be new within its
      // own menu; letters may repeat across menus.
      const int amp = static_cast<int>(text.indexOf(QLatin1Char('&')));
      ASSERT_GE(amp, 0) << text.toStdString();
      EXPECT_FALSE(letters.contains(text[amp + 1].toLower())) << text.toStdString();
      letters.insert(text[amp + 1].toLower());
    }
  };
  check_letters(form_.menuBar()->actions());
  for (const QAction* title : form_.menuBar()->actions())
    if (title->menu() != nullptr) check_letters(title->menu()->actions());
  // The tray menu is held to the same rule.
  check_letters(form_.Commands().TrayMenu->actions());
}

TEST_F(MainFormTest, EscInAnOpenMenuClosesTheMenuOnly) {
  ShowActive();
  QMenuBar* bar = form_.menuBar();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(ActionNamed(bar->actions(), "File")).center());
  QWidget* menu = QApplication::activePopupWidget();
  ASSERT_NE(menu, nullptr);
  // Right moves on to an entry with no menu, so there may be no popup any more; Escape then goes
  // to whatever holds focus.
  QTest::keyClick(menu, Qt::Key_Right);  // on to "Beállítások", a command of the bar itself
  QWidget* focused = QApplication::activePopupWidget() != nullptr ? QApplication::activePopupWidget()
                                                                   : QApplication::focusWidget();
  QTest::keyClick(focused != nullptr ? focused : bar, Qt::Key_Escape);
  QTest::qWait(20);
  EXPECT_TRUE(form_.isVisible());
  // Escape must only leave the menu: no action stays active, and no settings file was written, so
  // closeEvent never ran.
  EXPECT_EQ(bar->activeAction(), nullptr);
  EXPECT_FALSE(QFile::exists(QString::fromStdString(state_.SettingsFilePath())));
}

TEST_F(MainFormTest, ClickingKilepesOnTheMenuBarCloses) {
  ShowActive();
  QMenuBar* bar = form_.menuBar();
  // Clicking the bar entry runs the command itself; closeEvent hides the tray icon before the
  // window closes.
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(form_.Commands().KilepesMenu).center());
  EXPECT_FALSE(form_.isVisible());
  EXPECT_FALSE(form_.Commands().TrayIcon->isVisible());
}

// Sticky notes and the collector are windows of their own; the program ends all the same.
TEST_F(MainFormTest, EndingTheProgramEndsItWhileOtherWindowsAreOpen) {
  const std::pair<const char*, std::function<void()>> ways[] = {
      {"Kilépés", [this] { form_.KilepesClick(); }},
      {"tray", [this] { form_.Commands().TrayKilepes->trigger(); }},
      {"closing the window", [this] { form_.close(); }}};
  for (const auto& [way, end] : ways) {
    SCOPED_TRACE(way);
    ShowActive();
    // A second top-level window stays open; the program still has to end, since an accepted
    // closeEvent calls QCoreApplication::quit.
    QWidget note(nullptr, Qt::Window);
    note.show();
    // The ending runs from inside the event loop that exec starts below.
    QTimer::singleShot(0, end);
    // Only a program that did not end reaches this.
    QTimer::singleShot(10000, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(form_.isVisible());
    // The file on disk shows that SaveSettingsFile ran on each way out.
    EXPECT_TRUE(QFile::exists(QString::fromStdString(state_.SettingsFilePath())));
  }
}

TEST_F(MainFormTest, ClickingBeallitasokOnTheMenuBarOpensTheSettings) {
  // The dialog is a child of the form, so it is deleted with it; the other secondary windows stay
  // null.
  auto* settings = new TBeallitasForm(state_, &form_);
  form_.SetSecondaryWindows({.beallitas = settings});
  ShowActive();
  QWidget* shown = nullptr;
  // The dialog runs modally, so the click would not return; this zero-delay timer fires inside the
  // modal loop, records the active modal widget and closes it.
  QTimer::singleShot(0, [&] {
    shown = QApplication::activeModalWidget();
    if (shown != nullptr) shown->close();
  });
  QMenuBar* bar = form_.menuBar();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(form_.Commands().BeallitasokMenu).center());
  EXPECT_EQ(shown, settings);
}

TEST_F(MainFormTest, StatusBarPanelsHoldTheirLongestTexts) {
  // Per panel: the mode text, the sort order text, a panel with no text checked, and the version
  // text.
  const int least_widths[] = {90, 140, 180, 50};
  const QStringList longest[] = {{QStringLiteral("Új adat felvétele...")},
                                 {QStringLiteral("Rendezettség: Helyseg"), QStringLiteral("Rendezettség: Megjegyzes")},
                                 {},
                                 {QStringLiteral("v1.3.2")}};
  for (int i = 0; i < 4; ++i) {
    QLabel* panel = form_.LablecPanel(i);
    EXPECT_GE(panel->minimumWidth(), least_widths[i]) << i;
    for (const QString& text : longest[i])
      EXPECT_GE(panel->minimumWidth(), panel->fontMetrics().horizontalAdvance(text) + 2 * panel->frameWidth())
          << text.toStdString();
    EXPECT_EQ(panel->parent(), form_.Lablec) << i;
  }
  EXPECT_EQ(form_.LablecPanel(3)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  EXPECT_EQ(form_.OsszRecPanel->toolTip(), QStringLiteral("Bejegyzések száma"));
  EXPECT_EQ(form_.OsszRecPanel->text(), QString());
}

TEST_F(MainFormTest, AlphabetTabsHoldTheThirtyLettersInOrder) {
  const QStringList expected = {"A", "Á", "B", "C", "D", "E", "É", "F", "G", "H", "I", "J", "K", "L", "M",
                                "N", "O", "Ö", "P", "Q", "R", "S", "T", "U", "Ü", "V", "W", "X", "Y", "Z"};
  // Thirty letters in the program's order, each accented vowel right after its base letter.
  ASSERT_EQ(register_.TC1->count(), 30);
  for (int i = 0; i < 30; ++i) {
    EXPECT_EQ(register_.TC1->tabText(i), expected[i]);
    EXPECT_EQ(register_.TC1->tabButton(i)->isChecked(), i == 0) << i;
    // With every button 41 pixels wide, thirty need at least 1230 pixels: more than the 635-pixel
    // window, less than 1400.
    EXPECT_EQ(register_.TC1->tabButton(i)->size(), QSize(41, 18));
  }
  EXPECT_EQ(register_.TC1->currentIndex(), 0);
}

TEST_F(MainFormTest, AlphabetTabsWrapWhenNarrowAndKeepOneRowWhenWide) {
  ShowActive();
  const auto rows = [this] {
    QSet<int> tops;
    // Rows are counted as distinct y positions of the tab buttons.
    for (int i = 0; i < register_.TC1->count(); ++i) tops.insert(register_.TC1->tabButton(i)->y());
    return tops.size();
  };
  EXPECT_EQ(rows(), 2);
  form_.resize(1400, 700);
  // The layout after a resize comes through events, so QTRY_COMPARE polls until the buttons settle
  // on one row.
  QTRY_COMPARE(rows(), 1);
}

TEST_F(MainFormTest, AlphabetTabsSelectOneTabByMouseOrKey) {
  ShowActive();
  std::vector<int> chosen;
  // Records each index the tabs announce; the expected list shows which changes are announced.
  QObject::connect(register_.TC1, &AlphabetTabs::currentChanged, [&](int index) { chosen.push_back(index); });
  QTest::mouseClick(register_.TC1->tabButton(2), Qt::LeftButton);
  QTest::mouseClick(register_.TC1->tabButton(2), Qt::LeftButton);  // the same tab again is no change
  EXPECT_TRUE(register_.TC1->hasFocus());
  QTest::keyClick(register_.TC1, Qt::Key_Right);
  QTest::keyClick(register_.TC1, Qt::Key_End);
  QTest::keyClick(register_.TC1, Qt::Key_Right);  // past the last tab nothing moves
  register_.TC1->setCurrentIndex(5);              // the program's own choice is not announced
  // Trace: click on tab 2 gives 2, the second click on it nothing, Right 3, End 29, Right at the
  // last tab nothing, and setCurrentIndex(5) is silent.
  EXPECT_EQ(chosen, std::vector<int>({2, 3, 29}));
  int checked = 0;
  for (int i = 0; i < register_.TC1->count(); ++i) checked += register_.TC1->tabButton(i)->isChecked() ? 1 : 0;
  EXPECT_EQ(checked, 1);
  // The silent choice still moves the check, so tab 5 is the only tab checked.
  EXPECT_TRUE(register_.TC1->tabButton(5)->isChecked());
}

TEST_F(MainFormTest, AltGFocusesTheQuickSearch) {
  ShowActive();
  // The '&' makes G the label's access letter, and Qt sends Alt+G to the label's buddy.
  EXPECT_EQ(register_.KeresoCim->text(), QStringLiteral("&Gyorskereső:"));
  register_.Racs->setFocus();
  QTest::keyClick(&form_, Qt::Key_G, Qt::AltModifier);
  EXPECT_TRUE(register_.Kereso->hasFocus());
}

TEST_F(MainFormTest, ControlsCarryTheirNamesAndHints) {
  const std::pair<const char*, const char*> hints[] = {
      {"Kereso", "Írja be a keresett adat néhány betűjét!"},
      {"UpDown1", "Megjegyzés betűméretének növelése/csökkentése"},
      {"FelvetelGomb", "Új adat felvétele [F8]"},
      {"ModositasGomb", "Adat módosítása [F2]"},
      {"TorlesGomb", "Adat törlése [Del]"},
      {"RendbenGomb", "Rögzítés [F12]"},
      {"MegsemGomb", "Visszavonás [ESC]"},
      {"DBN1_Elso", "Első"},
      {"DBN1_Elozo", "Előző"},
      {"DBN1_Kovetkezo", "Következő"},
      {"DBN1_Utolso", "Utolsó"},
      {"TerkepGomb", "Utca (Bp.) vagy település megjelenítése WEB-es térképen"},
      {"C_Gomb", "E-mail cím (Címzett) gyűjtőbe!"},
      {"Email_edit", "E-mail írásához kattintson a címre!"},
      {"Web_edit", "A WEB-lap megnyitásához kattintson a link-re!"},
  };
  for (const auto& [name, hint] : hints) {
    // Widgets are found by object name, so each control must carry exactly the name listed.
    auto* widget = form_.findChild<QWidget*>(QString::fromLatin1(name));
    ASSERT_NE(widget, nullptr) << name;
    EXPECT_EQ(widget->toolTip(), QString::fromUtf8(hint)) << name;
  }
  // For this button only a part of the hint is checked.
  EXPECT_TRUE(register_.GooglGomb->toolTip().contains(QStringLiteral("web")));
  const std::pair<QPushButton*, const char*> captions[] = {
      {register_.FelvetelGomb, "Felvétel"}, {register_.ModositasGomb, "Módosítás"}, {register_.TorlesGomb, "Törlés"},
      {register_.RendbenGomb, "Rendben"},   {register_.MegsemGomb, "Mégsem"}};
  for (const auto& [button, caption] : captions) EXPECT_EQ(button->text(), QString::fromUtf8(caption));
}

TEST_F(MainFormTest, ContactFieldsHaveTheirCaptionsAndAreReadOnlyWhileBrowsing) {
  const std::pair<const char*, const char*> fields[] = {
      {"Nev_edit", "Név"},
      {"Titulus_edit", "Titulus"},
      {"Ceg_edit", "Cég / Munkahely"},
      {"Telefon_edit", "Telefon (vezetékes)"},
      {"Mobil1_edit", "Telefon (mobil 1)"},
      {"Mobil2_edit", "Tel. (mobil 2) / Skype"},
      {"Fax_edit", "Fax"},
      {"Email_edit", "E-mail"},
      {"Orszag_edit", "Ország"},
      {"Irsz_edit", "Irsz"},
      {"Helyseg_edit", "Helység:"},
      {"Utca_edit", "Út/Utca/Tér, házsz.:"},
      {"Web_edit", "WEB link"},
  };
  QMap<QWidget*, QString> captions;
  for (QLabel* label : form_.findChildren<QLabel*>())
    if (label->buddy() != nullptr) captions[label->buddy()] = label->text();
  for (const auto& [name, caption] : fields) {
    auto* edit = form_.findChild<QLineEdit*>(QString::fromLatin1(name));
    ASSERT_NE(edit, nullptr) << name;
    EXPECT_EQ(captions.value(edit), QString::fromUtf8(caption)) << name;
    // The fixture starts out browsing, where the fields must be read-only.
    EXPECT_TRUE(edit->isReadOnly()) << name;
  }
  EXPECT_EQ(register_.Email_edit->palette().color(QPalette::Text), QColor(Qt::blue));
  EXPECT_EQ(register_.Web_edit->palette().color(QPalette::Text), QColor(Qt::blue));
  EXPECT_TRUE(register_.Azon->isReadOnly());
  EXPECT_EQ(register_.Azon->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}

TEST_F(MainFormTest, CollectButtonsFollowTheEmailField) {
  // The buttons are usable only while the e-mail box holds an address; setting the text directly,
  // with no change of mode, is enough to switch them.
  for (QToolButton* button : {register_.C_Gomb, register_.M_Gomb, register_.T_Gomb}) EXPECT_FALSE(button->isEnabled());
  register_.Email_edit->setText(QStringLiteral("kiss.anna@pelda.hu"));
  for (QToolButton* button : {register_.C_Gomb, register_.M_Gomb, register_.T_Gomb}) EXPECT_TRUE(button->isEnabled());
  register_.Email_edit->clear();
  for (QToolButton* button : {register_.C_Gomb, register_.M_Gomb, register_.T_Gomb}) EXPECT_FALSE(button->isEnabled());
}

TEST_F(MainFormTest, GridAndPages) {
  EXPECT_EQ(register_.Racs->editTriggers(), QAbstractItemView::NoEditTriggers);
  EXPECT_EQ(register_.Racs->selectionBehavior(), QAbstractItemView::SelectRows);
  // The grid rows are 17 pixels high.
  EXPECT_EQ(register_.Racs->verticalHeader()->defaultSectionSize(), 17);
  EXPECT_TRUE(register_.Racs->alternatingRowColors());

  ASSERT_EQ(form_.PageControl1->count(), 3);
  EXPECT_EQ(form_.PageControl1->tabText(0), QStringLiteral("Megjegyzés"));
  EXPECT_EQ(form_.PageControl1->tabText(1), QStringLiteral("Csatolmányok"));
  EXPECT_EQ(form_.PageControl1->tabText(2), QStringLiteral("Emlékeztetők"));
  // The second and third pages must be the frame's TS_f and TS_e widgets.
  EXPECT_EQ(form_.PageControl1->widget(1), form_.TS_f);
  EXPECT_EQ(form_.PageControl1->widget(2), form_.TS_e);
  EXPECT_FALSE(register_.Megjegyzes->tabChangesFocus());
  EXPECT_TRUE(form_.Notes().NevNapPanel->isHidden());
}

TEST_F(MainFormTest, RemarkSizeStepsFromEightToTwenty) {
  EXPECT_EQ(register_.UpDown1->minimum(), 8);
  EXPECT_EQ(register_.UpDown1->maximum(), 20);
  EXPECT_EQ(register_.UpDown1->singleStep(), 2);
  register_.UpDown1->setValue(14);
  EXPECT_EQ(register_.Megjegyzes->font().pointSize(), 14);
}

TEST_F(MainFormTest, FirstActivationShowsTheSplashAndEntersBrowsingOnce) {
  // The splash is a child of the form, built with 1 as its third argument.
  TLogoForm logo(shell_, &form_, 1);
  ShowCounter splash_shows;
  logo.installEventFilter(&splash_shows);
  form_.SetSecondaryWindows({.logo = &logo});
  form_.show();
  QApplication::setActiveWindow(&form_);
  // Polls the event loop until FirstActivation has marked itself done.
  QTRY_VERIFY(form_.FirstActivationDone());
  // Later activations leave the start-up alone.
  QApplication::setActiveWindow(nullptr);
  QApplication::setActiveWindow(&form_);
  QCoreApplication::processEvents();
  EXPECT_EQ(splash_shows.count, 1);
  EXPECT_EQ(form_.LablecPanel(3)->text(), QStringLiteral("v1.3.2"));
  EXPECT_EQ(form_.LablecPanel(0)->text(), QStringLiteral("Böngészés..."));
  // Rendben and Mégsem are commands of the editing modes and Felvétel of browsing, so after the
  // start-up the command table leaves them like this.
  EXPECT_FALSE(register_.RendbenGomb->isEnabled());
  EXPECT_FALSE(register_.MegsemGomb->isEnabled());
  EXPECT_TRUE(register_.FelvetelGomb->isEnabled());
}

TEST_F(MainFormTest, MinimisingHidesToTheTrayAndAClickBringsItBack) {
  form_.SetTrayAvailable(true);
  ShowActive();
  // While the window shows, a click on the icon does nothing and leaves TrayAnswersClicks false.
  form_.TrayIconActivated(QSystemTrayIcon::Trigger);  // the icon ignores clicks while the window shows
  EXPECT_FALSE(form_.TrayAnswersClicks());
  form_.showMinimized();
  // Hiding to the tray follows the minimise through events, hence the polling.
  QTRY_VERIFY(form_.isHidden());
  EXPECT_TRUE(form_.TrayAnswersClicks());
  form_.TrayIconActivated(QSystemTrayIcon::Trigger);
  EXPECT_TRUE(form_.isVisible());
  EXPECT_FALSE(form_.isMinimized());
  EXPECT_FALSE(form_.TrayAnswersClicks());
}

TEST_F(MainFormTest, TrayMenuShowsTheWindowAndQuits) {
  form_.SetTrayAvailable(true);
  ShowActive();
  EXPECT_EQ(ActionTexts(form_.Commands().TrayMenu->actions()), QStringList({"&Hívótár", "-", "&Kilépés a programból"}));
  EXPECT_EQ(form_.Commands().TrayIcon->toolTip(), QStringLiteral("QHT Z.E.T."));
  form_.showMinimized();
  QTRY_VERIFY(form_.isHidden());
  form_.Commands().TrayHivotar->trigger();
  EXPECT_TRUE(form_.isVisible());
  // The tray's quit command closes the window, and closeEvent hides the icon.
  form_.Commands().TrayKilepes->trigger();
  EXPECT_FALSE(form_.isVisible());
  EXPECT_FALSE(form_.Commands().TrayIcon->isVisible());
}

TEST_F(MainFormTest, WithoutATrayMinimisingKeepsTheWindow) {
  form_.SetTrayAvailable(false);
  ShowActive();
  form_.showMinimized();
  // Lets any minimise handling run first, so that a hidden window would show up in the check.
  QCoreApplication::processEvents();
  EXPECT_FALSE(form_.isHidden());
  EXPECT_FALSE(form_.TrayAnswersClicks());
}

TEST_F(MainFormTest, EscWhileBrowsingCloses) {
  ShowActive();
  register_.Kereso->setFocus();
  // Esc while browsing is the key command that runs KilepesClick, even with the focus in the
  // search box.
  QTest::keyClick(register_.Kereso, Qt::Key_Escape);
  EXPECT_FALSE(form_.isVisible());
}

}  // namespace
}  // namespace qht
