#pragma once
// The photo window of the current contact: its picture, read from where it
// lies each time the window is shown, and the buttons that attach, replace
// and detach it. Only the picture's path is stored.
#include <QDialog>

#include "app/program_state.h"

class QCheckBox;
class QFrame;
class QImage;
class QImageReader;
class QLabel;
class QToolButton;

namespace qht {

class TFenykepForm : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kInitialWidth = 241;
  static constexpr int kInitialHeight = 311;
  static constexpr int kMinimumWidth = 232;
  static constexpr int kMinimumHeight = 303;
  static constexpr int kPanelHeight = 41;

  TFenykepForm(ProgramState& state, QWidget* parent = nullptr);

  // The window's content for the current contact: its picture, "Nincs kép!"
  // when it has none, or neither when its picture file is gone (said so).
  void FormShow();
  // Shows the picture of the current photo row, fitting the window to it when asked.
  void ShowPhoto();
  void Kep_hozzaadClick();
  void Kep_elveszClick();

  QLabel* Kep;
  QLabel* NincsKep;
  QFrame* Panel1;
  QToolButton* Kep_hozzaad;
  QToolButton* Kep_elvesz;
  QCheckBox* cb_Igazitas;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildPanel();
  QImage ReadPicture(QImageReader& reader) const;
  void ClearPicture();
  bool LocatePhotoRow();

  ProgramState& state_;
  TQhTable& k1_;
};

}  // namespace qht
