#include "printing/qr1_report.h"

#include <QGuiApplication>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>

#include "app/output_file_dialog.h"
#include "printing/label_painter.h"
#include "printing/label_work_tables.h"

namespace qht {
namespace {

// Qt's preview closes once it has printed; a print refused for its file name
// keeps it open, so that the user may print again under another name.
class LabelPreviewDialog : public QPrintPreviewDialog {
 public:
  using QPrintPreviewDialog::QPrintPreviewDialog;
  void RefusePrinting() { refused_ = true; }

  void done(int result) override {
    const bool keep_open = refused_ && result == QDialog::Accepted;
    refused_ = false;
    if (!keep_open) QPrintPreviewDialog::done(result);
  }

 private:
  bool refused_ = false;
};

}  // namespace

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
  LabelPreviewDialog preview(&printer, parent);
  preview.setObjectName(QStringLiteral("QR1Preview"));
  preview.setWindowTitle(QStringLiteral("Etikett nyomtatási kép"));
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    preview.resize(screen->availableGeometry().size() * 0.85);
  connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this, &preview](QPrinter* sheets) {
    // The print dialog's "print to file" may name any file, a table of the database set among them.
    const QString out = sheets->outputFileName();
    if (!out.isEmpty() && !MayWriteOutput(state_, *FileSystem::Default(), out.toStdString())) {
      sheets->setOutputFileName(QString());
      preview.RefusePrinting();
      return;
    }
    Paint(*sheets);
  });
  preview.exec();
}

bool TQR1::PrintToPdf(const QString& path) { return PrintLabelsToPdf(path, layout_, looks_, frame_, Labels()); }

}  // namespace qht
