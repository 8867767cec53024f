#include "printing/qr1_report.h"

#include <QGuiApplication>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>

#include "printing/label_painter.h"
#include "printing/label_work_tables.h"

namespace qht {

TQR1::TQR1(ProgramState& state, QObject* parent) : QObject(parent), state_(state) {
  setObjectName(QStringLiteral("QR1"));
}

void TQR1::Configure(const LabelLineLooks& looks) {
  layout_ = ConfigureReport(state_.settings);
  looks_ = looks;
}

std::vector<LabelLines> TQR1::Labels() const {
  return labels_ != nullptr ? LabelsOf(*labels_) : std::vector<LabelLines>();
}

void TQR1::Paint(QPrinter& printer) { PaintLabels(printer, layout_, looks_, frame_, Labels()); }

void TQR1::Preview(QWidget* parent) {
  QPrinter printer(QPrinter::HighResolution);
  SetUpLabelPrinter(printer);
  QPrintPreviewDialog preview(&printer, parent);
  preview.setObjectName(QStringLiteral("QR1Preview"));
  preview.setWindowTitle(QStringLiteral("Etikett nyomtatási kép"));
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    preview.resize(screen->availableGeometry().size() * 0.85);
  connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* sheets) { Paint(*sheets); });
  preview.exec();
}

bool TQR1::PrintToPdf(const QString& path) { return PrintLabelsToPdf(path, layout_, looks_, frame_, Labels()); }

}  // namespace qht
