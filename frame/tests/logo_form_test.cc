/*
 * Tests the splash window TLogoForm against a FakeShell whose opened list records each item the
 * window asks it to open. The tests check the window's fixed look and its six-second close timer.
 * They check that the timer or a right click closes it without opening anything, and that a left
 * click opens the home page while it stays.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "app/shell/fake_shell.h"
#include "frame/logo_form.h"

namespace qht {
namespace {

TEST(LogoForm, LooksLikeTheSplash) {
  FakeShell shell;
  TLogoForm logo(shell);
  EXPECT_EQ(logo.size(), QSize(220, 285));
  EXPECT_EQ(logo.toolTip(), QStringLiteral("QuiboSoft - Hívótár"));
  EXPECT_EQ(logo.cursor().shape(), Qt::PointingHandCursor);
  EXPECT_TRUE(logo.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(logo.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(logo.CloseTimer().interval(), 6000);
}

TEST(LogoForm, ClosesWhenItsTimerFires) {
  FakeShell shell;
  TLogoForm logo(shell, nullptr, 1);
  logo.ShowModal();  // returns only once the timer has closed it
  EXPECT_FALSE(logo.isVisible());
  // The timer's closing counts as acceptance, the result ShowModal leaves behind.
  EXPECT_EQ(logo.result(), QDialog::Accepted);
  EXPECT_TRUE(shell.opened.empty());
}

TEST(LogoForm, RightClickCloses) {
  FakeShell shell;
  TLogoForm logo(shell);
  logo.show();
  // The timer must run once the window shows, so the right click is shown to stop it as well as to
  // hide the window.
  ASSERT_TRUE(logo.CloseTimer().isActive());
  QTest::mouseClick(&logo, Qt::RightButton);
  EXPECT_FALSE(logo.isVisible());
  EXPECT_FALSE(logo.CloseTimer().isActive());
  EXPECT_TRUE(shell.opened.empty());
}

TEST(LogoForm, LeftClickOpensTheHomePageAndStays) {
  FakeShell shell;
  TLogoForm logo(shell);
  logo.show();
  QTest::mouseClick(&logo, Qt::LeftButton);
  EXPECT_TRUE(logo.isVisible());
  ASSERT_EQ(shell.opened.size(), 1u);
  EXPECT_EQ(shell.opened[0].item, QString::fromLatin1(kHomePageAddress));
}

}  // namespace
}  // namespace qht
