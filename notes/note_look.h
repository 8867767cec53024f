#pragma once
// A note's stored colours and font as the desktop shows them. The desktop
// colour roles of the stored form ($80000000 + n) take the application
// palette's nearest role; Qt has no character sets, so a font keeps the one
// it was stored with.
#include <QColor>
#include <QFont>

#include "notes/font_text.h"

namespace qht {

QColor DesktopColor(ColorValue color);
ColorValue StoredColor(const QColor& color);

QFont DesktopFont(const FontSpec& font);
// `chosen` as a stored font: its face, size and style; pitch, colour and
// character set, which the desktop's font dialog does not choose, from `kept`.
FontSpec StoredFont(const QFont& chosen, const FontSpec& kept);

}  // namespace qht
