#pragma once
// Where labels stand on an A4 sheet: the report set up from the page values,
// the flow of labels column by column over the sheets, the five line boxes of
// a label, and how a line's alignment and style codes read. All lengths are
// millimetres from the sheet's top left corner.
#include <array>
#include <optional>
#include <vector>

#include "app/settings.h"

namespace qht {

inline constexpr double kFirstLineTopMm = 1.59;
// Lines 1 to 4 stand this far in from the label's left edge, line 5 at the edge.
inline constexpr double kLineIndentMm = 0.26;

struct MmRect {
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
  bool operator==(const MmRect&) const = default;
};

// The report as a print run sets it up from the page values.
struct ReportLayout {
  int columns = 3;
  double top_margin = 0;
  double left_margin = 0;  // the allowance included
  double right_margin = 0;
  double bottom_margin = 0;
  double column_gap = 0;
  double label_height = 0;
  double line_height = 0;

  double ColumnWidth() const;
  double ColumnLeft(int column) const;  // column from 0
};

// The page values of `settings`; columns outside 1 … 15, which the dialog
// cannot show, are brought to the nearest end.
ReportLayout ConfigureReport(const Settings& settings);

struct LabelPlace {
  int page = 0;  // from 0
  MmRect rect;
  bool operator==(const LabelPlace&) const = default;
};

// Labels fill a sheet column by column, top down: the next label goes below
// the last while it fits above the bottom margin, else to the top of the next
// column, and after the last column onto a new sheet.
class LabelFlow {
 public:
  explicit LabelFlow(const ReportLayout& layout) : layout_(layout) {}
  LabelPlace Next();

 private:
  ReportLayout layout_;
  bool started_ = false;
  int page_ = 0;
  int column_ = 0;
  double top_ = 0;
};

std::vector<LabelPlace> FlowLabels(const ReportLayout& layout, int count);

// The box of line `line` (1 … 5) of the label at `label`: one line height
// tall, as wide as the label, each below the one before.
MmRect LineBox(const ReportLayout& layout, const MmRect& label, int line);

enum class LineAlignment { Left, Centre, Right };

// Each line's alignment from its code: 0 left, 1 centre, 2 right; any other
// code takes the alignment of the line above (centre on line 1).
std::array<LineAlignment, kLabelRowCount> LineAlignments(const std::array<LabelRow, kLabelRowCount>& rows);
int AlignmentCode(LineAlignment alignment);

struct LineStyle {
  bool bold = false;
  bool italic = false;
  bool operator==(const LineStyle&) const = default;
};

// 0 regular, 1 bold, 2 italic, 3 bold italic; nothing for any other code,
// which leaves a line's style as it is.
std::optional<LineStyle> StyleOfCode(int code);
// The code of a font's style: only a plain regular, bold, italic or bold
// italic has its own code; underline or strike-out make any style regular.
int StyleCode(bool bold, bool italic, bool underline, bool strike_out);

}  // namespace qht
