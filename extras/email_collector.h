#pragma once
// The e-mail collector as the main window reaches it: the three buttons
// beside the e-mail field that collect its address as a main, copy or blind
// copy recipient, and the button that shows the collector window.
#include <QObject>

#include "app/program_state.h"

class QLineEdit;
class QToolButton;

namespace qht {

class TEmailGyujtoForm;

// The main window's controls the collector works with.
struct CollectorControls {
  QLineEdit* address;
  QToolButton* C_Gomb;
  QToolButton* M_Gomb;
  QToolButton* T_Gomb;
  QToolButton* GyujtoGomb;
};

class EmailCollector : public QObject {
  Q_OBJECT
 public:
  EmailCollector(ProgramState& state, const CollectorControls& controls, QObject* parent);

  // The collector window; the program makes it after the main window.
  void SetCollectorWindow(TEmailGyujtoForm* window) { window_ = window; }

  void C_GombClick() { Collect('C'); }
  void M_GombClick() { Collect('M'); }
  void T_GombClick() { Collect('T'); }
  void GyujtoGombClick();

 private:
  void Collect(char type);

  ProgramState& state_;
  CollectorControls controls_;
  TEmailGyujtoForm* window_ = nullptr;
};

}  // namespace qht
