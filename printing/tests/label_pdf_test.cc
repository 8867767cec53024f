// The label sheets as a PDF reader sees them: every line's words read back
// from the file stand where the layout puts its box, within half a millimetre.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <map>

#include "printing/label_layout.h"
#include "printing/label_looks.h"
#include "printing/label_painter.h"
#include "printing/tests/pdf_words.h"

namespace qht {
namespace {

// Used for tops and for left, right and middle positions alike.
constexpr double kToleranceMm = 0.5;

// Label i's line n reads "Lin" (a word of its own), after `blanks` blank labels.
std::vector<LabelLines> NumberedLabels(int blanks, int count) {
  // Blank labels have a single space on every line, so they take places on the sheet but give no
  // words to read back.
  std::vector<LabelLines> labels(static_cast<std::size_t>(blanks), LabelLines{" ", " ", " ", " ", " "});
  for (int i = 0; i < count; ++i) {
    LabelLines lines;
    for (int n = 1; n <= kLabelRowCount; ++n)
      lines[n - 1] = QStringLiteral("L%1x%2").arg(i).arg(n).toStdString();
    labels.push_back(lines);
  }
  return labels;
}

class LabelPdfTest : public testing::Test {
 protected:
  // Writes the PDF into the temporary folder and reads its words back. When ReadPdfWords yields
  // nothing, the result is empty and have_reader_ stays false, so the caller skips.
  std::vector<PdfWord> Print(const Settings& settings, const std::vector<LabelLines>& labels, bool frame) {
    const QString pdf = dir_.filePath(QStringLiteral("cimkek.pdf"));
    // EXPECT rather than ASSERT, so the words are still read and reported when printing fails.
    EXPECT_TRUE(PrintLabelsToPdf(pdf, ConfigureReport(settings), LineLooksFromSettings(settings), frame, labels));
    auto words = ReadPdfWords(pdf);
    if (!words) return {};
    have_reader_ = true;
    return *words;
  }

