#pragma once
// The note window of one reminder: a borderless, stay-on-top little page with
// a yellow header, its text, and a menu for its colour, font, opacity, link
// to a contact, name insertion and deletion. It is named after its
// reminder's row, and every handler works on that row, found by its number.
#include <QFrame>

#include "notes/font_text.h"
#include "notes/note_geometry.h"

class QAction;
class QLabel;
class QMenu;
class QToolButton;

namespace qht {

class Cp1250PlainTextEdit;
class ReminderNotes;
struct ProgramState;

// The row a note belongs to: the reminder table it was opened from (counted
// as the database sets are opened) and the reminder's own number in it.
struct NoteRow {
  int set_number = 0;
  int azon = 0;
  bool operator==(const NoteRow&) const = default;
};

class TNotesz : public QFrame {
  Q_OBJECT
 public:
  // FormCreate: made from the reminder table's current row, centred on the
  // primary screen and shown.
  TNotesz(ReminderNotes& notes, ProgramState& state, NoteRow row);

  NoteRow Row() const { return row_; }

  ColorValue PageColor() const { return page_color_; }
  void SetPageColor(ColorValue color);
  const FontSpec& NoteFont() const { return font_; }
  void SetNoteFont(const FontSpec& font);
  // The header: the window's name in capitals and the row's date, bold when the date is today.
  void ShowHeader();
  QString NoteText() const;
  // Open from its making until its closing is accepted.
  bool IsOpen() const { return open_; }

  // ---- handlers, by the window's names ----
  void FormClick();
  void FormResize();
  void CetliTClick();
  void FejlecMouseMove();
  void CetliTMouseMove();
  void BezarGombClick();
  void MentGombClick();
  // `number`: 1 white, 2 the tooltip colour, 3 aqua, 4 lime, 5 red, 6 the colour dialog.
  void mLapFClick(int number);
  void mBetutipClick();
  void mAtlatsz0Click();
  void mAtlatsz1Click();
  void mAtlatsz2Click();
  void mFuggetlenClick();
  void mNevBeClick();
  void mTorolClick();

  QFrame* Fejlec;
  QLabel* FejlecCaption;
  QToolButton* MentGomb;
  QToolButton* BezarGomb;
  Cp1250PlainTextEdit* CetliT;
  QMenu* Menu;
  QMenu* Szn1;
  QAction* mLapF;
  QAction* mLapS;
  QAction* mLapK;
  QAction* mLapZ;
  QAction* mLapP;
  QAction* Paletta1;
  QAction* mBetutip;
  QMenu* tltszsg1;
  QAction* mAtlatsz0;
  QAction* mAtlatsz1;
  QAction* mAtlatsz2;
  QAction* mFuggetlen;
  QAction* mNevBe;
  QAction* mTorol;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildHeader();
  void AlignCaption();
  void BuildMenu();
  void CentreOnPrimaryScreen();
  // Edge bands resize, the header and the window itself move; false leaves the event to its widget.
  bool HandleMouse(QWidget* widget, QMouseEvent* event);
  void FormMouseDown();
  void StartMove(QMouseEvent* event);
  void StartResize(EdgeHit edge, QMouseEvent* event);
  void FollowManualDrag(QMouseEvent* event);
  void ShowEdgeCursor(QWidget* widget, EdgeHit hit);
  void SetOpacity(int level);
  // Changes this note's row and writes the table; nothing when no row has the note's name.
  template <typename Change>
  void StoreInRow(Change&& change);

  ReminderNotes& notes_;
  ProgramState& state_;
  const NoteRow row_;
  ColorValue page_color_;
  FontSpec font_;
  bool open_ = true;
  // A drag the desktop does not do itself follows the mouse here.
  struct ManualDrag {
    bool active = false;
    EdgeHit edge = EdgeHit::kClient;  // kClient: a move
    QPoint press_global;
    QRect start_geometry;
  };
  ManualDrag drag_;
};

}  // namespace qht
