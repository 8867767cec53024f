#pragma once
// The contact's photo on the main window: the button that shows or attaches
// it and the mark that tells whether the current contact has one.
#include <QObject>

#include "app/program_state.h"

class QLabel;
class QToolButton;

namespace qht {

class ContactPhoto : public QObject {
  Q_OBJECT
 public:
  // The controls are made as children of `window`, which places them.
  ContactPhoto(ProgramState& state, QWidget* window);

  // The mark of the contact `azon` (`has_contact` false when none is shown).
  void ShowFor(int azon, bool has_contact);
  // The button works while the photo table is in use and no contact is being edited.
  void FollowEditing(bool editing);

  QToolButton* KepGomb;
  QLabel* VanKep;

 private:
  ProgramState& state_;
};

}  // namespace qht
