/*
 * A frameless, always-on-top tool window that shows one reminder row: a yellow header with a
 * caption, save and close buttons, a plain text box under it, and a context menu. Mouse events of
 * the frame, the header and the text viewport go through eventFilter to HandleMouse. It resizes
 * from the edge bands and moves from the header or frame, using the platform's system move or
 * resize when there is one and otherwise following the mouse through drag_. Handlers first find
 * the note's row in table P1 through ReminderNotes::LocateRow and write only when that succeeds;
 * StoreInRow edits, posts and writes the reminders. The constructor reads P1's current row, so
 * that row must be the note's own when the note is made.
 */
#include "notes/notesz.h"

#include <QAction>
#include <algorithm>
#include <array>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include "app/cp1250_input.h"
#include "app/dialogs.h"
#include "app/field_binding.h"
#include "app/handler_errors.h"
#include "app/icon_button.h"
#include "app/shell/shell.h"
#include "notes/note_look.h"
#include "notes/qt_dates.h"
#include "notes/reminder_notes.h"

namespace qht {
namespace {

// Header height in pixels, fixed so the edge bands and the caption line sit the same on every
// note.
constexpr int kHeaderHeight = 23;
// Stored into ATLATSZO by the three transparency menu items, in menu order.
constexpr std::array<int, 3> kOpacityLevels = {254, 200, 150};

// kClient maps to no edges, which no caller passes to a system resize.
Qt::Edges EdgesOf(EdgeHit hit) {
  switch (hit) {
    case EdgeHit::kLeft: return Qt::LeftEdge;
    case EdgeHit::kRight: return Qt::RightEdge;
    case EdgeHit::kTop: return Qt::TopEdge;
    case EdgeHit::kBottom: return Qt::BottomEdge;
    case EdgeHit::kTopLeft: return Qt::TopEdge | Qt::LeftEdge;
    case EdgeHit::kTopRight: return Qt::TopEdge | Qt::RightEdge;
    case EdgeHit::kBottomLeft: return Qt::BottomEdge | Qt::LeftEdge;
    case EdgeHit::kBottomRight: return Qt::BottomEdge | Qt::RightEdge;
    case EdgeHit::kClient: break;
  }
  // Reached only for kClient.
  return {};
}

Qt::CursorShape EdgeCursor(EdgeHit hit) {
  switch (hit) {
    case EdgeHit::kLeft:
    case EdgeHit::kRight: return Qt::SizeHorCursor;
    case EdgeHit::kTop:
    case EdgeHit::kBottom: return Qt::SizeVerCursor;
    case EdgeHit::kTopLeft:
    case EdgeHit::kBottomRight: return Qt::SizeFDiagCursor;
    case EdgeHit::kTopRight:
    case EdgeHit::kBottomLeft: return Qt::SizeBDiagCursor;
    case EdgeHit::kClient: break;
  }
  // The arrow is kept for the inside of the note; ShowEdgeCursor picks the text cursor over the
  // text box itself.
  return Qt::ArrowCursor;
}

// One side of a rectangle dragged by `delta`, its length kept within the limits: the far side stays put.
void DragSide(int start_near, int start_length, int delta, bool near_side, int least, int most, int& position,
              int& length) {
  // Left edge dragged right by 30 from left 100, width 200: length 170 and position 130, so the
  // right side stays at 300. Dragged by 100 instead, the length is clamped up to 115 and the
  // position becomes 185.
  length = std::clamp(near_side ? start_length - delta : start_length + delta, least, most);
  position = near_side ? start_near + start_length - length : start_near;
}

}  // namespace

TNotesz::TNotesz(ReminderNotes& notes, ProgramState& state, NoteRow row)
    : QFrame(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      notes_(notes),
      state_(state),
      row_(row),
      page_color_(clInfoBk),
      font_(DesignNoteFont()) {
  // The note is deleted after it closes, so holders keep it in QPointer and check it before use.
  setAttribute(Qt::WA_DeleteOnClose);
  // Never shown on the borderless note; it names the window to a screen reader.
  setWindowTitle(QStringLiteral("Emlékeztető"));
  // A note that comes up while the user types elsewhere leaves the keys where they go.
  setAttribute(Qt::WA_ShowWithoutActivating);
  // A closed note never ends the program, even while the main window waits in the tray.
  setAttribute(Qt::WA_QuitOnClose, false);
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setLineWidth(1);
  // The limits also bound the manual resize, which reads them back through minimumWidth() and the
  // like.
  setMinimumSize(kNoteMinWidth, kNoteMinHeight);
  setMaximumSize(kNoteMaxWidth, kNoteMaxHeight);
  // Tracking delivers moves with no button held, which the edge cursors and the save button's
  // showing need.
  setMouseTracking(true);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // The header and caption must exist before they are laid out and before the event filters and
  // menu hooks below refer to them.
  BuildHeader();
  layout->addWidget(Fejlec);
  CetliT = new Cp1250PlainTextEdit(state_.dialogs, this);
  CetliT->setObjectName(QStringLiteral("CetliT"));
  CetliT->setAccessibleName(QStringLiteral("Emlékeztető szövege"));
  CetliT->setFrameStyle(QFrame::NoFrame);
  CetliT->viewport()->setMouseTracking(true);
  layout->addWidget(CetliT, 1);
  // Built before the context menu hooks use Menu and before mFuggetlen is checked below.
  BuildMenu();
  // The caption passes its mouse on to the header.
  for (QWidget* watched : {static_cast<QWidget*>(this), static_cast<QWidget*>(Fejlec), CetliT->viewport()})
    watched->installEventFilter(this);
  // Filtered only for its resizes, which realign the caption.
  FejlecCaption->installEventFilter(this);
  // Right clicks on any of these four open the same menu at the click's screen position.
  for (QWidget* target : {static_cast<QWidget*>(this), static_cast<QWidget*>(Fejlec),
                          static_cast<QWidget*>(FejlecCaption), static_cast<QWidget*>(CetliT)}) {
    target->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(target, &QWidget::customContextMenuRequested, this,
            [this, target](const QPoint& at) { Menu->popup(target->mapToGlobal(at)); });
  }
  // Inner size plus the frame on both sides.
  resize(kNoteInnerWidth + 2 * frameWidth(), kNoteInnerHeight + 2 * frameWidth());
  // Applies the starting colour and font to the text box before any row value replaces them.
  SetPageColor(page_color_);
  SetNoteFont(font_);

  // FormCreate: from the current row.
  TQhTable& p1 = state_.tables.P1;
  // Opacity, independence and name all come from P1's current row.
  notes_.ApplyNoteOpacity(this);
  // Checked when NAZON is 0, that is, when the row is tied to no contact.
  mFuggetlen->setChecked(p1.FieldByName("NAZON").AsInteger() == 0);
  setObjectName(FromCp1250(p1.FieldByName("NEV").AsString()));
  // ShowHeader puts objectName() into the caption, so the name must be set first.
  ShowHeader();
  // Centred after the resize, so the final size is used; a cascade then moves on from the centre.
  CentreOnPrimaryScreen();
}

void TNotesz::BuildHeader() {
  Fejlec = new QFrame(this);
  Fejlec->setObjectName(QStringLiteral("Fejlec"));
  Fejlec->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Fejlec->setFixedHeight(kHeaderHeight);
  // Autofill is needed for the palette's window colour to paint the header background.
  Fejlec->setAutoFillBackground(true);
  QPalette yellow = Fejlec->palette();
  yellow.setColor(QPalette::Window, Qt::yellow);
  yellow.setColor(QPalette::WindowText, Qt::black);
  Fejlec->setPalette(yellow);
  Fejlec->setMouseTracking(true);
  auto* row = new QHBoxLayout(Fejlec);
  row->setContentsMargins(2, 1, 2, 1);
  row->setSpacing(2);
  MentGomb =
      MakeIconButton(Fejlec, "MentGomb", QStringLiteral("Cetli mentése (szöveg, pozíció, betűtípus, szín stb...)"),
                     QStyle::SP_DialogSaveButton);
  // Hidden until the mouse moves over the header; moving over the text hides it again.
  MentGomb->hide();
  FejlecCaption = new QLabel(Fejlec);
  FejlecCaption->setObjectName(QStringLiteral("FejlecCaption"));
  FejlecCaption->setAlignment(Qt::AlignCenter);
  FejlecCaption->setMouseTracking(true);
  BezarGomb = MakeIconButton(Fejlec, "BezarGomb", QStringLiteral("Bezár"), QStyle::SP_TitleBarCloseButton);
  MentGomb->setFixedSize(17, 17);
  BezarGomb->setFixedSize(17, 17);
  row->addWidget(MentGomb);
  row->addWidget(FejlecCaption, 1);
  row->addWidget(BezarGomb);
  // ShowingErrors wraps the handler so its errors reach the user's dialogs instead of escaping the
  // signal.
  connect(MentGomb, &QToolButton::clicked, this, ShowingErrors(state_.dialogs, this, &TNotesz::MentGombClick));
  connect(BezarGomb, &QToolButton::clicked, this, ShowingErrors(state_.dialogs, this, &TNotesz::BezarGombClick));
}

void TNotesz::BuildMenu() {
  Menu = new QMenu(this);
  Menu->setObjectName(QStringLiteral("Menu"));
  Szn1 = Menu->addMenu(QStringLiteral("Lap szín"));
  Szn1->setObjectName(QStringLiteral("Szn1"));
  const auto item = [](QMenu* menu, const char* object_name, const QString& caption) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(object_name));
    return action;
  };
  mLapF = item(Szn1, "mLapF", QStringLiteral("Fehér"));
  mLapS = item(Szn1, "mLapS", QStringLiteral("Sárga"));
  mLapK = item(Szn1, "mLapK", QStringLiteral("Kék"));
  mLapZ = item(Szn1, "mLapZ", QStringLiteral("Zöld"));
  mLapP = item(Szn1, "mLapP", QStringLiteral("Piros"));
  Szn1->addSeparator();
  Paletta1 = item(Szn1, "Paletta1", QStringLiteral("Paletta ->"));
  int number = 0;
  // Data 1 to 6 follows menu order; mLapFClick takes 1 to 5 as fixed colours and 6 as the colour
  // dialog.
  for (QAction* page : {mLapF, mLapS, mLapK, mLapZ, mLapP, Paletta1}) {
    page->setData(++number);
    connect(page, &QAction::triggered, this,
            [this, page] { RunShowingErrors(state_.dialogs, [&] { mLapFClick(page->data().toInt()); }); });
  }
  mBetutip = item(Menu, "mBetutip", QStringLiteral("Betűtípus és szín"));
  tltszsg1 = Menu->addMenu(QStringLiteral("Átlátszóság"));
  tltszsg1->setObjectName(QStringLiteral("tltszsg1"));
  mAtlatsz0 = item(tltszsg1, "mAtlatsz0", QStringLiteral("Nem átlátszó"));
  mAtlatsz1 = item(tltszsg1, "mAtlatsz1", QStringLiteral("Kicsit átlátszó"));
  mAtlatsz2 = item(tltszsg1, "mAtlatsz2", QStringLiteral("Nagyon átlátszó"));
  mFuggetlen = item(Menu, "mFuggetlen", QStringLiteral("Független"));
  mFuggetlen->setCheckable(true);
  mNevBe = item(Menu, "mNevBe", QStringLiteral("Név beszúrása"));
  Menu->addSeparator();
  mTorol = item(Menu, "mTorol", QStringLiteral("Törlés"));

