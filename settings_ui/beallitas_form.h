#pragma once
// The settings dialog.
#include <QDialog>

#include "app/program_state.h"

namespace qht {

class TBeallitasForm : public QDialog {
  Q_OBJECT
 public:
  TBeallitasForm(ProgramState& state, QWidget* parent = nullptr);

 private:
  ProgramState& state_;
};

}  // namespace qht
