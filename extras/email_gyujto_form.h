#pragma once
// The e-mail collector window: the addresses gathered for one mail, their
// count, and the buttons that delete and retype them and hand them all to
// the desktop's mail program as one new message. It does not block the main
// window, where browsing and collecting go on.
#include <QWidget>

#include "app/program_state.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTableView;

namespace qht {

class CollectorModel;

class TEmailGyujtoForm : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kFixedWidth = 376;
  static constexpr int kMinimumHeight = 200;
  static constexpr int kInitialHeight = 400;

  TEmailGyujtoForm(ProgramState& state, QWidget* parent = nullptr);

  // Adds the address at the end of the collector and makes it the current
  // entry; false, and nothing added, when it is collected already.
  bool Collect(char type, const std::string& email);
  // Shows the window and brings it to the front.
  void ShowInFront();

  void TorlesGombClick();
  void C_GombClick() { Retype('C'); }
  void M_GombClick() { Retype('M'); }
  void T_GombClick() { Retype('T'); }
  void RendbenGombClick();
  void MegsemGombClick() { close(); }

  QTableView* emailGrid;
  QLabel* Lablec;
  QPushButton* TorlesGomb;
  QCheckBox* cbMind;
  QPushButton* C_Gomb;
  QPushButton* M_Gomb;
  QPushButton* T_Gomb;
  QPushButton* RendbenGomb;
  QPushButton* MegsemGomb;

 private:
  void BuildGrid();
  QWidget* BuildButtons();
  void ConnectKeys();
  void Retype(char type);
  // The entry the grid is on; the first when it is on none.
  int CurrentRow() const;
  void WriteStatusLine();

  ProgramState& state_;
  CollectorModel* model_;
};

}  // namespace qht
