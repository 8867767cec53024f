/*
 * Tests the label layout against the default settings and single changes to them: column width and
 * first left edge, how many labels one column and one sheet hold, exact places in the flow, line
 * boxes, and the alignment and style codes in both directions. Each settings case goes through
 * ConfigureReport, as a print run does, so clamping and the left allowance are tested along with
 * the layout.
 */
#include "printing/label_layout.h"

#include <gtest/gtest.h>

#include <functional>

namespace qht {
namespace {

// Without a change, the defaults are returned as they are.
Settings WithDefaults(const std::function<void(Settings&)>& change = {}) {
  Settings settings = DefaultSettings("/opt/qht/");
  if (change) change(settings);
  return settings;
}

// How many labels stand in the first column of the first sheet, and on the first sheet.
std::pair<int, int> LabelsPerColumnAndSheet(const ReportLayout& layout) {
  // 500 is more than the first sheet holds in any case below (at most 105), so the loop always
  // reaches page 1.
  const auto places = FlowLabels(layout, 500);
  int in_column = 0, on_sheet = 0;
  for (const LabelPlace& place : places) {
    if (place.page != 0) break;
    ++on_sheet;
    // A label counts as part of column 0 when its left edge equals ColumnLeft(0); both values come
    // from the same calculation, so the equality is exact.
    if (place.rect.left == layout.ColumnLeft(0)) ++in_column;
  }
  return {in_column, on_sheet};
}

TEST(LabelLayoutTest, FlowOverTheSheet) {
  struct Case {
    const char* what;
    std::function<void(Settings&)> change;
    double width;
    double first_left;
    int per_column;
    int per_sheet;
  };
  // Defaults give three 63 mm columns with seven 38 mm labels each. Fifteen columns leave (195 −
  // 14 × 3) / 15 = 10.2 mm. 26.7 mm labels reach ten rows only through the tolerance. Columns 0 is
  // treated as one column, and a label taller than the page still takes one place per column.
  const Case cases[] = {
      {"defaults", {}, 63.0, 8.0, 7, 21},
      {"one column", [](Settings& s) { s.label_columns = 1; }, 195.0, 8.0, 7, 7},
      {"fifteen columns", [](Settings& s) { s.label_columns = 15; }, 10.2, 8.0, 7, 105},
      {"left margin 0", [](Settings& s) { s.margin_left_mm = 0; }, (210 - 1 - 7 - 6) / 3.0, 1.0, 7, 21},
      {"exact fit", [](Settings& s) { s.label_height_mm = 26.7; }, 63.0, 8.0, 10, 30},
      {"columns 0 from a hand-edited file", [](Settings& s) { s.label_columns = 0; }, 195.0, 8.0, 7, 7},
      {"taller than the page", [](Settings& s) { s.label_height_mm = 400; }, 63.0, 8.0, 1, 3},
  };
  for (const Case& c : cases) {
    const ReportLayout layout = ConfigureReport(WithDefaults(c.change));
    EXPECT_NEAR(layout.ColumnWidth(), c.width, 1e-9) << c.what;
    EXPECT_NEAR(layout.ColumnLeft(0), c.first_left, 1e-9) << c.what;
    EXPECT_EQ(LabelsPerColumnAndSheet(layout), std::make_pair(c.per_column, c.per_sheet)) << c.what;
  }
}

TEST(LabelLayoutTest, LabelsFillColumnsTopDownThenTheNextSheet) {
  const ReportLayout layout = ConfigureReport(WithDefaults());
  const auto places = FlowLabels(layout, 22);
  // The first label stands at the top margin (15) and the first column's left edge (8).
  EXPECT_EQ(places[0], (LabelPlace{0, {8.0, 15.0, 63.0, 38.0}}));
  EXPECT_EQ(places[6].rect.top, 15.0 + 6 * 38.0);
  // Label 7 opens column 1 at 8 + 63 + 3 = 74.
  EXPECT_EQ(places[7], (LabelPlace{0, {74.0, 15.0, 63.0, 38.0}}));
  // Label 20 is the last one in column 2, at 15 + 6 × 38 = 243.
  EXPECT_EQ(places[20], (LabelPlace{0, {140.0, 243.0, 63.0, 38.0}}));
  // With "Első cimke" 22 the 21 blank positions fill the first sheet.
  EXPECT_EQ(places[21], (LabelPlace{1, {8.0, 15.0, 63.0, 38.0}}));
}

TEST(LabelLayoutTest, LineBoxesStandBelowEachOtherAsWideAsTheLabel) {
  const ReportLayout layout = ConfigureReport(WithDefaults());
  const MmRect label{74.0, 53.0, 63.0, 38.0};
  // 53 + 1.59 = 54.59 from the top, and 74 + 0.26 for the indent.
  EXPECT_EQ(LineBox(layout, label, 1), (MmRect{74.26, 54.59, 63.0, 5.8}));
  EXPECT_NEAR(LineBox(layout, label, 4).top, 54.59 + 3 * 5.8, 1e-9);
  EXPECT_EQ(LineBox(layout, label, 4).left, 74.26);
  EXPECT_EQ(LineBox(layout, label, 5).left, 74.0);
}

TEST(LabelLayoutTest, AlignmentCodes) {
  struct Case {
    std::array<int, kLabelRowCount> codes;
    std::array<LineAlignment, kLabelRowCount> alignments;
  };
  using enum LineAlignment;
  const Case cases[] = {
      {{0, 1, 2, 1, 0}, {Left, Centre, Right, Centre, Left}},
      {{0, 2, 5, 1, 1}, {Left, Right, Right, Centre, Centre}},
      {{-1, 0, 9, 9, 9}, {Centre, Left, Left, Left, Left}},
  };
  for (const Case& c : cases) {
    std::array<LabelRow, kLabelRowCount> rows;
    for (int n = 0; n < kLabelRowCount; ++n) rows[n].alignment = c.codes[n];
    EXPECT_EQ(LineAlignments(rows), c.alignments);
  }
}

TEST(LabelLayoutTest, StyleCodesBothWays) {
  EXPECT_EQ(StyleOfCode(0), (LineStyle{false, false}));
  EXPECT_EQ(StyleOfCode(1), (LineStyle{true, false}));
  EXPECT_EQ(StyleOfCode(2), (LineStyle{false, true}));
  EXPECT_EQ(StyleOfCode(3), (LineStyle{true, true}));
  // Codes outside 0 … 3 give nothing.
  EXPECT_EQ(StyleOfCode(4), std::nullopt);
  EXPECT_EQ(StyleOfCode(-1), std::nullopt);

  EXPECT_EQ(StyleCode(true, false, false, false), 1);
  EXPECT_EQ(StyleCode(false, true, false, false), 2);
  EXPECT_EQ(StyleCode(true, true, false, false), 3);
  // Underline or strike-out give 0 whatever the weight and slant.
  EXPECT_EQ(StyleCode(true, false, true, false), 0);
  EXPECT_EQ(StyleCode(true, true, false, true), 0);
}

}  // namespace
}  // namespace qht
