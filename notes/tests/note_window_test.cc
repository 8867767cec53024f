// The note window: its look from its row, its menu, its header buttons, and
// how the mouse moves and sizes it.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>

#include "notes/date_editor.h"
#include "notes/tests/reminders_window.h"

namespace qht {
namespace {

// Azon 1 has a company and Azon 2 has none; tests bind reminders to these numbers through
// Reminder's second argument, which becomes NAZON.
const std::vector<Row> kContacts = {{{"Nev", "Kiss Anna"}, {"Ceg", "Alfa Kft."}, {"Azon", "1"}},
                                    {{"Nev", "Nagy Péter"}, {"Azon", "2"}}};

class NoteWindowTest : public RemindersWindowTest {
 protected:
  // Opens the note of reminder `azon`, as "Megj." does.
  TNotesz* Open(int azon) {
    SelectReminder(azon);
    notes_.CetliMegjClick();
    // Builds the name in decimal, so it matches ReminderName only for ids up to 9999.
    return Note(("CETLI_" + std::to_string(azon)).c_str());
  }
  // Chooses `item` from the note's menu, which makes the note's row current first.
  void Choose(TNotesz* note, QAction* item) {
    note->FormClick();
    item->trigger();
  }
  // Reads just `field` from the reminder file and takes row `row`; at() throws when the file has
  // fewer rows, which fails the test.
  std::string OnDisk(int row, const std::string& field) { return RemindersOnDisk({field}).at(row).at(field); }
  void Mouse(QEvent::Type type, QWidget* widget, QPoint at, Qt::MouseButtons buttons) {
    // A move event names no causing button, while a press or release names the left one; `buttons`
    // is the state held during the event.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    // The global point is mapped from the widget, so handlers that work in screen coordinates see
    // the same spot.
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
  }
  // Sends only one move, so the whole offset arrives in a single step; the release reports no
  // buttons held.
  void Drag(QWidget* widget, QPoint from, QPoint by) {
    Mouse(QEvent::MouseButtonPress, widget, from, Qt::LeftButton);
    Mouse(QEvent::MouseMove, widget, from + by, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, widget, from + by, Qt::NoButton);
  }
};

TEST_F(NoteWindowTest, ANoteLooksAsItsRowSays) {
  StartWith(kContacts, {Reminder(1, 2, kTomorrow,
                                 {{"SZIN", "clAqua"},
                                  {"FONT", "DejaVu Sans,12,BI,0,clRed,238"},
                                  {"SZOVEG", "első\r\nmásodik"},
                                  {"ATLATSZO", "150"}})});
  TNotesz* note = Open(1);
  ASSERT_NE(note, nullptr);
  EXPECT_TRUE(note->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(note->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_FALSE(note->testAttribute(Qt::WA_QuitOnClose));
  EXPECT_EQ(note->CetliT->palette().color(QPalette::Base), QColor(0, 255, 255));
  EXPECT_EQ(note->CetliT->palette().color(QPalette::Text), QColor(255, 0, 0));
  EXPECT_EQ(note->CetliT->font().family(), QStringLiteral("DejaVu Sans"));
  EXPECT_EQ(note->CetliT->font().pointSize(), 12);
  EXPECT_TRUE(note->CetliT->font().bold() && note->CetliT->font().italic());
  EXPECT_EQ(note->NoteFont().charset, 238);
  EXPECT_EQ(note->CetliT->toPlainText(), QStringLiteral("első\nmásodik"));
  EXPECT_EQ(shell_.opacity[note], 150);
  // The caption carries kTomorrow's date and is not bold, because that date is not today.
  EXPECT_EQ(note->FejlecCaption->text(), QStringLiteral("CETLI_1 [2024-03-04]"));
  EXPECT_FALSE(note->FejlecCaption->font().bold());
  // The save button stays hidden until the mouse is over the header.
  EXPECT_FALSE(note->MentGomb->isVisible());
}

TEST_F(NoteWindowTest, AColourTextThatCannotBeReadShowsTheTooltipColour) {
  StartWith(kContacts, {Reminder(1, 2, kTomorrow, {{"SZIN", "sárga"}})});
  TNotesz* note = Open(1);
  // An unknown colour name falls back to clInfoBk, which is painted with the platform's tooltip
  // base colour.
  EXPECT_EQ(note->PageColor(), clInfoBk);
  EXPECT_EQ(note->CetliT->palette().color(QPalette::Base), QGuiApplication::palette().color(QPalette::ToolTipBase));
}

TEST_F(NoteWindowTest, ANoteStoredWithoutOpacityStaysVisible) {
  // Both 0 and an empty ATLATSZO open at 200, so neither note opens invisible.
  StartWith(kContacts, {Reminder(1, 2, kTomorrow, {{"ATLATSZO", "0"}}), Reminder(2, 2, kTomorrow, {{"ATLATSZO", ""}})});
  EXPECT_EQ(shell_.opacity[Open(1)], 200);
  EXPECT_EQ(shell_.opacity[Open(2)], 200);
}

TEST_F(NoteWindowTest, PageColoursAreStoredAtOnce) {
  struct Case {
    int number;
    std::optional<QColor> chosen;
    const char* stored;
  };
  // Cases run in order on one note, and number picks the menu item, with 6 the palette that reads
  // dialogs_.colors. A chosen (1,2,3) is stored with red in the lowest byte as "$00030201". A
  // called-off palette stores clInfoBk rather than keeping the last colour, and pure white comes
  // back under its name.
  const Case cases[] = {{1, {}, "clWhite"},  {2, {}, "clInfoBk"},    {3, {}, "clAqua"},
                        {4, {}, "clLime"},   {5, {}, "clRed"},       {6, QColor(1, 2, 3), "$00030201"},
                        {6, {}, "clInfoBk"}, {6, QColor(255, 255, 255), "clWhite"}};
  StartWith(kContacts, {Reminder(1, 2, kTomorrow)});
  TNotesz* note = Open(1);
  QAction* const items[] = {note->mLapF, note->mLapS, note->mLapK, note->mLapZ, note->mLapP, note->Paletta1};
  for (const Case& c : cases) {
    dialogs_.colors = {c.chosen};
    Choose(note, items[c.number - 1]);
    EXPECT_EQ(OnDisk(0, "SZIN"), c.stored) << c.number;
    // The page colour shown and the colour stored must agree after every choice.
    EXPECT_EQ(ColorToText(note->PageColor()), c.stored);
  }
}

TEST_F(NoteWindowTest, TheChosenFontIsStoredWithTheColourAndCharacterSetItHad) {
  // The font text starts with no style letters, colour clRed and character set 238.
  StartWith(kContacts, {Reminder(1, 2, kTomorrow, {{"FONT", "DejaVu Sans,10,,0,clRed,238"}})});
  TNotesz* note = Open(1);
  Choose(note, note->mBetutip);  // called off
  EXPECT_EQ(OnDisk(0, "FONT"), "DejaVu Sans,10,,0,clRed,238");

  QFont chosen(QStringLiteral("DejaVu Serif"), 14);
  chosen.setBold(true);
  chosen.setStrikeOut(true);
  dialogs_.fonts = {chosen};
  Choose(note, note->mBetutip);  // the colour dialog after it called off
  // The colour dialog was called off, so clRed and 238 stay; bold and strikeout give the style
  // letters BS.
  EXPECT_EQ(OnDisk(0, "FONT"), "DejaVu Serif,14,BS,0,clRed,238");
  EXPECT_EQ(note->CetliT->font().family(), QStringLiteral("DejaVu Serif"));

  dialogs_.fonts = {chosen};
  dialogs_.colors = {QColor(0, 0, 128)};
  Choose(note, note->mBetutip);
  // A navy pick is written by name as clNavy and also becomes the text colour.
  EXPECT_EQ(OnDisk(0, "FONT"), "DejaVu Serif,14,BS,0,clNavy,238");
  EXPECT_EQ(note->CetliT->palette().color(QPalette::Text), QColor(0, 0, 128));
}

TEST_F(NoteWindowTest, OpacityLevelsAreStoredAndShown) {
  StartWith(kContacts, {Reminder(1, 2, kTomorrow)});
  TNotesz* note = Open(1);
  // Each menu item maps to one level, 254, 200 or 150; each level is written at once and handed to
  // the shell.
  for (const auto& [item, level] : {std::pair{note->mAtlatsz0, 254}, {note->mAtlatsz1, 200}, {note->mAtlatsz2, 150}}) {
    Choose(note, item);
    EXPECT_EQ(OnDisk(0, "ATLATSZO"), std::to_string(level));
    EXPECT_EQ(shell_.opacity[note], level);
  }
}

TEST_F(NoteWindowTest, IndependentUnbindsAndThenBindsToTheContactShown) {
  StartWith(kContacts, {Reminder(1, 7, kTomorrow), Reminder(2, 7, kTomorrow)});
  TNotesz* note = Open(1);
  EXPECT_FALSE(note->mFuggetlen->isChecked());
  Choose(note, note->mFuggetlen);
  // Unbinding clears NAZON in the table row only; the file keeps 7 until something writes the row.
  EXPECT_EQ(state_.tables.P1.FieldByName("NAZON").AsInteger(), 0);
  EXPECT_TRUE(note->mFuggetlen->isChecked());
  EXPECT_EQ(OnDisk(0, "NAZON"), "7");  // posted only

  ShowContact(2);
  Choose(note, note->mFuggetlen);
  // With contact 2 shown, binding again takes Azon 2 rather than the old 7.
  EXPECT_EQ(state_.tables.P1.FieldByName("NAZON").AsInteger(), 2);
  EXPECT_FALSE(note->mFuggetlen->isChecked());

  Choose(note, note->mAtlatsz0);  // the next write takes it along
  EXPECT_EQ(OnDisk(0, "NAZON"), "2");
}

TEST_F(NoteWindowTest, InsertingTheNameTakesTheCompanyWhenTheNameIsEmpty) {
  StartWith({{{"Nev", ""}, {"Ceg", "Béta Bt."}, {"Azon", "7"}}}, {Reminder(1, 7, kTomorrow, {{"SZOVEG", "Hívni"}})});
  TNotesz* note = Open(1);
  // Nev is empty, so Ceg is added on a line of its own after the existing text.
  Choose(note, note->mNevBe);
  EXPECT_EQ(note->NoteText(), QStringLiteral("Hívni\nBéta Bt."));
  EXPECT_EQ(OnDisk(0, "SZOVEG"), "Hívni");  // stored by a later save
}

TEST_F(NoteWindowTest, DeletingFromTheMenuAsksThenDeletesAndCloses) {
  StartWith(kContacts, {Reminder(1, 2, kTomorrow), Reminder(2, 2, kTomorrow)});
  TNotesz* note = Open(1);
  // yes_answers is empty here, so the question gets No and both rows stay.
  Choose(note, note->mTorol);
  EXPECT_EQ(Asked(QStringLiteral("Uzenet")), QStringList{QStringLiteral("Biztosan törli az emlékeztetőt?")});
  EXPECT_EQ(RemindersOnDisk({"NEV"}).size(), 2u);

  dialogs_.yes_answers = {true};
  Choose(note, note->mTorol);
  // Only CETLI_2 is left on disk, and the note window is gone.
  EXPECT_EQ(Column(RemindersOnDisk({"NEV"}), "NEV"), std::vector<std::string>{"CETLI_2"});
  EXPECT_TRUE(OpenNoteNames().empty());
}

TEST_F(NoteWindowTest, TheCloseButtonStoresTheNoteAsNotShownAndTheSaveButtonItsText) {
  StartWith(kContacts, {Reminder(1, 2, kTomorrow)});
  TNotesz* note = Open(1);
  note->CetliT->setPlainText(QStringLiteral("Szöveg"));
  // The save button writes SZOVEG and the note stays open.
  QTest::mouseClick(note->MentGomb, Qt::LeftButton);
  EXPECT_EQ(OnDisk(0, "SZOVEG"), "Szöveg");

  note->CetliT->setPlainText(QStringLiteral("Vége"));
  note->setGeometry(50, 60, 150, 100);
  QTest::mouseClick(note->BezarGomb, Qt::LeftButton);
  EXPECT_TRUE(OpenNoteNames().empty());
  // Closing writes the current text and geometry with AKTIV False, so the note is not brought back
  // as shown.
  EXPECT_EQ(RemindersOnDisk({"AKTIV", "SZOVEG", "LEFT", "TOP", "WIDTH", "HEIGHT"})[0],
            (Row{{"AKTIV", "False"}, {"SZOVEG", "Vége"}, {"LEFT", "50"}, {"TOP", "60"}, {"WIDTH", "150"}, {"HEIGHT", "100"}}));
}

TEST_F(NoteWindowTest, ANoteWhoseRowIsGoneClosesWithoutTouchingAnotherRow) {
  StartWith(kContacts, {Reminder(1, 2, kTomorrow), Reminder(2, 2, kTomorrow, {{"SZOVEG", "Másik"}})});
  TNotesz* note = Open(1);
  note->CetliT->setPlainText(QStringLiteral("Árva"));
  // As deleting its contact leaves it.
  SelectReminder(1);
  // The row is deleted and the table saved while the note stays open.
  state_.tables.P1.Delete();
  state_.tables.P1.SaveToFile(ReminderFile());

  QTest::mouseClick(note->BezarGomb, Qt::LeftButton);
  EXPECT_TRUE(OpenNoteNames().empty());
  // Closing the orphaned note writes nothing into CETLI_2, which keeps its own text and AKTIV.
  EXPECT_EQ(RemindersOnDisk({"NEV", "SZOVEG", "AKTIV"}),
            (std::vector<Row>{{{"NEV", "CETLI_2"}, {"SZOVEG", "Másik"}, {"AKTIV", "False"}}}));
}

TEST_F(NoteWindowTest, TheSaveButtonShowsOverTheHeaderAndHidesOverTheText) {
  StartWith(kContacts, {Reminder(1, 2, kTomorrow)});
  TNotesz* note = Open(1);
  // Over the header the save button shows and the date box becomes usable; over the text viewport
  // the button hides again.
  Mouse(QEvent::MouseMove, note->Fejlec, QPoint(60, 10), Qt::NoButton);
  EXPECT_TRUE(note->MentGomb->isVisible());
  EXPECT_TRUE(notes_.EmlDatum->isEnabled());
  Mouse(QEvent::MouseMove, note->CetliT->viewport(), QPoint(60, 60), Qt::NoButton);
  EXPECT_FALSE(note->MentGomb->isVisible());
}

TEST_F(NoteWindowTest, SizeLimitsHold) {
  StartWith(kContacts, {Reminder(1, 2, kTomorrow)});
  TNotesz* note = Open(1);
  note->resize(50, 20);
  // A size below 115 by 60 is raised to it, and a size above 800 by 600 is cut down to it.
  EXPECT_EQ(note->size(), QSize(115, 60));
  note->resize(1000, 900);
  EXPECT_EQ(note->size(), QSize(800, 600));
}

TEST_F(NoteWindowTest, TheEdgeBandsSizeTheNoteAndTheHeaderMovesIt) {
  StartWith(kContacts, {Reminder(1, 2, kTomorrow)});
  TNotesz* note = Open(1);
  const QRect start = note->geometry();
  // The bottom right corner, within the text's last five pixels.
  QWidget* text = note->CetliT->viewport();
  // Starting three pixels in from the corner lands inside the sizing band, so the drag sizes the
  // window rather than selecting text.
  Drag(text, text->mapFrom(note, QPoint(start.width() - 3, start.height() - 3)), QPoint(40, 30));
  EXPECT_EQ(note->size(), start.size() + QSize(40, 30));
  EXPECT_EQ(note->pos(), start.topLeft());

  // The left edge: the right side stays, and the limit holds.
  Drag(text, text->mapFrom(note, QPoint(2, 100)), QPoint(500, 0));
  // Dragging the left edge 500 to the right would go under the minimum, so the width stops at 115.
  // The right edge keeps the +40 from the corner drag.
  EXPECT_EQ(note->width(), 115);
  EXPECT_EQ(note->geometry().right(), start.right() + 40);

  const QPoint before = note->pos();
  // A press on the header moves the whole window by the drag offset.
  Drag(note->Fejlec, QPoint(50, 10), QPoint(-20, 15));
  EXPECT_EQ(note->pos(), before + QPoint(-20, 15));
}

TEST_F(NoteWindowTest, ANoteUnrollsToItsStoredHeight) {
  StartWith(kContacts, {Reminder(1, 2, kTomorrow, {{"HEIGHT", "200"}}), Reminder(2, 2, kTomorrow, {{"HEIGHT", "10"}})});
  EXPECT_EQ(Open(1)->height(), 200);
  // A stored height below the minimum opens at 60.
  EXPECT_EQ(Open(2)->height(), 60);
}

}  // namespace
}  // namespace qht
