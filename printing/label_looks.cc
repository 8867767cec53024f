/*
 * Builds each label line's font and alignment from the settings' line rows: first the face and
 * size, then the style its code names, with alignments from LineAlignments. The colour stays
 * black, and QtAlignment maps an alignment for painting.
 */
#include "printing/label_looks.h"

#include "app/cp1250_input.h"

namespace qht {

void ApplyFontSettings(QFont& font, const LabelRow& row) {
  font.setFamily(FromCp1250(row.font_name));
  // A size of 0 or less keeps the font's present size.
  if (row.font_size > 0) font.setPointSize(row.font_size);
}

void ApplyStyleCode(QFont& font, int code) {
  const auto style = StyleOfCode(code);
  if (!style) return;
  // A font dialog names its style too ("Bold"), which outweighs weight and slant.
  font.setStyleName(QString());
  font.setBold(style->bold);
  font.setItalic(style->italic);
  // A style code carries neither effect, so both are cleared, and StyleCode of the result gives
  // the same code back.
  font.setUnderline(false);
  font.setStrikeOut(false);
}

LabelLineLooks LineLooksFromSettings(const Settings& settings) {
  LabelLineLooks looks;
  const auto alignments = LineAlignments(settings.label_rows);
  for (int n = 0; n < kLabelRowCount; ++n) {
    ApplyFontSettings(looks[n].font, settings.label_rows[n]);
    ApplyStyleCode(looks[n].font, settings.label_rows[n].font_style);
    looks[n].alignment = alignments[n];
  }
  return looks;
}

Qt::Alignment QtAlignment(LineAlignment alignment) {
  switch (alignment) {
    case LineAlignment::Left: return Qt::AlignLeft;
    case LineAlignment::Right: return Qt::AlignRight;
    case LineAlignment::Centre: break;
  }
  // Centre, and any value outside the enum, give centred text.
  return Qt::AlignHCenter;
}

}  // namespace qht
