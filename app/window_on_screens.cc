/*
 * Collects the available area of every screen, with the primary first, and passes them with the
 * window's frame to OnScreens. The window moves only when the returned corner differs, so a window
 * already fully on a screen is left alone.
 */
#include "app/window_on_screens.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "app/window_place.h"

namespace qht {

void KeepOnScreens(QWidget* window) {
  std::vector<ScreenRect> screens;
  // The primary screen first: a window on no screen comes back there.
  QList<QScreen*> all = QGuiApplication::screens();
  // primaryScreen can be null when there is no screen; the list then keeps Qt's order.
  if (QScreen* primary = QGuiApplication::primaryScreen()) {
    all.removeAll(primary);
    all.prepend(primary);
  }
  for (const QScreen* screen : all) {
    const QRect area = screen->availableGeometry();
    screens.push_back({area.x(), area.y(), area.width(), area.height()});
  }
  // The frame geometry is used so that the title bar counts as part of the window that must be
  // visible.
  const QRect frame = window->frameGeometry();
  const ScreenRect placed = OnScreens({frame.x(), frame.y(), frame.width(), frame.height()}, screens);
  if (placed.x != frame.x() || placed.y != frame.y()) window->move(placed.x, placed.y);
}

}  // namespace qht
