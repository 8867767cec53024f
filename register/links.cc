// The aids around the contact fields: the mobile number and
// Budapest postal code completions, and the links that hand a field to the
// mail program, the browser or Skype through the desktop.
#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTextBlock>
#include <QToolButton>
#include <functional>

#include "app/cp1250_input.h"
#include "app/dialogs.h"
#include "app/handler_errors.h"
#include "app/shell/shell.h"
#include "register/contact_register.h"
#include "register/field_assist.h"

namespace qht {
namespace {

// Calls `action` for every event of `type` that `watched` receives; the event
// goes on to the control unless the action returns true.
class EventHook : public QObject {
 public:
  EventHook(QObject* watched, QEvent::Type type, std::function<bool(QEvent*)> action)
      : QObject(watched), type_(type), action_(std::move(action)) {
    watched->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override { return event->type() == type_ && action_(event); }

 private:
  QEvent::Type type_;
  std::function<bool(QEvent*)> action_;
};

// The focus went to another control; a message box or a menu taking it for a while is no leaving.
bool LeftForAnotherControl(const QEvent* event) {
  const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
  return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

bool IsLeftClick(const QEvent* event, const QWidget* widget) {
  const auto* mouse = static_cast<const QMouseEvent*>(event);
  return mouse->button() == Qt::LeftButton && widget->rect().contains(mouse->position().toPoint());
}

std::string Cp1250Text(const QLineEdit* box) { return ToCp1250(box->text()).value_or(std::string()); }

// The blank-delimited run of characters around `at` in `text`, as [begin, end).
std::pair<int, int> WordAround(const QString& text, int at) {
  int begin = std::clamp(at, 0, static_cast<int>(text.size()));
  int end = begin;
  while (begin > 0 && !text[begin - 1].isSpace()) --begin;
  while (end < text.size() && !text[end].isSpace()) ++end;
  return {begin, end};
}

}  // namespace

void ContactRegister::ConnectLinks() {
  const auto on_leaving = [this](QLineEdit* box, void (ContactRegister::*handler)()) {
    new EventHook(box, QEvent::FocusOut, [this, handler](QEvent* event) {
      if (LeftForAnotherControl(event)) RunShowingErrors(state_.dialogs, [&] { (this->*handler)(); });
      return false;
    });
  };
  on_leaving(Mobil1_edit, &ContactRegister::Mobil1_editExit);
  on_leaving(Irsz_edit, &ContactRegister::Irsz_editExit);

  const auto on_click = [this](QLineEdit* box, void (ContactRegister::*handler)()) {
    new EventHook(box, QEvent::MouseButtonRelease, [this, box, handler](QEvent* event) {
      if (IsLeftClick(event, box)) (this->*handler)();
      return false;
    });
  };
  on_click(Email_edit, &ContactRegister::Email_editClick);
  on_click(Web_edit, &ContactRegister::Web_editClick);

  new EventHook(Megjegyzes->viewport(), QEvent::MouseButtonDblClick, [this](QEvent* event) {
    MegjegyzesDblClick(static_cast<QMouseEvent*>(event)->position().toPoint());
    return true;
  });

  connect(TerkepGomb, &QToolButton::clicked, this, &ContactRegister::TerkepGombClick);
  connect(GooglGomb, &QToolButton::clicked, this, &ContactRegister::GooglGombClick);
  connect(SkypeGomb, &QToolButton::clicked, this, &ContactRegister::SkypeGombClick);
}

void ContactRegister::ShowLinkCursors() {
  // The boxes set their own cursor whenever they turn read-only or editable, so this follows them.
  const Qt::CursorShape shape = Editing() ? Qt::ArrowCursor : Qt::PointingHandCursor;
  for (QLineEdit* link : {Email_edit, Web_edit})
    if (link->cursor().shape() != shape) link->setCursor(shape);
}

void ContactRegister::CompleteFocusedBox() {
  const QWidget* focused = QApplication::focusWidget();
  if (focused == Mobil1_edit) Mobil1_editExit();
  if (focused == Irsz_edit) Irsz_editExit();
}

void ContactRegister::Mobil1_editExit() {
  if (!Editing()) return;
  TField& mobile = tables_.T1.FieldByName("Mobil1");
  const std::string typed = mobile.AsString();
  const std::string completed = CompleteMobileNumber(typed);
  if (completed != typed) mobile.SetAsString(completed);
}

void ContactRegister::Irsz_editExit() {
  const TDataSetState state = tables_.T1.State();
  const EditMode mode = state == TDataSetState::dsInsert ? EditMode::Inserting
                        : state == TDataSetState::dsEdit ? EditMode::Editing
                                                         : EditMode::Browsing;
  if (mode == EditMode::Browsing) return;
  if (const auto town = BudapestTownAfterPostalCode(mode, Cp1250Text(Irsz_edit), Cp1250Text(Helyseg_edit)))
    tables_.T1.FieldByName("Helyseg").SetAsString(*town);
}

void ContactRegister::Email_editClick() {
  const std::string address = Cp1250Text(Email_edit);
  if (!Browsing() || address.empty()) return;
  state_.shell.OpenItem(FromCp1250(EmailLink(address)), ShowMode::Maximized);
}

void ContactRegister::Web_editClick() {
  if (!Browsing() || Web_edit->text().isEmpty()) return;
  state_.shell.OpenItem(Web_edit->text(), ShowMode::Maximized);
}

void ContactRegister::MegjegyzesDblClick(const QPoint& position) {
  // A double-click takes the word between blanks, so that a whole address
  // (dots and "@" included) is selected, as the remark box always did.
  QTextCursor cursor = Megjegyzes->cursorForPosition(position);
  const QTextBlock block = cursor.block();
  const auto [begin, end] = WordAround(block.text(), cursor.positionInBlock());
  cursor.setPosition(block.position() + begin);
  cursor.setPosition(block.position() + end, QTextCursor::KeepAnchor);
  Megjegyzes->setTextCursor(cursor);
  const auto selection = ToCp1250(cursor.selectedText());
  if (!selection) return;
  for (const std::string& link : RemarkSelectionLinks(*selection))
    state_.shell.OpenItem(FromCp1250(link), ShowMode::Maximized);
}

void ContactRegister::TerkepGombClick() {
  if (!Browsing()) return;
  const std::string address = MapAddress(Cp1250Text(Irsz_edit), Cp1250Text(Helyseg_edit), Cp1250Text(Utca_edit));
  state_.shell.OpenItem(FromCp1250(address), ShowMode::Maximized);
}

void ContactRegister::GooglGombClick() {
  state_.shell.OpenItem(FromCp1250(WebSearchAddress(Cp1250Text(Kereso))), ShowMode::Maximized);
}

void ContactRegister::SkypeGombClick() {
  const auto address = SkypeCallAddress(Cp1250Text(Mobil2_edit));
  if (!address) return;
  if (!state_.shell.OpenItem(FromCp1250(*address), ShowMode::Show))
    state_.dialogs.Uzenet(QStringLiteral("Hiba"),
                          QStringLiteral("Skype hívás sikertelen. Valószínűleg nincs a Skype program telepítve."), 'H');
}

}  // namespace qht