  // Opening the menu runs FormClick first, which finds the note's row before any item acts.
  connect(Menu, &QMenu::aboutToShow, this, ShowingErrors(state_.dialogs, this, &TNotesz::FormClick));
  const std::pair<QAction*, void (TNotesz::*)()> actions[] = {
      {mBetutip, &TNotesz::mBetutipClick},   {mAtlatsz0, &TNotesz::mAtlatsz0Click},
      {mAtlatsz1, &TNotesz::mAtlatsz1Click}, {mAtlatsz2, &TNotesz::mAtlatsz2Click},
      {mFuggetlen, &TNotesz::mFuggetlenClick}, {mNevBe, &TNotesz::mNevBeClick},
      {mTorol, &TNotesz::mTorolClick}};
  for (const auto& [action, handler] : actions)
    connect(action, &QAction::triggered, this, ShowingErrors(state_.dialogs, this, handler));
}

void TNotesz::CentreOnPrimaryScreen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect area = screen->geometry();
  // The screen's own x and y are added, so a primary screen that is not at the origin still
  // centres the note.
  move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
}

// ---- look ----

void TNotesz::SetPageColor(ColorValue color) {
  page_color_ = color;
  QPalette page = CetliT->palette();
  // The Base role is the text box's background, which is the note's page.
  page.setColor(QPalette::Base, DesktopColor(color));
  CetliT->setPalette(page);
}

