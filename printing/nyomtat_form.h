#pragma once
// The label window: every contact as a prospective address label, how many
// of each to print, where on a partly used sheet printing starts, frames or
// none, and the print run through the label report.
#include <QDialog>

#include "app/program_state.h"
#include "tables/qh_table.h"

class QCheckBox;
class QLayout;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableView;
class QToolButton;

namespace qht {

class SelectionModel;
class TBeallitasForm;
class TQR1;

class TNyomtat : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kMinimumWidth = 735;
  static constexpr int kMinimumHeight = 426;
  static constexpr int kMostBlankPositions = 21;

  TNyomtat(ProgramState& state, QWidget* parent = nullptr);
  ~TNyomtat() override;

  // The settings dialog that holds the lines' looks and is opened from here, and the report printed through.
  void UseWindows(TBeallitasForm* settings, TQR1* report);

  // The selection list made anew from the contacts, in their present order.
  void BuildSelectionTable();
  // The selected contacts' labels appended to the print table.
  void BuildPrintTable();

  // Handlers, by the program's names.
  void Msn_AllClick();
  void Msn_DelClick();
  void Msn_NyClick();
  void Msn_BeallClick();
  void Ny_ValasztTitleClick(int column);
  // Enter in the list: a count being typed is posted and the counter brought up to date.
  void Ny_ValasztEnter();

  TQhTable NyTemp{"NyTemp"};  // the selection list
  TQhTable Temp{"Temp"};      // the labels of a print run

  QToolButton* Msn_All;
  QToolButton* Msn_Del;
  QToolButton* Msn_Szuk;
  QToolButton* Msn_tSzukites;
  QToolButton* Msn_Ny;
  QToolButton* Msn_Beall;
  QLabel* Label1;
  QSpinBox* UresCimke;
  QCheckBox* Msn_Ch5;
  QLabel* Jelolt;
  QPushButton* Kilep;
  QTableView* Ny_Valaszt;
  SelectionModel* Ny_ValasztModel;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLayout* BuildToolBar();
  void BuildGrid();
  void ShowMarkedCount();
  std::string LabelPrintPath() const;

  ProgramState& state_;
  TBeallitasForm* settings_ = nullptr;
  TQR1* report_ = nullptr;
};

}  // namespace qht
