#include "printing/qr1_report.h"

namespace qht {

TQR1::TQR1(ProgramState& state, QWidget* parent)
    : QWidget(parent, Qt::Window), state_(state) {
  setObjectName(QStringLiteral("QR1"));
  setWindowTitle(QStringLiteral("Etikett nyomtatási kép"));
}

}  // namespace qht
