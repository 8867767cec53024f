/*
 * Places a window rectangle on the screen that overlaps it most, or on the first screen when none
 * overlaps it. OverlapArea scores each screen. Within then clamps x and y separately, which keeps
 * the size and moves the window the least.
 */
#include "app/window_place.h"

#include <algorithm>

namespace qht {
namespace {

long long OverlapArea(const ScreenRect& a, const ScreenRect& b) {
  // long long keeps the product from overflowing int for large rectangles.
  const long long width = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
  const long long height = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
  // Rectangles that are apart, or that only touch at an edge, give zero.
  return width > 0 && height > 0 ? width * height : 0;
}

// The start of a span `length` long moved into the span of `room` from `start`, its start first.
int Within(int position, int length, int start, int room) {
  // Example: position 3100, length 201, start 1920, room 1280 gives min(3100, 2999) = 2999, then
  // max(1920, 2999) = 2999. A length larger than the room drops the min below the start, and max
  // then returns the start.
  return std::max(start, std::min(position, start + room - length));
}

}  // namespace

ScreenRect OnScreens(ScreenRect window, const std::vector<ScreenRect>& screens) {
  if (screens.empty()) return window;
  // max_element keeps the first of equal maxima, so on a tie the earlier screen wins.
  const auto most = std::max_element(screens.begin(), screens.end(), [&](const ScreenRect& a, const ScreenRect& b) {
    return OverlapArea(window, a) < OverlapArea(window, b);
  });
  // A zero best overlap means the window lies off every screen; it then goes onto the first
  // screen.
  const ScreenRect& screen = OverlapArea(window, *most) > 0 ? *most : screens.front();
  window.x = Within(window.x, window.width, screen.x, screen.width);
  window.y = Within(window.y, window.height, screen.y, screen.height);
  return window;
}

}  // namespace qht
