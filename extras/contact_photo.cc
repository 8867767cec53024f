/*
 * Shows whether the current contact has a row in the photo table K1, and opens the photo window
 * when the button is pressed. After that window closes, the mark is set again for the current
 * contact.
 */
#include "extras/contact_photo.h"

#include <QLabel>
#include <QToolButton>

#include "app/frame_icons.h"
#include "app/handler_errors.h"
#include "app/icon_button.h"
#include "extras/fenykep_form.h"

namespace qht {

ContactPhoto::ContactPhoto(ProgramState& state, QWidget* window) : QObject(window), state_(state) {
  KepGomb = MakeIconButton(window, "KepGomb", QStringLiteral("Névjegyhez tartozó kép megjelenítése/csatolása [F4]"),
                           PhotoIcon());
  KepGomb->setIconSize(QSize(32, 32));
  VanKep = new QLabel(QStringLiteral("(Nincs kép csatolva)"), window);
  VanKep->setObjectName(QStringLiteral("VanKep"));
  connect(KepGomb, &QToolButton::clicked, this, ShowingErrors(state_.dialogs, this, &ContactPhoto::KepGombClick));
}

void ContactPhoto::ShowFor(int azon, bool has_contact) {
  TQhTable& photos = state_.tables.K1;
  if (!photos.Active()) return;
  // With no contact shown, the table is not searched and the mark reads that there is no photo.
  const bool has_photo = has_contact && photos.Locate("Azonosito", std::to_string(azon), 0);
  VanKep->setText(has_photo ? QStringLiteral("(Van kép csatolva)") : QStringLiteral("(Nincs kép csatolva)"));
}

void ContactPhoto::KepGombClick() {
  TQhTable& contacts = state_.tables.T1;
  // Nothing opens until SetPhotoWindow has been called and the contact table has a row.
  if (photo_window_ == nullptr || !contacts.Active() || contacts.IsEmpty()) return;
  photo_window_->exec();
  ShowFor(state_.tables.CurrentContactAzon(), true);
}

}  // namespace qht
