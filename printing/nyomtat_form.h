#pragma once
// The label window: which contacts to print on a label sheet, and how many.
#include <QDialog>

#include "app/program_state.h"

namespace qht {

class TNyomtat : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kMinimumWidth = 735;
  static constexpr int kMinimumHeight = 426;

  TNyomtat(ProgramState& state, QWidget* parent = nullptr);

 private:
  ProgramState& state_;
};

}  // namespace qht
