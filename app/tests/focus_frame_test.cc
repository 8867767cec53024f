/*
 * Checks FocusFrameFollower on a window holding a line edit, a table and a plain text edit. When
 * the table or the text box takes focus, exactly one visible QFocusFrame surrounds it and Framed()
 * names it. When focus returns to the line edit, no frame child remains and Framed() is null.
 */
#include "app/focus_frame.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

namespace qht {
namespace {

TEST(FocusFrameFollower, FramesTheGridOrTextBoxThatHasTheFocusAndNothingElse) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* line = new QLineEdit;
  auto* grid = new QTableWidget(3, 2);
  auto* text = new QPlainTextEdit;
  for (QWidget* control : {static_cast<QWidget*>(line), static_cast<QWidget*>(grid), static_cast<QWidget*>(text)})
    layout->addWidget(control);
  const FocusFrameFollower follower(*qApp);
  window.show();
  QApplication::setActiveWindow(&window);
  // The window must be active before setFocus calls have any effect.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  const auto frames = [&] { return window.findChildren<QFocusFrame*>(); };

  line->setFocus();
  // QTRY_COMPARE waits, because focus changes arrive through events rather than at once.
  QTRY_COMPARE(QApplication::focusWidget(), line);
  EXPECT_EQ(follower.Framed(), nullptr);
  // The frame must be gone from the window's children altogether, not merely hidden.
  EXPECT_TRUE(frames().isEmpty());

  for (QWidget* area : {static_cast<QWidget*>(grid), static_cast<QWidget*>(text)}) {
    area->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), area);
    EXPECT_EQ(follower.Framed(), area);
    ASSERT_EQ(frames().size(), 1);
    EXPECT_TRUE(frames().front()->isVisible());
    // Around the control, not over it.
    EXPECT_TRUE(frames().front()->geometry().contains(area->geometry()));
  }
  line->setFocus();
  QTRY_COMPARE(QApplication::focusWidget(), line);
  EXPECT_EQ(follower.Framed(), nullptr);
  EXPECT_TRUE(frames().isEmpty());
}

}  // namespace
}  // namespace qht
