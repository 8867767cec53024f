#include "app/focus_frame.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFocusFrame>
#include <QPainter>

namespace qht {
namespace {

// In the colour the style gives a focused line edit's frame.
class HighlightFocusFrame : public QFocusFrame {
 public:
  using QFocusFrame::QFocusFrame;

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), palette().highlight()); }
};

}  // namespace

FocusFrameFollower::FocusFrameFollower(QApplication& app) {
  connect(&app, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { Follow(now); });
}

FocusFrameFollower::~FocusFrameFollower() { delete frame_; }

QWidget* FocusFrameFollower::Framed() const { return frame_ != nullptr ? frame_->widget() : nullptr; }

void FocusFrameFollower::Follow(QWidget* focused) {
  delete frame_;
  // Grids, lists and text boxes are scroll areas; the boxes of one line show their focus themselves.
  auto* area = qobject_cast<QAbstractScrollArea*>(focused);
  if (area == nullptr) return;
  frame_ = new HighlightFocusFrame(area);
  frame_->setWidget(area);
}

}  // namespace qht
