#include "printing/label_painter.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QTextLayout>

#include "app/cp1250_input.h"

namespace qht {
namespace {

constexpr double kMmPerInch = 25.4;
constexpr double kFrameWidthMm = 0.2;
// A row that reaches this little past its box still counts as fitting.
constexpr double kFitTolerancePixels = 0.5;

class SheetPainter {
 public:
  SheetPainter(QPainter& painter, QPrinter& printer, const LabelLineLooks& looks)
      : painter_(painter), device_(printer), pixels_per_mm_(printer.resolution() / kMmPerInch), looks_(looks) {}

  void Frame(const MmRect& label) {
    // Line leaves the last line box as the clip, which would otherwise cut the frame.
    painter_.setClipping(false);
    painter_.setPen(QPen(Qt::black, kFrameWidthMm * pixels_per_mm_));
    painter_.setBrush(Qt::NoBrush);
    painter_.drawRect(Pixels(label));
  }

  void Line(int line, const MmRect& box, const std::string& text) {
    // Looks are counted from 0 and lines from 1.
    const LabelLineLook& look = looks_[line - 1];
    const QRectF rect = Pixels(box);
    // Text that runs past the box is cut off at its edges.
    painter_.setClipRect(rect);
    painter_.setPen(look.colour);
    painter_.setFont(look.font);
    if (line == 1) {
      WrappedLine(rect, look, FromCp1250(text));
    } else {
      painter_.drawText(rect, Qt::AlignTop | Qt::TextSingleLine | QtAlignment(look.alignment), FromCp1250(text));
    }
  }

 private:
  QRectF Pixels(const MmRect& mm) const {
    return {mm.left * pixels_per_mm_, mm.top * pixels_per_mm_, mm.width * pixels_per_mm_, mm.height * pixels_per_mm_};
  }

  // Rows after the first are printed only when they fit wholly in the box.
  void WrappedLine(const QRectF& rect, const LabelLineLook& look, QString text) {
    // "\r\n" is replaced first so that it becomes one break, not two; the lone \n and \r left
    // after it become breaks too.
    text.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    text.replace(u'\n', QChar::LineSeparator).replace(u'\r', QChar::LineSeparator);
    // The printer is the layout's device, so the rows are measured in the printer's pixels, the
    // same pixels the box uses.
    QTextLayout layout(text, look.font, &device_);
    QTextOption option(QtAlignment(look.alignment));
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    double y = 0;
    // Every row is laid out as wide as the box, and each starts where the one before it ended.
    for (QTextLine row = layout.createLine(); row.isValid(); row = layout.createLine()) {
      row.setLineWidth(rect.width());
      row.setPosition(QPointF(0, y));
      y += row.height();
    }
    layout.endLayout();
    for (int i = 0; i < layout.lineCount(); ++i) {
      const QTextLine row = layout.lineAt(i);
      // The first row is always drawn, even when it is too tall. Drawing stops at the first later
      // row that ends more than half a pixel below the box, so no row after it is drawn.
      if (i > 0 && row.y() + row.height() > rect.height() + kFitTolerancePixels) break;
      row.draw(&painter_, rect.topLeft());
    }
  }

  QPainter& painter_;
  QPaintDevice& device_;
  const double pixels_per_mm_;
  const LabelLineLooks& looks_;
};

}  // namespace

void SetUpLabelPrinter(QPrinter& printer) {
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setPageOrientation(QPageLayout::Portrait);
  // Coordinates then start at the paper's corner, as the layout measures them.
  printer.setFullPage(true);
  printer.setCopyCount(1);
}

bool PaintLabels(QPrinter& printer, const ReportLayout& layout, const LabelLineLooks& looks, bool frame,
                 const std::vector<LabelLines>& labels) {
  QPainter painter;
  // When painting cannot begin, nothing is painted and false is returned.
  if (!painter.begin(&printer)) return false;
  SheetPainter sheet(painter, printer, looks);
  LabelFlow flow(layout);
  int page = 0;
  for (const LabelLines& lines : labels) {
    const LabelPlace place = flow.Next();
    // Moves on one new page for each page the flow has advanced. An empty run adds no pages but
    // still gives the first sheet.
    for (; page < place.page; ++page) printer.newPage();
    if (frame) sheet.Frame(place.rect);
    for (int line = 1; line <= kLabelRowCount; ++line)
      sheet.Line(line, LineBox(layout, place.rect, line), lines[line - 1]);
  }
  return true;
}

bool PrintLabelsToPdf(const QString& path, const ReportLayout& layout, const LabelLineLooks& looks, bool frame,
                      const std::vector<LabelLines>& labels) {
  // The printer's resolution sets pixels_per_mm_, and so the scale of everything drawn.
  QPrinter printer(QPrinter::HighResolution);
  SetUpLabelPrinter(printer);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(path);
  // A PDF file that cannot be opened makes painter.begin fail, so the false result comes from
  // there.
  return PaintLabels(printer, layout, looks, frame, labels);
}

}  // namespace qht
