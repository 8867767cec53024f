#include "printing/nyomtat_form.h"

namespace qht {

TNyomtat::TNyomtat(ProgramState& state, QWidget* parent)
    : QDialog(parent), state_(state) {
  setObjectName(QStringLiteral("Nyomtat"));
  setWindowTitle(QStringLiteral("Etikett nyomtatás"));
  setMinimumSize(kMinimumWidth, kMinimumHeight);
}

}  // namespace qht
