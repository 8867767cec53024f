/*
 * Checks that labels leave room above their first line for the accent on a capital letter.
 * RoomAboveAccent gives the gap between a label's contents top and the top of an "Ü" glyph, and
 * any gap of zero or more means the accent is drawn whole. The tests cover message boxes, the
 * contact field captions and MakeRoomForAccents.
 */
#include "app/accent_room.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>

#include "app/fake_dialogs.h"
#include "app/qt_dialogs.h"
#include "app/shell/fake_shell.h"
#include "frame/main_form.h"
#include "register/contact_register.h"

namespace qht {
namespace {

// Pixels between the label's top edge and the top of an "Ü" in its first line.
int RoomAboveAccent(const QLabel& label) {
  const QFontMetrics metrics(label.font());
  // The ascent puts the baseline below the contents top, and the bounding box top is negative
  // above it; e.g. top 1, ascent 12, glyph top -14 gives -1, one pixel cut off.
  return label.contentsRect().top() + metrics.ascent() + metrics.boundingRect(QStringLiteral("Ü")).top();
}

TEST(AccentRoom, EveryMessageBoxShowsTheWholeAccentOfItsFirstCapital) {
  const QString text = QStringLiteral("Üres adatbázis. Most importálhatja a meglévő névjegyeit!");
  std::vector<std::unique_ptr<QMessageBox>> boxes;
  for (char kind : {'H', 'I', 'K', 'F'}) boxes.push_back(MakeUzenetBox(QStringLiteral("Információ"), text, kind));
  boxes.push_back(MakeConfirmDeleteBox(text));
  for (const auto& box : boxes) {
    // QMessageBox puts its text in a label with this object name.
    const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(label, nullptr);
    EXPECT_GE(RoomAboveAccent(*label), 0);
    // Selectable text would be clipped to the text area, room or not.
    EXPECT_EQ(label->textInteractionFlags(), Qt::NoTextInteraction);
  }
}

TEST(AccentRoom, TheCaptionsOfTheContactFieldsShowTheirAccents) {
  FakeShell shell;
  FakeDialogs dialogs;
  ProgramState state(shell, dialogs, "/nowhere/");
  TMainForm form(state);
  int captions = 0;
  for (const QLabel* label : form.findChildren<QLabel*>())
    if (label->buddy() != nullptr && label->buddy() != form.Register().Kereso) {
      ++captions;
      EXPECT_GE(RoomAboveAccent(*label), 0) << label->text().toStdString();
    }
  EXPECT_EQ(captions, 13);
}

TEST(AccentRoom, ALabelGetsRoomOnTopOfItsOwnMargin) {
  QLabel label(QStringLiteral("Út/Utca/Tér, házsz.:"));
  label.setContentsMargins(3, 1, 0, 0);
  MakeRoomForAccents(&label);
  // Only the top margin grows, by AccentOverflow of the font, so an overflow of 2 turns (3, 1, 0,
  // 0) into (3, 3, 0, 0).
  EXPECT_EQ(label.contentsMargins(), QMargins(3, 1 + AccentOverflow(label.font()), 0, 0));
  EXPECT_GE(RoomAboveAccent(label), 0);
}

}  // namespace
}  // namespace qht