void TNotesz::SetNoteFont(const FontSpec& font) {
  font_ = font;
  CetliT->setFont(DesktopFont(font));
  QPalette text = CetliT->palette();
  // The Text role carries the font colour, since QFont holds none.
  text.setColor(QPalette::Text, DesktopColor(font.color));
  CetliT->setPalette(text);
}

void TNotesz::ShowHeader() {
  TQhTable& p1 = state_.tables.P1;
  TField& datum = p1.FieldByName("DATUM");
  // A null date is never today, so its caption is never bold.
  const bool today = !datum.IsNull() && ToQDate(datum.AsDateTime()) == state_.shell.Today();
  QFont font = FejlecCaption->font();
  font.setBold(today);
  FejlecCaption->setFont(font);
  // Reads the row P1 is on now, so callers locate the note's row first.
  FejlecCaption->setText(objectName().toUpper() + QStringLiteral(" [") + FromCp1250(datum.AsString()) +
                         QStringLiteral("]"));
  // The text width has changed, so the alignment is worked out again.
  AlignCaption();
}

// Centred, a caption wider than the header loses both ends; it keeps its start instead.
void TNotesz::AlignCaption() {
  // Compares the caption's drawn width with the label's inner width.
  const bool fits =
      FejlecCaption->fontMetrics().horizontalAdvance(FejlecCaption->text()) <= FejlecCaption->contentsRect().width();
  FejlecCaption->setAlignment(Qt::AlignVCenter | (fits ? Qt::AlignHCenter : Qt::AlignLeft));
}

