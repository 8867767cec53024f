#pragma once
// The desktop's styles draw no focus on a grid or a multi-line text box, so a
// user who moves with Tab loses sight of it there: a frame follows the focus
// onto such a control for as long as it has it.
#include <QObject>
#include <QPointer>

class QApplication;
class QFocusFrame;
class QWidget;

namespace qht {

class FocusFrameFollower : public QObject {
 public:
  explicit FocusFrameFollower(QApplication& app);
  ~FocusFrameFollower() override;

  // The control framed now, or null.
  QWidget* Framed() const;

 private:
  void Follow(QWidget* focused);

  QPointer<QFocusFrame> frame_;
};

}  // namespace qht
