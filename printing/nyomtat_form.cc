#include "printing/nyomtat_form.h"

namespace qht {

TNyomtat::TNyomtat(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Nyomtat"));
  setWindowTitle(QStringLiteral("Etikett nyomtatás"));
  setMinimumSize(kMinimumWidth, kMinimumHeight);
}

}  // namespace qht