QString TNotesz::NoteText() const { return CetliT->toPlainText(); }

template <typename Change>
void TNotesz::StoreInRow(Change&& change) {
  // Writes nothing when the row is not found; `change` runs between Edit and Post, and the
  // reminder file is written afterwards.
  if (!notes_.LocateRow(this)) return;
  TQhTable& p1 = state_.tables.P1;
  p1.Edit();
  change(p1);
  p1.Post();
  notes_.WriteReminders();
}

void TNotesz::SetOpacity(int level) {
  StoreInRow([level](TQhTable& p1) { p1.FieldByName("ATLATSZO").SetAsInteger(level); });
  // ApplyNoteOpacity reads ATLATSZO back from P1, so it runs after the store.
  notes_.ApplyNoteOpacity(this);
}

// ---- events ----

bool TNotesz::eventFilter(QObject* watched, QEvent* event) {
  // Caption events are only watched, never consumed, so a mouse event it does not take still
  // reaches the header.
  if (watched == FejlecCaption) {
    if (event->type() == QEvent::Resize) AlignCaption();
    return QFrame::eventFilter(watched, event);
  }
  switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
      // Presses, moves and releases from any of the three watched widgets all go through
      // HandleMouse.
      return HandleMouse(static_cast<QWidget*>(watched), static_cast<QMouseEvent*>(event));
    default:
      return QFrame::eventFilter(watched, event);
  }
}

bool TNotesz::HandleMouse(QWidget* widget, QMouseEvent* event) {
  // The event position is local to the watched widget; mapping it into the note lets a single edge
  // test serve all three widgets.
  const QPoint at = widget->mapTo(this, event->position().toPoint());
  const EdgeHit hit = EdgeHitAt(at.x(), at.y(), width(), height());
  const bool header = widget == Fejlec;
  const bool text = widget == CetliT->viewport();
  switch (event->type()) {
    case QEvent::MouseMove:
      // While the mouse is followed by hand, every move belongs to the drag.
      if (drag_.active) {
        FollowManualDrag(event);
        return true;
      }
      // The cursor changes only with no button held, so it does not flicker during a text
      // selection or a drag.
      if (event->buttons() == Qt::NoButton) ShowEdgeCursor(widget, hit);
      if (header) FejlecMouseMove();
      if (text) CetliTMouseMove();
      return false;
    case QEvent::MouseButtonPress:
      // A left press in an edge band resizes from any watched widget, the text box's border
      // included.
      if (hit != EdgeHit::kClient && event->button() == Qt::LeftButton) {
        StartResize(hit, event);
        return true;
      }
      // Other presses in the text box pass through for editing; only the header and the frame move
      // the note.
      if (!header && widget != this) return false;
      FormMouseDown();
      if (event->button() == Qt::LeftButton) StartMove(event);
      // Only a left press is consumed, so a right press still brings up the context menu.
      return event->button() == Qt::LeftButton;
    case QEvent::MouseButtonRelease:
      // A system move or resize never sets drag_.active, so this only ends a drag that is followed
      // by hand.
      if (drag_.active) {
        drag_.active = false;
        return true;
      }
      if (widget == this) FormClick();
      // A release on the header or text enables the date editor and may activate the note.
      if (header || text) CetliTClick();
      return false;
    default:
      return false;
  }
}

