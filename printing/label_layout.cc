/*
 * Turns page settings into a report layout and places labels on A4 sheets with it. ConfigureReport
 * works on a corrected copy of the settings and adds the left margin allowance. LabelFlow::Next
 * moves one position down a column, on to the next column, or onto a new sheet, and takes the
 * horizontal place from ColumnWidth and ColumnLeft. LineBox divides a label into its line boxes,
 * and the remaining functions convert alignment and style codes to and from their enums.
 */
#include "printing/label_layout.h"

#include <algorithm>

namespace qht {
namespace {

// Lengths come from decimal settings; a label that fits exactly must not be
// pushed to the next column by a rounding error.
constexpr double kToleranceMm = 1e-6;

}  // namespace

// The printable width, less the gaps between columns, shared evenly. With the test defaults, (210
// − 8 − 7 − 2 × 3) / 3 = 63.
double ReportLayout::ColumnWidth() const {
  return (kSheetWidthMm - left_margin - right_margin - (columns - 1) * column_gap) / columns;
}

// With those values column 1 starts at 8 + (63 + 3) = 74.
double ReportLayout::ColumnLeft(int column) const { return left_margin + column * (ColumnWidth() + column_gap); }

ReportLayout ConfigureReport(const Settings& given) {
  // Values typed a moment ago in the settings dialog may not have been checked yet.
  Settings settings = given;
  // Columns outside 1 … 15 are brought to the nearest end in the copy, so the caller's settings
  // stay unchanged; columns 0 gives one column.
  KeepLabelPageOnSheet(settings);
  ReportLayout layout;
  layout.columns = settings.label_columns;
  layout.top_margin = settings.margin_top_mm;
  // The allowance is included here, so a left margin of 0 still starts labels at the allowance,
  // not at the paper's edge.
  layout.left_margin = settings.margin_left_mm + kLeftMarginAllowanceMm;
  layout.right_margin = settings.margin_right_mm;
  layout.bottom_margin = settings.margin_bottom_mm;
  layout.column_gap = settings.label_gap_mm;
  layout.label_height = settings.label_height_mm;
  layout.line_height = settings.label_row_height_mm;
  return layout;
}

LabelPlace LabelFlow::Next() {
  // Both values come from the previous label, before top_ moves; on the first call they are not
  // used.
  const double below = top_ + layout_.label_height;
  const double room = kSheetHeightMm - layout_.bottom_margin - below;
  if (!started_) {
    started_ = true;
    top_ = layout_.top_margin;
  } else if (room + kToleranceMm >= layout_.label_height) {
    top_ = below;
  } else {
    // A label taller than the page never fits below, so it still gets one place per column, each
    // at the top margin.
    top_ = layout_.top_margin;
    if (++column_ == layout_.columns) {
      column_ = 0;
      ++page_;
    }
  }
  return {page_, {layout_.ColumnLeft(column_), top_, layout_.ColumnWidth(), layout_.label_height}};
}

std::vector<LabelPlace> FlowLabels(const ReportLayout& layout, int count) {
  LabelFlow flow(layout);
  std::vector<LabelPlace> places;
  // A negative count gives an empty list; the clamp keeps it from turning into a huge size_t.
  places.reserve(static_cast<std::size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) places.push_back(flow.Next());
  return places;
}

MmRect LineBox(const ReportLayout& layout, const MmRect& label, int line) {
  const double indent = line < kLabelRowCount ? kLineIndentMm : 0.0;
  return {label.left + indent, label.top + kFirstLineTopMm + (line - 1) * layout.line_height, label.width,
          layout.line_height};
}

std::array<LineAlignment, kLabelRowCount> LineAlignments(const std::array<LabelRow, kLabelRowCount>& rows) {
  std::array<LineAlignment, kLabelRowCount> alignments{};
  LineAlignment above = LineAlignment::Centre;
  for (int n = 0; n < kLabelRowCount; ++n) {
    switch (rows[n].alignment) {
      case 0: above = LineAlignment::Left; break;
      case 1: above = LineAlignment::Centre; break;
      case 2: above = LineAlignment::Right; break;
      default: break;
    }
    alignments[n] = above;
  }
  return alignments;
}

int AlignmentCode(LineAlignment alignment) {
  switch (alignment) {
    case LineAlignment::Left: return 0;
    case LineAlignment::Right: return 2;
    case LineAlignment::Centre: break;
  }
  // Centre, and any value outside the enum, give 1.
  return 1;
}

std::optional<LineStyle> StyleOfCode(int code) {
  switch (code) {
    case 0: return LineStyle{false, false};
    case 1: return LineStyle{true, false};
    case 2: return LineStyle{false, true};
    case 3: return LineStyle{true, true};
    default: return std::nullopt;
  }
}

int StyleCode(bool bold, bool italic, bool underline, bool strike_out) {
  // Underline or strike-out force 0 even with bold or italic, so bold and underline reads back as
  // regular.
  if (underline || strike_out) return 0;
  return (bold ? 1 : 0) + (italic ? 2 : 0);
}

}  // namespace qht
