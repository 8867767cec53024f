#pragma once
// The e-mail collector window: the addresses gathered for one mail.
#include <QWidget>

#include "app/program_state.h"

namespace qht {

class TEmailGyujtoForm : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kFixedWidth = 376;
  static constexpr int kMinimumHeight = 200;
  static constexpr int kInitialHeight = 400;

  TEmailGyujtoForm(ProgramState& state, QWidget* parent = nullptr);

 private:
  ProgramState& state_;
};

}  // namespace qht
