#pragma once
// The label window: which contacts to print on a label sheet, and how many.
#include <QDialog>

namespace qht {

class TNyomtat : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kMinimumWidth = 735;
  static constexpr int kMinimumHeight = 426;

  explicit TNyomtat(QWidget* parent = nullptr);
};

}  // namespace qht
