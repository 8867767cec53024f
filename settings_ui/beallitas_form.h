#pragma once
// The settings dialog: the owner's data, the look of the main window's link
// and phone fields, starting with the desktop, the reminder sound and the
// label layout. Page values, a line's font and the three check boxes take
// effect at once; a label line's fields, separator, alignment and style code
// on "Alkalmaz!"; the rest on "Rendben", which also writes the settings file.
#include <QDialog>
#include <array>

#include "app/program_state.h"
#include "printing/label_looks.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;

namespace qht {

class TBeallitasForm : public QDialog {
  Q_OBJECT
 public:
  // The names of the start-with-the-desktop entry, and of the one earlier versions made.
  static constexpr char kAutostartName[] = "QHT-Hívótár";
  static constexpr char kFormerAutostartName[] = "QHT";

  TBeallitasForm(ProgramState& state, QWidget* parent = nullptr);

  // The controls and the five line previews brought up to date from the settings.
  void FillSettingsDialog();
  // Opened from the label window: on the "Etikett címke" tab.
  void OpenOnLabelTab();
  // The lines as the next print run prints them: the previews' fonts, colours and alignments.
  LabelLineLooks LineLooks() const;

  // Handlers, by the program's names.
  void SelectLine(int line);  // 1 … 5
  void AlkalmazGombClick();
  void BetutipGombClick();
  void cb_AutoStartClick(bool checked);
  void cb_AlahuzClick(bool checked);
  void cb_TelszamokClick(bool checked);
  void Em_hangfTallozClick();
  void Em_hangfExit();
  void Lejatszas_GombClick();
  void RendbenGombClick();
  void VisszaGombClick();

  QTabWidget* PC1;
  QWidget* TS1;
  QWidget* TS3;
  QWidget* TS4;
  QWidget* TS5;
  // "Általános"
  QCheckBox* cb_AutoStart;
  QLineEdit* Tnev_edit;
  QLineEdit* TCim_edit;
  QLineEdit* Tadoszam_edit;
  QCheckBox* cb_Alahuz;
  QCheckBox* cb_Telszamok;
  QLabel* Helyek;  // where the data and the settings file are kept
  // "Etikett oldal"
  QDoubleSpinBox* Felsom;
  QDoubleSpinBox* Balm;
  QDoubleSpinBox* Jobbm;
  QDoubleSpinBox* Alsom;
  // "Etikett címke"
  std::array<QLabel*, kLabelRowCount> Sor{};  // Sor1 … Sor5
  QDoubleSpinBox* CMagassag;
  QSpinBox* COszlopok;
  QDoubleSpinBox* CTerkoz;
  QDoubleSpinBox* CSormagassag;
  QGroupBox* gSzoveg;
  QButtonGroup* gSzovegItems;
  QComboBox* Cmezok1;
  QComboBox* CSorElvalaszto;
  QComboBox* Cmezok2;
  QGroupBox* gTajol;
  QButtonGroup* gTajolItems;
  QPushButton* BetutipGomb;
  QPushButton* AlkalmazGomb;
  // "Emlékeztető"
  QCheckBox* cb_Ariaszt;
  QLineEdit* Em_hangf;
  QToolButton* Em_hangfTallozo;
  QPushButton* Lejatszas_Gomb;
  // Along the bottom
  QPushButton* RendbenGomb;
  QPushButton* VisszaGomb;

 signals:
  // The main window's e-mail and web fields are to follow the underline setting.
  void LinkLookChanged();
  // "Rendben": the settings file is to be written, as at the end of the program.
  void SettingsFileWriteRequested();
  // "Vissza" removed the settings file: the settings are to be read again, which gives their defaults.
  void SettingsReloadRequested();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* BuildGeneralPage();
  QWidget* BuildPagePage();
  QWidget* BuildLabelPage();
  QWidget* BuildLabelPreviews();
  QWidget* BuildLabelSizes();
  QWidget* BuildLineEditor();
  QWidget* BuildReminderPage();
  QLayout* BuildButtonBar();
  void ConnectPageValues();

  // Every showing: line 1 selected, the controls filled.
  void OpeningSteps();
  void ShowPageValues();
  // Brings the page values within an A4 sheet once one is typed, shows them and says what changed.
  void KeepPageOnSheet();
  void FillFieldLists();
  void ShowLinePreviews();
  int SelectedLine() const;  // 0 when none
  bool WarnUnlessWaveName();

  ProgramState& state_;
};

}  // namespace qht
