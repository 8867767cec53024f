#pragma once
// The alphabet tab strip above the grid: one tab per initial letter, wrapping
// into several rows when the window is narrow. Exactly one tab is selected;
// the strip is one stop of the Tab key and the arrow keys move the selection.
#include <QButtonGroup>
#include <QStringList>
#include <QToolButton>
#include <QWidget>

namespace qht {

class AlphabetTabs : public QWidget {
  Q_OBJECT
 public:
  explicit AlphabetTabs(const QStringList& letters, QWidget* parent = nullptr);

  int count() const { return static_cast<int>(buttons_.size()); }
  QString tabText(int index) const { return buttons_.at(index)->text(); }
  QToolButton* tabButton(int index) const { return buttons_.at(index); }
  int currentIndex() const { return current_; }
  // Selects a tab without announcing it, as a program change is no user choice.
  void setCurrentIndex(int index);

 signals:
  // The user chose another tab, by mouse or key.
  void currentChanged(int index);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void Choose(int index);
  void ShowFocusOnCurrent(bool focused);

  QButtonGroup group_;
  QList<QToolButton*> buttons_;
  int current_ = 0;
};

// The 30 letters, in the order of the strip.
QStringList AlphabetLetters();

}  // namespace qht
