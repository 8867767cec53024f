#pragma once
// Paints a print run's labels onto the sheets of a printer, a preview or a
// PDF, in millimetres from the paper's corner.
#include <QPrinter>
#include <vector>

#include "printing/label_layout.h"
#include "printing/label_looks.h"
#include "printing/label_text.h"

namespace qht {

// A4 portrait, one copy, the whole paper addressable: label sheets are
// measured from the paper's edge, not from a printer's margins.
void SetUpLabelPrinter(QPrinter& printer);

// Each label in its place of the flow: line 1 wraps at word boundaries and
// keeps the rows its box holds, lines 2 to 5 stay on one row; every line is
// clipped to its box. With `frame` a frame goes round every label, blank
// ones included. An empty run still gives one empty sheet. False when the
// printer cannot be painted on.
bool PaintLabels(QPrinter& printer, const ReportLayout& layout, const LabelLineLooks& looks, bool frame,
                 const std::vector<LabelLines>& labels);

// The same painting into a PDF file; false when the file cannot be written.
bool PrintLabelsToPdf(const QString& path, const ReportLayout& layout, const LabelLineLooks& looks, bool frame,
                      const std::vector<LabelLines>& labels);

}  // namespace qht
