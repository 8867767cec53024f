/*
 * Draws the label window's six button icons with QPainter, each as a painting function handed to
 * DrawnIcon. Shared helpers draw the two label boxes, a cross and the funnel, and the icons
 * combine them: select all adds ticks to the boxes, clearing adds a cross beside them, and undoing
 * the narrowing crosses the funnel. Every shape lies between 3 and 30 on both axes.
 */
#include "printing/label_window_icons.h"

#include <QPainter>
#include <QPainterPath>

#include "app/frame_icons.h"

namespace qht {
namespace {

// Shared pen colours: the outline ink, the ticks and the crosses.
const QColor kInk(0x33, 0x33, 0x33);
const QColor kTick(0x1e, 0x8a, 0x2e);
const QColor kCross(0xc8, 0x1e, 0x1e);

// Two label boxes one above the other.
void Boxes(QPainter& p) {
  p.setPen(QPen(kInk, 2));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(4, 4, 12, 10));
  // The boxes span x 4 to 16 and y 4 to 14 and 18 to 28; the ticks and the clearing cross are
  // drawn to their right.
  p.drawRect(QRectF(4, 18, 12, 10));
}

// Two diagonals through `centre`, each reaching `half` along both axes: half 5 at (24, 16) spans x
// and y 19 to 29.
void Cross(QPainter& p, QPointF centre, double half) {
  p.setPen(QPen(kCross, 3.5, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(centre + QPointF(-half, -half), centre + QPointF(half, half));
  p.drawLine(centre + QPointF(-half, half), centre + QPointF(half, -half));
}

void Funnel(QPainter& p) {
  QPainterPath funnel;
  funnel.moveTo(3, 5);
  funnel.lineTo(25, 5);
  funnel.lineTo(17, 16);
  funnel.lineTo(17, 27);
  funnel.lineTo(11, 24);
  funnel.lineTo(11, 16);
  // Closing runs from the stem's left side (11, 16) back to the top-left corner, so the fill
  // covers both the wide top and the narrow stem.
  funnel.closeSubpath();
  p.setPen(QPen(kInk, 1.5));
  p.setBrush(QColor(0x3a, 0x7b, 0xd5));
  p.drawPath(funnel);
}

}  // namespace

QIcon SelectAllIcon() {
  return DrawnIcon([](QPainter& p) {
    Boxes(p);
    p.setPen(QPen(kTick, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const double top : {4.0, 18.0}) {
      // For the top box (top 4) the tick runs through (18, 8), (22, 13) and (30, 3): down, then up
      // past the box's top.
      const QPointF points[] = {{18, top + 4}, {22, top + 9}, {30, top - 1}};
      p.drawPolyline(points, 3);
    }
  });
}

QIcon ClearSelectionIcon() {
  return DrawnIcon([](QPainter& p) {
    Boxes(p);
    Cross(p, QPointF(24, 16), 5);
  });
}

QIcon NarrowIcon() { return DrawnIcon(Funnel); }

QIcon UndoNarrowIcon() {
  return DrawnIcon([](QPainter& p) {
    Funnel(p);
    Cross(p, QPointF(25, 24), 4);
  });
}

QIcon PrintIcon() {
  return DrawnIcon([](QPainter& p) {
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 3, 14, 10));
    // The body is drawn after the upper sheet so it covers that sheet's lower part, and the lower
    // sheet comes last so it lies over the body.
    p.setBrush(QColor(0x8a, 0x8f, 0x99));
    p.drawRoundedRect(QRectF(3, 12, 26, 11), 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 19, 14, 10));
    p.setPen(QPen(kInk, 1));
    p.drawLine(QPointF(11, 23), QPointF(21, 23));
    p.drawLine(QPointF(11, 26), QPointF(19, 26));
  });
}

QIcon SettingsIcon() {
  return DrawnIcon([](QPainter& p) {
    p.setPen(QPen(kInk, 2, Qt::SolidLine, Qt::RoundCap));
    for (const double y : {8.0, 16.0, 24.0}) p.drawLine(QPointF(4, y), QPointF(28, y));
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(QColor(0xe0, 0x9a, 0x1c));
    for (const QPointF knob : {QPointF(11, 8), QPointF(21, 16), QPointF(14, 24)}) p.drawEllipse(knob, 3.5, 3.5);
  });
}

}  // namespace qht