void TNotesz::ShowEdgeCursor(QWidget* widget, EdgeHit hit) {
  if (hit != EdgeHit::kClient) {
    widget->setCursor(EdgeCursor(hit));
  } else if (widget == CetliT->viewport()) {
    // Inside the text box the text cursor replaces the arrow.
    widget->setCursor(Qt::IBeamCursor);
  } else {
    widget->unsetCursor();
  }
}

void TNotesz::StartMove(QMouseEvent* event) {
  // startSystemMove returns false where the platform cannot move the window; the press point and
  // geometry are then kept for FollowManualDrag.
  if (windowHandle() != nullptr && windowHandle()->startSystemMove()) return;
  drag_ = {true, EdgeHit::kClient, event->globalPosition().toPoint(), geometry()};
}

void TNotesz::StartResize(EdgeHit edge, QMouseEvent* event) {
  // Same fallback as StartMove, with the grabbed edge recorded.
  if (windowHandle() != nullptr && windowHandle()->startSystemResize(EdgesOf(edge))) return;
  drag_ = {true, edge, event->globalPosition().toPoint(), geometry()};
}

void TNotesz::FollowManualDrag(QMouseEvent* event) {
  // Offsets are counted from the press, not from the last move, so rounding does not build up.
  const QPoint delta = event->globalPosition().toPoint() - drag_.press_global;
  const QRect start = drag_.start_geometry;
  if (drag_.edge == EdgeHit::kClient) {
    move(start.topLeft() + delta);
    return;
  }
  const Qt::Edges edges = EdgesOf(drag_.edge);
  int left = start.left(), top = start.top(), width = start.width(), height = start.height();
  // The horizontal and vertical parts are worked out on their own, which covers corners as two
  // sides.
  if (edges & (Qt::LeftEdge | Qt::RightEdge))
    DragSide(start.left(), start.width(), delta.x(), edges & Qt::LeftEdge, minimumWidth(), maximumWidth(), left, width);
  if (edges & (Qt::TopEdge | Qt::BottomEdge))
    DragSide(start.top(), start.height(), delta.y(), edges & Qt::TopEdge, minimumHeight(), maximumHeight(), top,
             height);
  // One setGeometry for both axes, so a corner drag moves and resizes the note in a single step.
  setGeometry(left, top, width, height);
}

void TNotesz::changeEvent(QEvent* event) {
  QFrame::changeEvent(event);
  // FormActivate.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) notes_.SetCurrentNote(this);
}

// FormClose, whatever closes the note.
void TNotesz::closeEvent(QCloseEvent* event) {
  QFrame::closeEvent(event);
  // A close that something refused leaves the note open and registered.
  if (!event->isAccepted()) return;
  // open_ is cleared before NoteClosed, because the object is only deleted later.
  open_ = false;
  notes_.NoteClosed();
}

void TNotesz::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  // Resize events come from Qt, not from a signal, so errors are caught here.
  RunShowingErrors(state_.dialogs, [this] { FormResize(); });
}

// ---- handlers ----

void TNotesz::FormClick() { notes_.LocateRow(this); }

// Keeps P1 on the note's row while it is resized.
void TNotesz::FormResize() { notes_.LocateRow(this); }

void TNotesz::FormMouseDown() { notes_.LocateRow(this); }

void TNotesz::CetliTClick() {
  notes_.SetDateEditorEnabled(true);
  // Activates the note only when its row was found.
  if (notes_.LocateRow(this) && !isActiveWindow()) activateWindow();
}

void TNotesz::FejlecMouseMove() {
  CetliTClick();
  // The save button appears only on a visible note.
  if (isVisible()) MentGomb->show();
}

void TNotesz::CetliTMouseMove() { MentGomb->hide(); }

void TNotesz::MentGombClick() {
  // SaveNoteWindow works on the current note, so this note is made current first.
  notes_.SetCurrentNote(this);
  if (!notes_.LocateRow(this)) return;
  TQhTable& p1 = state_.tables.P1;
  p1.Edit();
  // Text that cannot be encoded in Windows-1250 is stored as empty.
  p1.FieldByName("SZOVEG").SetAsString(BoxToMemo(ToCp1250(NoteText()).value_or(std::string())));
  p1.Post();
  // SaveNoteWindow then stores the geometry and text again and writes the reminder file.
  notes_.SaveNoteWindow();
}

