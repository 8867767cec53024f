#pragma once
// The label window: every contact as a prospective address label, how many
// of each to print, where on a partly used sheet printing starts, frames or
// none, and the print run through the label report.
#include <QDialog>

#include <functional>

#include "app/program_state.h"
#include "printing/label_looks.h"
#include "tables/qh_table.h"

class QCheckBox;
class QLayout;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableView;
class QToolButton;

namespace qht {

class CountDelegate;
class SelectionModel;
class TQR1;

class TNyomtat : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kMinimumWidth = 735;
  static constexpr int kMinimumHeight = 426;
  static constexpr int kMostBlankPositions = 21;

  TNyomtat(ProgramState& state, QWidget* parent = nullptr);
  ~TNyomtat() override;

  // The report printed through, and where the label lines' looks come from
  // (the settings dialog's lines, as the frame wires them); without a source,
  // as the settings file has them.
  void UseWindows(TQR1* report, std::function<LabelLineLooks()> line_looks);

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

 signals:
  // Opening: the settings dialog's lines show the settings again.
  void SettingsRefreshNeeded();
  // "Beállítás": the settings dialog, on its label page.
  void LabelSettingsRequested();

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLayout* BuildToolBar();
  void BuildGrid();
  void ShowMarkedCount();
  // A count being typed counts without Enter too: the toolbar's actions and
  // the column titles post it first.
  void CommitTypedCount();
  // Posts a count typed into the list and brings the counter up to date; false when none was typed.
  bool PostTypedCount();
  std::string LabelPrintPath() const;

  ProgramState& state_;
  TQR1* report_ = nullptr;
  std::function<LabelLineLooks()> line_looks_;
  CountDelegate* counts_ = nullptr;
};

}  // namespace qht
