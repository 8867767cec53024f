#pragma once
// The label report: the page the labels are laid out on for preview and print.
#include <QWidget>

#include "app/program_state.h"

namespace qht {

class TQR1 : public QWidget {
  Q_OBJECT
 public:
  TQR1(ProgramState& state, QWidget* parent = nullptr);

 private:
  ProgramState& state_;
};

}  // namespace qht
