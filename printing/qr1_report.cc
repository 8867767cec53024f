#include "printing/qr1_report.h"

namespace qht {

TQR1::TQR1(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("QR1"));
  setWindowTitle(QStringLiteral("Etikett nyomtatási kép"));
}

}  // namespace qht
