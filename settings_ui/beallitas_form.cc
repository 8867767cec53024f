#include "settings_ui/beallitas_form.h"

namespace qht {

TBeallitasForm::TBeallitasForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("BeallitasForm"));
  setWindowTitle(QStringLiteral("Beállítások"));
  resize(520, 460);
}

}  // namespace qht
