/*
 * Checks that MakeIconButton reads its standard picture only once the button is first drawn. While
 * its page is not the current tab, the style is never asked, yet the button already reports a
 * non-null icon and a positive width. Showing and drawing the page asks exactly once, and the
 * picture matches the style's own. CountingStyle counts the requests.
 */
#include "app/icon_button.h"

#include <gtest/gtest.h>

#include <QProxyStyle>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace qht {
namespace {

// Counts how often a picture of its own is asked of the style.
class CountingStyle : public QProxyStyle {
 public:
  QIcon standardIcon(StandardPixmap picture, const QStyleOption* option, const QWidget* widget) const override {
    ++asked;
    return QProxyStyle::standardIcon(picture, option, widget);
  }
  // Mutable because standardIcon is a const override.
  mutable int asked = 0;
};

QImage Picture(const QIcon& icon) { return icon.pixmap(QSize(16, 16)).toImage(); }

TEST(IconButton, AStylePictureIsReadWhenFirstDrawnAndIsTheStylesOwn) {
  CountingStyle style;
  QTabWidget window;
  auto* shown = new QWidget;
  auto* hidden = new QWidget;
  // Only the hidden page uses the counting style, so only this button's requests are counted.
  hidden->setStyle(&style);
  window.addTab(shown, QStringLiteral("shown"));
  window.addTab(hidden, QStringLiteral("hidden"));
  QToolButton* button = MakeIconButton(hidden, "Gomb", QStringLiteral("Gomb"), QStyle::SP_TrashIcon);
  (new QVBoxLayout(hidden))->addWidget(button);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_FALSE(button->icon().isNull());
  EXPECT_GT(button->sizeHint().width(), 0);
  EXPECT_EQ(style.asked, 0) << "a button on a page not shown read its picture";

  window.setCurrentWidget(hidden);
  QTRY_VERIFY(button->isVisible());
  button->grab();
  EXPECT_EQ(style.asked, 1);
  // Calls the base class directly, so this comparison does not add to the count.
  EXPECT_EQ(Picture(button->icon()), Picture(style.QProxyStyle::standardIcon(QStyle::SP_TrashIcon, nullptr, nullptr)));
  button->grab();
  EXPECT_EQ(style.asked, 1) << "read once";
}

}  // namespace
}  // namespace qht
