#pragma once
// The label report: every record of the print table is one label, its
// fields "SOR1" … "SOR5" the five lines. A print run sets it up from the page
// values and the lines' looks, then shows it in the preview window, from
// which the user prints.
#include <QObject>
#include <vector>

#include "app/program_state.h"
#include "printing/label_layout.h"
#include "printing/label_looks.h"
#include "printing/label_text.h"

class QPrinter;
class QWidget;

namespace qht {

class TQR1 : public QObject {
  Q_OBJECT
 public:
  TQR1(ProgramState& state, QObject* parent = nullptr);

  // The band's frame, all four sides together; off until the label window's "Keret" says otherwise.
  void SetFrame(bool on) { frame_ = on; }
  bool Frame() const { return frame_; }

  // The page values as the settings hold them now, and the lines' looks.
  void Configure(const LabelLineLooks& looks);
  const ReportLayout& Layout() const { return layout_; }
  const LabelLineLooks& Looks() const { return looks_; }

  void SetDataSet(TQhDataset* labels) { labels_ = labels; }

  // The preview window; returns when the user has closed it.
  void Preview(QWidget* parent);
  // The same sheets into a PDF file; false when it cannot be written.
  bool PrintToPdf(const QString& path);

 private:
  std::vector<LabelLines> Labels() const;
  void Paint(QPrinter& printer);

  ProgramState& state_;
  ReportLayout layout_;
  LabelLineLooks looks_;
  bool frame_ = false;
  TQhDataset* labels_ = nullptr;
};

}  // namespace qht