  QTemporaryDir dir_;
  // Once set, it stays true for the rest of the test.
  bool have_reader_ = false;
};

TEST_F(LabelPdfTest, WordsStandInTheirLineBoxes) {
  struct Case {
    const char* what;
    std::function<void(Settings&)> change;
    int blanks;
    int count;
  };
  // Each case changes the default settings, then prints `count` labels after `blanks` blank places
  // with frames on.
  const Case cases[] = {
      {"defaults, labels over two sheets", {}, 20, 3},
      {"one column from the sheet's edge, aligned left, centre and right",
       [](Settings& s) {
         s.label_columns = 1;
         s.margin_left_mm = 0;
         s.label_height_mm = 50;
         s.label_row_height_mm = 7;
         // Gives the five lines the codes 0, 1, 2, 0, 1. LineAlignments decides what each code
         // means, and the switch below checks that.
         for (int n = 0; n < kLabelRowCount; ++n) s.label_rows[n].alignment = n % 3;
         s.label_rows[1].font_size = 14;
       },
       0, 6},
      {"two columns, a code from a hand-edited file",
       [](Settings& s) {
         s.label_columns = 2;
         s.margin_top_mm = 10;
         s.label_gap_mm = 5;
         s.label_rows[0].alignment = 2;
         // Code 5 is outside the 0 to 2 used above. The check expects whatever alignment
         // LineAlignments makes of it.
         s.label_rows[2].alignment = 5;
       },
       1, 4},
  };
  for (const Case& c : cases) {
    // Fresh defaults for each case, so one case's changes do not carry into the next.
    Settings settings = DefaultSettings("/");
    if (c.change) c.change(settings);
    const ReportLayout layout = ConfigureReport(settings);
    const auto alignments = LineAlignments(settings.label_rows);
    // Places for blanks and labels together, so label i sits at index blanks + i and its page
    // comes from there.
    const auto places = FlowLabels(layout, c.blanks + c.count);
    const std::vector<PdfWord> words = Print(settings, NumberedLabels(c.blanks, c.count), true);
    // Checked after each print, because only reading a file shows whether the reader exists.
    if (!have_reader_) GTEST_SKIP() << "pdftotext missing";
    std::map<QString, PdfWord> by_text;
    for (const PdfWord& word : words) by_text[word.text] = word;
    // Blanks give no words. In the third case that leaves 4 × 5 = 20 distinct words, and any stray
    // or duplicate word changes the size.
    ASSERT_EQ(by_text.size(), static_cast<std::size_t>(c.count * kLabelRowCount)) << c.what;
    for (int i = 0; i < c.count; ++i) {
      const LabelPlace& place = places[static_cast<std::size_t>(c.blanks + i)];
      for (int n = 1; n <= kLabelRowCount; ++n) {
        const QString text = QStringLiteral("L%1x%2").arg(i).arg(n);
        SCOPED_TRACE(std::string(c.what) + " " + text.toStdString());
        ASSERT_TRUE(by_text.count(text));
        const PdfWord& word = by_text[text];
        // The line's box within that label's rectangle. Its top is checked whatever the alignment.
        const MmRect box = LineBox(layout, place.rect, n);
        EXPECT_EQ(word.page, place.page);
        EXPECT_NEAR(word.top, box.top, kToleranceMm);
        // The horizontal check follows the line's alignment: left edge, right edge, or midpoint of
        // the box.
        switch (alignments[n - 1]) {
          case LineAlignment::Left: EXPECT_NEAR(word.left, box.left, kToleranceMm); break;
          case LineAlignment::Right: EXPECT_NEAR(word.right, box.left + box.width, kToleranceMm); break;
          case LineAlignment::Centre:
            EXPECT_NEAR((word.left + word.right) / 2, box.left + box.width / 2, kToleranceMm);
            break;
        }
      }
    }
  }
}

// The words printed in the first label's line 1 box, row by row.
std::vector<QStringList> RowsOfFirstLine(const std::vector<PdfWord>& words, const Settings& settings) {
  const ReportLayout layout = ConfigureReport(settings);
  const MmRect box = LineBox(layout, FlowLabels(layout, 1)[0].rect, 1);
  std::map<long, QStringList> rows;  // by their top, in hundredths of a millimetre
  for (const PdfWord& word : words)
    if (word.top > box.top - kToleranceMm && word.top < box.top + box.height - kToleranceMm)
      rows[std::lround(word.top * 100)] << word.text;
  std::vector<QStringList> in_order;
  for (const auto& [top, row] : rows) in_order.push_back(row);
  return in_order;
}

TEST_F(LabelPdfTest, TheFirstLineWrapsAndKeepsOnlyTheRowsItsBoxHolds) {
  const LabelLines lines = {"Elso masodik harmadik negyedik otodik hatodik hetedik nyolcadik kilencedik tizedik "
                            "tizenegyedik tizenkettedik",
                            "A", "B", "C", "D"};
  Settings settings = DefaultSettings("/");
  // One row of 9-point type fits the 5.8 mm box; the words that wrap are not printed.
  std::vector<QStringList> rows = RowsOfFirstLine(Print(settings, {lines}, false), settings);
  if (!have_reader_) GTEST_SKIP() << "pdftotext missing";
  // The default box holds one row, so only the first row's words are printed.
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].front(), QStringLiteral("Elso"));
  EXPECT_FALSE(rows[0].contains(QStringLiteral("tizenkettedik")));

  // With a 9 mm box, two rows are printed, and the last word still falls beyond them.
  settings.label_row_height_mm = 9.0;
  rows = RowsOfFirstLine(Print(settings, {lines}, false), settings);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_FALSE(rows[1].contains(QStringLiteral("tizenkettedik")));
}

TEST_F(LabelPdfTest, AnEmptyRunIsOneEmptySheet) {
  const QString pdf = dir_.filePath(QStringLiteral("ures.pdf"));
  const Settings settings = DefaultSettings("/");
  // Even with no labels the file is written and the call succeeds.
  ASSERT_TRUE(PrintLabelsToPdf(pdf, ConfigureReport(settings), LineLooksFromSettings(settings), true, {}));
  const auto words = ReadPdfWords(pdf);
  if (!words) GTEST_SKIP() << "pdftotext missing";
  // The empty sheet has no words, not even from the frames.
  EXPECT_TRUE(words->empty());
}

TEST_F(LabelPdfTest, AFileThatCannotBeMadeIsRefused) {
  const Settings settings = DefaultSettings("/");
  // The subfolder "nincs" is never created, so the file cannot be opened and the call returns
  // false.
  EXPECT_FALSE(PrintLabelsToPdf(dir_.filePath(QStringLiteral("nincs/cimkek.pdf")), ConfigureReport(settings),
                                LineLooksFromSettings(settings), false, NumberedLabels(0, 1)));
}

}  // namespace
}  // namespace qht
