/*
 * Shows the splash as a frameless, always-on-top dialog of fixed size, painting a picture made
 * once when the dialog is built: the SVG resource when present, otherwise a drawn placeholder.
 * Each time it is shown it centres itself on the primary screen and starts a single-shot timer
 * whose timeout accepts the dialog, ending the exec that ShowModal runs. A right click closes it
 * early, and a left click opens the home page through the shell while the splash stays open.
 */
#include "frame/logo_form.h"

#include <QFile>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>

#include "app/shell/shell.h"

namespace qht {
namespace {

const QString kSplashResource = QStringLiteral(":/splash.svg");

// Until the artwork is in the resources the splash shows the program's name.
QPixmap PlaceholderPicture(const QSize& size) {
  // Made at the logical size with no pixel ratio, unlike the SVG picture.
  QPixmap pixmap(size);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient gradient(0, 0, 0, size.height());
  gradient.setColorAt(0, QColor(0x1c, 0x3f, 0x8c));
  gradient.setColorAt(1, QColor(0x0b, 0x1d, 0x45));
  painter.fillRect(pixmap.rect(), gradient);
  painter.setPen(Qt::white);
  QFont font = painter.font();
  font.setPointSize(20);
  font.setBold(true);
  painter.setFont(font);
  // The text rows sit at fixed heights that suit the 220x285 window.
  painter.drawText(QRect(0, 60, size.width(), 60), Qt::AlignCenter, QStringLiteral("QHT"));
  font.setPointSize(12);
  painter.setFont(font);
  painter.drawText(QRect(0, 120, size.width(), 30), Qt::AlignCenter, QStringLiteral("Hívótár"));
  font.setPointSize(8);
  font.setBold(false);
  painter.setFont(font);
  painter.drawText(QRect(0, size.height() - 40, size.width(), 30), Qt::AlignCenter, QStringLiteral("QuiboSoft"));
  return pixmap;
}

QPixmap SplashPicture(const QSize& size, qreal pixel_ratio) {
  // When the resource is missing, the placeholder is drawn instead.
  if (!QFile::exists(kSplashResource)) return PlaceholderPicture(size);
  QSvgRenderer renderer(kSplashResource);
  // Drawn at the screen's own resolution, so that it stays sharp when scaled.
  QPixmap pixmap(size * pixel_ratio);
  pixmap.setDevicePixelRatio(pixel_ratio);
  pixmap.fill(Qt::white);
  QPainter painter(&pixmap);
  // The painter works in logical units on a pixmap that carries the ratio; at a ratio of 2, a
  // 220x285 splash fills 440x570 pixels.
  renderer.render(&painter, QRectF(QPointF(0, 0), size));
  return pixmap;
}

}  // namespace

TLogoForm::TLogoForm(Shell& shell, QWidget* parent, int close_after_ms)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), shell_(shell) {
  setObjectName(QStringLiteral("LogoForm"));
  setFixedSize(kSplashWidth, kSplashHeight);
  setToolTip(QStringLiteral("QuiboSoft - Hívótár"));
  setCursor(Qt::PointingHandCursor);
  // Made after setFixedSize, since size() must already be the splash size.
  picture_ = SplashPicture(size(), devicePixelRatioF());
  close_timer_.setSingleShot(true);
  close_timer_.setInterval(close_after_ms);
  // The timeout accepts the dialog, which returns exec and so ShowModal.
  connect(&close_timer_, &QTimer::timeout, this, &QDialog::accept);
}

void TLogoForm::ShowModal() { exec(); }

void TLogoForm::showEvent(QShowEvent* event) {
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    // Centres the window's own centre on the free area, leaving out taskbars.
    move(screen->availableGeometry().center() - rect().center());
  }
  // Started on each show, so the delay counts from showing, not from building.
  close_timer_.start();
  QDialog::showEvent(event);
}

void TLogoForm::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    // Stopped so that no timeout arrives after the dialog has already been accepted.
    close_timer_.stop();
    accept();
  } else if (event->button() == Qt::LeftButton) {
    shell_.OpenItem(QString::fromLatin1(kHomePageAddress), ShowMode::Normal);
  }
  // Accepted so that the click does not travel on to the parent window.
  event->accept();
}

void TLogoForm::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawPixmap(0, 0, picture_);
}

}  // namespace qht
