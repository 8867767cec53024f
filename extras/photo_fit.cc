#include "extras/photo_fit.h"

namespace qht {

WindowSize PhotoWindowSize(WindowSize picture, int panel_height) {
  constexpr int kWidestWindow = 800;
  constexpr int kHighestWindow = 600;
  constexpr int kCaptionRoom = 26;
  const int height = picture.height + panel_height;
  return {picture.width >= kWidestWindow ? kWidestWindow : picture.width,
          height >= kHighestWindow ? kHighestWindow : height + kCaptionRoom};
}

}  // namespace qht
