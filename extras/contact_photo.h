#pragma once
// The contact's photo on the main window: the button that shows or attaches
// it in the photo window, and the mark that tells whether the current
// contact has one.
#include <QObject>

#include "app/program_state.h"

class QLabel;
class QToolButton;

namespace qht {

class TFenykepForm;

class ContactPhoto : public QObject {
  Q_OBJECT
 public:
  // The controls are made as children of `window`, which places them.
  ContactPhoto(ProgramState& state, QWidget* window);

  // The photo window the button shows; the program makes it after the main window.
  void SetPhotoWindow(TFenykepForm* window) { photo_window_ = window; }

  // The mark of the contact `azon` (`has_contact` false when none is shown).
  void ShowFor(int azon, bool has_contact);
  // The photo window of the current contact, until it closes; then the mark anew.
  void KepGombClick();

  QToolButton* KepGomb;
  QLabel* VanKep;

 private:
  ProgramState& state_;
  TFenykepForm* photo_window_ = nullptr;
};

}  // namespace qht
