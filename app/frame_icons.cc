/*
 * Draws each button picture with QPainter on a 32-unit canvas and wraps it as a QIcon that holds
 * pixmaps of 16, 24, 32 and 48 pixels, so Qt picks a ready size instead of scaling a bitmap. Every
 * public function passes its drawing as a lambda to Drawn, and DrawnIcon opens the same path to
 * callers with a drawing of their own.
 */
#include "app/frame_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace qht {
namespace {

constexpr int kCanvas = 32;

// Draws on a 32 × 32 canvas and offers the picture at the sizes buttons use.
QIcon Drawn(const std::function<void(QPainter&)>& draw) {
  QIcon icon;
  for (const int size : {16, 24, 32, 48}) {
    QPixmap pixmap(size, size);
    // A new pixmap's contents are undefined, so it is cleared to transparent first; the area
    // outside each shape must show the button beneath.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The scale makes the canvas fill the pixmap: at 16 pixels one unit is 0.5 pixel, and at 48 it
    // is 1.5.
    painter.scale(size / double(kCanvas), size / double(kCanvas));
    draw(painter);
    icon.addPixmap(pixmap);
  }
  return icon;
}

// A solid triangle with its tip at tip_x on the canvas's middle line (y 16) and an upright base
// from y 7 to 25 at base_x. A tip left of the base points left.
QPolygonF Triangle(double tip_x, double base_x) {
  return QPolygonF({QPointF(tip_x, 16), QPointF(base_x, 7), QPointF(base_x, 25)});
}

}  // namespace

QIcon WebSearchIcon() {
  return Drawn([](QPainter& p) {
    p.setPen(QPen(QColor(0x1a, 0x56, 0xc8), 3.5));
    p.setBrush(QColor(0xe8, 0xf0, 0xff));
    // A magnifying glass: a filled ring centred at (13, 13) and a thick round-capped handle
    // running to the lower right.
    p.drawEllipse(QPointF(13, 13), 8.5, 8.5);
    p.setPen(QPen(QColor(0x33, 0x33, 0x33), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(20, 20), QPointF(28, 28));
  });
}

QIcon MapIcon() {
  return Drawn([](QPainter& p) {
    QPainterPath pin;
    pin.moveTo(16, 30);
    pin.cubicTo(6, 18, 6, 14, 6, 12);
    // The arc runs from the left side (180°) clockwise over the top to the right side of a 20-wide
    // circle, joining the two curves that meet at the point at (16, 30).
    pin.arcTo(QRectF(6, 2, 20, 20), 180, -180);
    pin.cubicTo(26, 14, 26, 18, 16, 30);
    p.setPen(QPen(QColor(0x8a, 0x10, 0x10), 1.5));
    p.setBrush(QColor(0xd9, 0x30, 0x25));
    p.drawPath(pin);
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(16, 12), 4, 4);
  });
}

QIcon SkypeIcon() {
  return Drawn([](QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x00, 0xaf, 0xf0));
    p.drawEllipse(QRectF(2, 2, 28, 28));
    QFont font;
    font.setBold(true);
    font.setPixelSize(21);
    p.setFont(font);
    p.setPen(Qt::white);
    // The letter is centred in the same 28-unit square as the disc behind it.
    p.drawText(QRectF(2, 2, 28, 28), Qt::AlignCenter, QStringLiteral("S"));
  });
}

QIcon PhotoIcon() {
  return Drawn([](QPainter& p) {
    p.setPen(QPen(QColor(0x44, 0x44, 0x44), 2));
    p.setBrush(QColor(0xdd, 0xee, 0xff));
    p.drawRoundedRect(QRectF(3, 6, 26, 20), 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3c, 0x9a, 0x3c));
    p.drawPolygon(QPolygonF({QPointF(5, 24), QPointF(13, 13), QPointF(19, 20), QPointF(22, 17), QPointF(27, 24)}));
    p.setBrush(QColor(0xf2, 0xc0, 0x1e));
    p.drawEllipse(QPointF(22, 11), 2.5, 2.5);
  });
}

QIcon CollectorIcon() {
  return Drawn([](QPainter& p) {
    p.setPen(QPen(QColor(0x40, 0x40, 0x70), 2));
    p.setBrush(QColor(0xff, 0xf6, 0xd5));
    p.drawRect(QRectF(3, 8, 26, 18));
    p.drawPolyline(QPolygonF({QPointF(3, 8), QPointF(16, 18), QPointF(29, 8)}));
  });
}

QIcon NavigatorIcon(NavigatorStep step) {
  return Drawn([step](QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x00, 0x00, 0x80));
    // The steps are mirror images about x = 16: Prior (tip 9, base 22) against Next (tip 23, base
    // 10), and First and Last add a 3-unit bar beside the tip at x 7 and x 22.
    switch (step) {
      case NavigatorStep::First:
        p.drawRect(QRectF(7, 7, 3, 18));
        p.drawPolygon(Triangle(11, 24));
        break;
      case NavigatorStep::Prior:
        p.drawPolygon(Triangle(9, 22));
        break;
      case NavigatorStep::Next:
        p.drawPolygon(Triangle(23, 10));
        break;
      case NavigatorStep::Last:
        p.drawPolygon(Triangle(21, 8));
        p.drawRect(QRectF(22, 7, 3, 18));
        break;
    }
  });
}

QIcon FallbackProgramIcon() {
  return Drawn([](QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1c, 0x3f, 0x8c));
    p.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
    QFont font;
    font.setBold(true);
    font.setPixelSize(12);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(1, 1, 30, 30), Qt::AlignCenter, QStringLiteral("QHT"));
  });
}

QIcon DrawnIcon(const std::function<void(QPainter&)>& draw) { return Drawn(draw); }

}  // namespace qht
