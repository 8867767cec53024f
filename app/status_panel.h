#pragma once
// Status bar panels wide enough for what they show, in the font in use.
#include <QStringList>

class QLabel;

namespace qht {

// Fixes the panel's width at `least_width`, or wider where one of `texts`
// needs it; without texts the panel is only kept at least that wide.
void FitStatusPanel(QLabel* panel, int least_width, const QStringList& texts);

}  // namespace qht
