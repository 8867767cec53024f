#pragma once
// The label report: the page the labels are laid out on for preview and print.
#include <QWidget>

namespace qht {

class TQR1 : public QWidget {
  Q_OBJECT
 public:
  explicit TQR1(QWidget* parent = nullptr);
};

}  // namespace qht
