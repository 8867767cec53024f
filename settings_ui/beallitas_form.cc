#include "settings_ui/beallitas_form.h"

namespace qht {

TBeallitasForm::TBeallitasForm(ProgramState& state, QWidget* parent)
    : QDialog(parent), state_(state) {
  setObjectName(QStringLiteral("BeallitasForm"));
  setWindowTitle(QStringLiteral("Beállítások"));
  resize(520, 460);
}

}  // namespace qht
