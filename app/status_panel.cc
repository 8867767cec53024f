/*
 * Sizes a status bar label to the widest of its texts, measured in the label's own font.
 */
#include "app/status_panel.h"

#include <QLabel>

namespace qht {

void FitStatusPanel(QLabel* panel, int least_width, const QStringList& texts) {
  // Without texts only a minimum is set, so the layout may still widen the panel.
  if (texts.isEmpty()) {
    panel->setMinimumWidth(least_width);
    return;
  }
  const QFontMetrics metrics = panel->fontMetrics();
  // Room for both frame sides, both margins and one average character; a frame of 1, a margin of 0
  // and an average of 7 give 9 pixels beyond the text.
  const int room = 2 * panel->frameWidth() + panel->margin() * 2 + metrics.averageCharWidth();
  int width = least_width;
  for (const QString& text : texts) width = std::max(width, metrics.horizontalAdvance(text) + room);
  panel->setFixedWidth(width);
}

}  // namespace qht
