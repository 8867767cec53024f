#pragma once
// The photo window of the current contact.
#include <QDialog>

#include "app/program_state.h"

namespace qht {

class TFenykepForm : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kInitialWidth = 241;
  static constexpr int kInitialHeight = 311;
  static constexpr int kMinimumWidth = 232;
  static constexpr int kMinimumHeight = 303;

  TFenykepForm(ProgramState& state, QWidget* parent = nullptr);

 private:
  ProgramState& state_;
};

}  // namespace qht
