#pragma once
// Where a window goes so that the user can see it: a stored place may lie on
// a screen that is no longer there, and a window fitted to its content may
// grow past the screen's edge.
#include <vector>

namespace qht {

struct ScreenRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const ScreenRect&) const = default;
};

// `window` moved the least so that it lies wholly on the screen that holds
// the most of it, or on the first screen when none holds any of it; one
// larger than that screen keeps its top left corner on it. Unchanged without screens.
ScreenRect OnScreens(ScreenRect window, const std::vector<ScreenRect>& screens);

}  // namespace qht
