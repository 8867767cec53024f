#include "extras/fenykep_form.h"

namespace qht {

TFenykepForm::TFenykepForm(ProgramState& state, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), state_(state) {
  setObjectName(QStringLiteral("FenykepForm"));
  setWindowTitle(QStringLiteral("Foto"));
  setSizeGripEnabled(true);
  setMinimumSize(kMinimumWidth, kMinimumHeight);
  resize(kInitialWidth, kInitialHeight);
}

}  // namespace qht
