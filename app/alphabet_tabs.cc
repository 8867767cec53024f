#include "app/alphabet_tabs.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include "app/flow_layout.h"

namespace qht {
namespace {

constexpr int kTabWidth = 41;
constexpr int kTabHeight = 18;
constexpr int kTabsPerNarrowRow = 15;

constexpr qreal kTabCornerRadius = 3;
const QColor kNavy(0x00, 0x00, 0x80);

struct TabLook {
  QColor text;
  QColor background;
  QColor border;
};

// Navy letters on the button colour in a grey frame; the chosen tab on the
// page colour, in bold and a darker frame; a tab under the mouse light blue;
// all of it faded while the strip is out of use.
TabLook LookOf(const QAbstractButton& tab) {
  if (!tab.isEnabled())
    return {QColor(0xa0, 0xa0, 0xa0), tab.isChecked() ? QColor(0xf6, 0xf6, 0xf6) : QColor(0xec, 0xec, 0xec),
            QColor(0xc8, 0xc8, 0xc8)};
  if (tab.isChecked()) return {kNavy, tab.palette().color(QPalette::Base), QColor(0x5a, 0x5a, 0x8a)};
  return {kNavy, tab.underMouse() ? QColor(0xe6, 0xec, 0xf8) : tab.palette().color(QPalette::Button),
          QColor(0x9a, 0x9a, 0x9a)};
}

// A tab drawn by itself rather than through a style sheet: the style sheet
// engine polished each of the thirty tabs at every showing and drew them
// slowly, which was a tenth of the main window's own start.
class AlphabetTab : public QToolButton {
 public:
  explicit AlphabetTab(const QString& letter, QWidget* parent) : QToolButton(parent) { setText(letter); }

  // The strip has the keyboard: its chosen tab has a dotted navy frame.
  void ShowFocus(bool shown) {
    focus_shown_ = shown;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const TabLook look = LookOf(*this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath outline;
    const qreal corner = 2 * kTabCornerRadius;
    outline.moveTo(frame.bottomLeft());
    outline.arcTo(QRectF(frame.left(), frame.top(), corner, corner), 180, -90);
    outline.arcTo(QRectF(frame.right() - corner, frame.top(), corner, corner), 90, -90);
    outline.lineTo(frame.bottomRight());
    outline.closeSubpath();
    painter.fillPath(outline, look.background);
    painter.setPen(focus_shown_ && isEnabled() ? QPen(kNavy, 1, Qt::DotLine) : QPen(look.border, 1));
    painter.drawPath(outline);
    QFont letter_font = font();
    letter_font.setBold(isChecked());
    painter.setFont(letter_font);
    painter.setPen(look.text);
    painter.drawText(rect(), Qt::AlignCenter, text());
  }
  void enterEvent(QEnterEvent* event) override {
    QToolButton::enterEvent(event);
    update();
  }
  void leaveEvent(QEvent* event) override {
    QToolButton::leaveEvent(event);
    update();
  }

 private:
  bool focus_shown_ = false;
};

}  // namespace

QStringList AlphabetLetters() {
  return {"A", "Á", "B", "C", "D", "E", "É", "F", "G", "H", "I", "J", "K", "L", "M",
          "N", "O", "Ö", "P", "Q", "R", "S", "T", "U", "Ü", "V", "W", "X", "Y", "Z"};
}

AlphabetTabs::AlphabetTabs(const QStringList& letters, QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::StrongFocus);
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  setMinimumWidth(kTabsPerNarrowRow * kTabWidth);
  setAccessibleName(QStringLiteral("Ábécé fülek"));
  setAccessibleDescription(QStringLiteral("A névjegyek közül az első ezzel a betűvel kezdődőre lép; nyilakkal választható."));

  auto* flow = new FlowLayout(this);
  group_.setExclusive(true);
  for (int i = 0; i < letters.size(); ++i) {
    auto* button = new AlphabetTab(letters[i], this);
    button->setCheckable(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(kTabWidth, kTabHeight);
    group_.addButton(button, i);
    flow->addWidget(button);
    buttons_.append(button);
  }
  if (!buttons_.isEmpty()) buttons_.first()->setChecked(true);
  connect(&group_, &QButtonGroup::idClicked, this, [this](int index) {
    setFocus(Qt::MouseFocusReason);
    Choose(index);
  });
}

void AlphabetTabs::setCurrentIndex(int index) {
  if (index < 0 || index >= count() || index == currentIndex()) return;
  ShowFocusOnCurrent(false);
  current_ = index;
  buttons_[index]->setChecked(true);
  ShowFocusOnCurrent(hasFocus());
}

void AlphabetTabs::Choose(int index) {
  if (index < 0 || index >= count() || index == current_) return;
  setCurrentIndex(index);
  emit currentChanged(index);
}

void AlphabetTabs::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Left:
      Choose(currentIndex() - 1);
      break;
    case Qt::Key_Right:
      Choose(currentIndex() + 1);
      break;
    case Qt::Key_Home:
      Choose(0);
      break;
    case Qt::Key_End:
      Choose(count() - 1);
      break;
    default:
      QWidget::keyPressEvent(event);
  }
}

void AlphabetTabs::focusInEvent(QFocusEvent* event) {
  ShowFocusOnCurrent(true);
  QWidget::focusInEvent(event);
}

void AlphabetTabs::focusOutEvent(QFocusEvent* event) {
  ShowFocusOnCurrent(false);
  QWidget::focusOutEvent(event);
}

void AlphabetTabs::ShowFocusOnCurrent(bool focused) {
  if (buttons_.isEmpty()) return;
  static_cast<AlphabetTab*>(buttons_[current_])->ShowFocus(focused);
}

}  // namespace qht
