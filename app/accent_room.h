#pragma once
// DejaVu Sans, Debian's default face, draws the accents of capitals such as
// "Ü", "Ő" and "Ú" above the font's ascent. A label no taller than its font
// cuts them off at its top edge, so labels whose text may start with such a
// capital get that much room above the text.
#include <QFont>

class QLabel;

namespace qht {

// How many pixels the accented Hungarian capitals of `font` reach above its ascent.
int AccentOverflow(const QFont& font);

// Adds the accent overflow of the label's font to its top margin.
void MakeRoomForAccents(QLabel* label);

}  // namespace qht
