/*
 * Widens a label's top margin by how far accented capitals rise above its font's ascent.
 */
#include "app/accent_room.h"

#include <QFontMetrics>
#include <QLabel>
#include <algorithm>

namespace qht {

int AccentOverflow(const QFont& font) {
  const QFontMetrics metrics(font);
  const int top = metrics.boundingRect(QStringLiteral("ÁÉÍÓÖŐÚÜŰ")).top();
  // The bounding box top is negative above the baseline, so a top of -15 with an ascent of 13
  // gives 2 pixels, and accents that stay within the ascent give 0.
  return std::max(0, -top - metrics.ascent());
}

void MakeRoomForAccents(QLabel* label) {
  QMargins margins = label->contentsMargins();
  margins.setTop(margins.top() + AccentOverflow(label->font()));
  label->setContentsMargins(margins);
}

}  // namespace qht
