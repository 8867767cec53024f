#pragma once
// Windows brought onto the screens there are now.
class QWidget;

namespace qht {

// Moves `window` the least so that it lies wholly on the screens' available areas (OnScreens).
void KeepOnScreens(QWidget* window);

}  // namespace qht