void TNotesz::BezarGombClick() {
  notes_.SetCurrentNote(this);
  if (notes_.LocateRow(this)) {
    TQhTable& p1 = state_.tables.P1;
    p1.Edit();
    // The row is marked not active before it is saved; the window closes whether or not its row
    // was found.
    p1.FieldByName("AKTIV").SetAsBoolean(false);
    p1.Post();
    notes_.SaveNoteWindow();
  }
  close();
}

void TNotesz::mLapFClick(int number) {
  // In menu order: the five fixed page colours.
  static constexpr std::array<ColorValue, 5> kPageColors = {clWhite, clInfoBk, clAqua, clLime, clRed};
  ColorValue color = page_color_;
  if (number >= 1 && number <= static_cast<int>(kPageColors.size())) {
    color = kPageColors[static_cast<std::size_t>(number - 1)];
  } else if (number == 6) {
    // The dialog starts from clInfoBk, and cancelling it also gives clInfoBk, not the page colour
    // the note had.
    const std::optional<QColor> chosen = state_.dialogs.ChooseColor(DesktopColor(clInfoBk));
    color = chosen ? StoredColor(*chosen) : clInfoBk;
  }
  // The page changes on screen even when the row is not found; only the store depends on the row.
  SetPageColor(color);
  StoreInRow([color](TQhTable& p1) { p1.FieldByName("SZIN").SetAsString(ColorToText(color)); });
}

void TNotesz::mBetutipClick() {
  // FONT is read from P1, so the note's own row must be current.
  if (!notes_.LocateRow(this)) return;
  FontSpec initial = font_;
  const std::string stored = state_.tables.P1.FieldByName("FONT").AsString();
  // The stored FONT text is laid over the font shown, so items it lacks keep their shown values.
  if (!stored.empty()) TextToFont(stored, initial);
  const std::optional<QFont> chosen = state_.dialogs.ChooseFont(DesktopFont(initial));
  if (!chosen) return;
  // Pitch, colour and character set come from `initial`.
  FontSpec font = StoredFont(*chosen, initial);
  // The font dialog offers no colour: the colour dialog follows it, and calling it off keeps the colour.
  if (const std::optional<QColor> color = state_.dialogs.ChooseColor(DesktopColor(font.color)))
    font.color = StoredColor(*color);
  // The font is stored and shown together, inside the row's edit.
  StoreInRow([&](TQhTable& p1) {
    p1.FieldByName("FONT").SetAsString(FontToText(font));
    SetNoteFont(font);
  });
}

void TNotesz::mAtlatsz0Click() { SetOpacity(kOpacityLevels[0]); }
void TNotesz::mAtlatsz1Click() { SetOpacity(kOpacityLevels[1]); }
void TNotesz::mAtlatsz2Click() { SetOpacity(kOpacityLevels[2]); }

void TNotesz::mFuggetlenClick() {
  if (!notes_.LocateRow(this)) return;
  TQhTable& p1 = state_.tables.P1;
  p1.Edit();
  TField& nazon = p1.FieldByName("NAZON");
  // Toggles: a set NAZON becomes 0, and 0 becomes the current contact's AZON.
  nazon.SetAsInteger(nazon.AsInteger() != 0 ? 0 : state_.tables.CurrentContactAzon());
  // Posted only: the file takes it with the next write of the reminder table.
  p1.Post();
  // The check mark follows the value that was posted, not the one before it.
  mFuggetlen->setChecked(p1.FieldByName("NAZON").AsInteger() == 0);
}

// The current contact's name goes in as a new paragraph at the end of the text.
void TNotesz::mNevBeClick() { CetliT->appendPlainText(FromCp1250(notes_.CurrentContactName())); }

void TNotesz::mTorolClick() {
  if (!state_.dialogs.Uzenet(QStringLiteral("Megerősítés"), QStringLiteral("Biztosan törli az emlékeztetőt?"), 'K'))
    return;
  // The row is deleted only when it is found; the window closes in either case.
  if (notes_.LocateRow(this)) notes_.DeleteCurrentRow();
  close();
}

}  // namespace qht
