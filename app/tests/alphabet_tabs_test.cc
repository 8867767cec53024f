/*
 * Checks how the alphabet tab strip paints its tabs by grabbing each tab button into an image and
 * reading single pixels. It checks a dotted navy left frame on the chosen tab while the strip has
 * focus. It checks the fills and frames of chosen, hovered and plain tabs, and the lighter colours
 * shown when disabled. The window is shown and activated first, since focus and hover need an
 * active window.
 */
#include "app/alphabet_tabs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

namespace qht {
namespace {

QImage Drawn(const AlphabetTabs& tabs, int index) { return tabs.tabButton(index)->grab().toImage(); }

// The inside of a tab, away from its letter, and a point of its left frame.
QColor Inside(const QImage& tab) { return tab.pixelColor(4, tab.height() / 2); }
// Column 0 is the tab's left frame.
QColor Frame(const QImage& tab, int y) { return tab.pixelColor(0, y); }

// Whether the left frame of a tab is dotted navy: navy points with gaps between them.
bool DottedNavyFrame(const QImage& tab) {
  int navy = 0, other = 0;
  // Rows from 4 to the second to last are sampled; a dotted frame needs both navy points and
  // points of another colour.
  for (int y = 4; y < tab.height() - 1; ++y) ++(Frame(tab, y) == QColor(0x00, 0x00, 0x80) ? navy : other);
  return navy > 0 && other > 0;
}

TEST(AlphabetTabs, TheChosenTabIsDrawnApartAndFramedInDotsWhileTheStripHasTheKeyboard) {
  AlphabetTabs tabs({QStringLiteral("A"), QStringLiteral("B")});
  tabs.show();
  QApplication::setActiveWindow(&tabs);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&tabs));
  tabs.setFocus();
  QTRY_VERIFY(tabs.hasFocus());
  EXPECT_TRUE(DottedNavyFrame(Drawn(tabs, 0)));
  EXPECT_FALSE(DottedNavyFrame(Drawn(tabs, 1)));
  QTest::keyClick(&tabs, Qt::Key_Right);
  EXPECT_FALSE(DottedNavyFrame(Drawn(tabs, 0)));
  EXPECT_TRUE(DottedNavyFrame(Drawn(tabs, 1))) << "the dotted frame moves with the choice";

  // Focus is dropped so that the following checks see how tabs are drawn without it.
  tabs.clearFocus();
  const QPalette& palette = tabs.tabButton(0)->palette();
  const int middle = Drawn(tabs, 0).height() / 2;
  QTest::mouseMove(tabs.tabButton(0));
  // Waits until the hover has been registered before grabbing.
  QTRY_VERIFY(tabs.tabButton(0)->underMouse());
  EXPECT_EQ(Inside(Drawn(tabs, 0)), QColor(0xe6, 0xec, 0xf8)) << "under the mouse";
  QTest::mouseMove(tabs.tabButton(1));
  QTRY_VERIFY(tabs.tabButton(1)->underMouse());
  EXPECT_EQ(Inside(Drawn(tabs, 1)), palette.color(QPalette::Base)) << "chosen, under the mouse as well";
  EXPECT_EQ(Frame(Drawn(tabs, 1), middle), QColor(0x5a, 0x5a, 0x8a));
  EXPECT_EQ(Inside(Drawn(tabs, 0)), palette.color(QPalette::Button));
  EXPECT_EQ(Frame(Drawn(tabs, 0), middle), QColor(0x9a, 0x9a, 0x9a));

  // Disabled, the chosen and plain tabs still keep different fills.
  tabs.setEnabled(false);
  EXPECT_EQ(Inside(Drawn(tabs, 0)), QColor(0xec, 0xec, 0xec));
  EXPECT_EQ(Inside(Drawn(tabs, 1)), QColor(0xf6, 0xf6, 0xf6));
  EXPECT_EQ(Frame(Drawn(tabs, 1), middle), QColor(0xc8, 0xc8, 0xc8));
}

}  // namespace
}  // namespace qht
