#pragma once
// How a label line looks when printed: its font, colour and alignment.
#include <QColor>
#include <QFont>
#include <array>

#include "app/settings.h"
#include "printing/label_layout.h"

namespace qht {

struct LabelLineLook {
  QFont font;
  QColor colour = Qt::black;
  LineAlignment alignment = LineAlignment::Centre;
};
using LabelLineLooks = std::array<LabelLineLook, kLabelRowCount>;

// The face and size a line's settings name.
void ApplyFontSettings(QFont& font, const LabelRow& row);
// The style a code names, the whole style replaced; a code without a style
// leaves the font as it is.
void ApplyStyleCode(QFont& font, int code);

// The lines as the settings file has them, without anything picked in the
// settings dialog: the faces, sizes and styles of their codes, black.
LabelLineLooks LineLooksFromSettings(const Settings& settings);

Qt::Alignment QtAlignment(LineAlignment alignment);

}  // namespace qht
