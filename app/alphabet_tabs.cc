#include "app/alphabet_tabs.h"

#include <QKeyEvent>
#include <QStyle>

#include "app/flow_layout.h"

namespace qht {
namespace {

constexpr int kTabWidth = 41;
constexpr int kTabHeight = 18;
constexpr int kTabsPerNarrowRow = 15;

const char* const kTabStyle =
    "QToolButton { color: #000080; background: palette(button); border: 1px solid #9a9a9a;"
    " border-top-left-radius: 3px; border-top-right-radius: 3px; padding: 0px; }"
    "QToolButton:hover { background: #e6ecf8; }"
    "QToolButton:checked { background: palette(base); border-color: #5a5a8a; font-weight: bold; }"
    "QToolButton[stripFocus=\"true\"] { border: 1px dotted #000080; }"
    "QToolButton:disabled { color: #a0a0a0; background: #ececec; border-color: #c8c8c8; }"
    "QToolButton:checked:disabled { background: #f6f6f6; }";

}  // namespace

QStringList AlphabetLetters() {
  return {"A", "Á", "B", "C", "D", "E", "É", "F", "G", "H", "I", "J", "K", "L", "M",
          "N", "O", "Ö", "P", "Q", "R", "S", "T", "U", "Ü", "V", "W", "X", "Y", "Z"};
}

AlphabetTabs::AlphabetTabs(const QStringList& letters, QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setStyleSheet(QString::fromLatin1(kTabStyle));
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  setMinimumWidth(kTabsPerNarrowRow * kTabWidth);
  setAccessibleName(QStringLiteral("Ábécé fülek"));
  setAccessibleDescription(QStringLiteral("A névjegyek közül az első ezzel a betűvel kezdődőre lép; nyilakkal választható."));

  auto* flow = new FlowLayout(this);
  group_.setExclusive(true);
  for (int i = 0; i < letters.size(); ++i) {
    auto* button = new QToolButton(this);
    button->setText(letters[i]);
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
  QToolButton* button = buttons_[current_];
  button->setProperty("stripFocus", focused);
  button->style()->unpolish(button);
  button->style()->polish(button);
}

}  // namespace qht
