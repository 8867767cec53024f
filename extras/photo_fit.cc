/*
 * Computes two sizes for the photo window: the window around a picture, and the size at which a
 * picture is decoded.
 */
#include "extras/photo_fit.h"

#include <algorithm>

namespace qht {

WindowSize PhotoWindowSize(WindowSize picture, int panel_height) {
  constexpr int kWidestWindow = 800;
  constexpr int kHighestWindow = 600;
  constexpr int kCaptionRoom = 26;
  const int height = picture.height + panel_height;
  // The caption's room is added only below the cap: a 300x200 picture with a 41-pixel panel gives
  // 300x267, while 800x559 reaches 600 and stays there.
  return {picture.width >= kWidestWindow ? kWidestWindow : picture.width,
          height >= kHighestWindow ? kHighestWindow : height + kCaptionRoom};
}

WindowSize PictureReadSize(WindowSize own, WindowSize room, long long limit_bytes) {
  constexpr long long kBytesPerPixel = 4;
  const bool fits_room = own.width <= room.width && own.height <= room.height;
  // A picture is shrunk only when it both exceeds the room and passes the byte limit.
  if (fits_room || static_cast<long long>(own.width) * own.height * kBytesPerPixel <= limit_bytes) return own;
  // The smaller of the two shrinking factors, compared without rounding.
  const bool width_decides =
      static_cast<long long>(room.width) * own.height <= static_cast<long long>(room.height) * own.width;
  // std::max keeps a very flat or very narrow picture at least one pixel on its short side, e.g.
  // 100000x400 gives 1920x7.
  if (width_decides)
    return {room.width, std::max(1, static_cast<int>(static_cast<long long>(own.height) * room.width / own.width))};
  return {std::max(1, static_cast<int>(static_cast<long long>(own.width) * room.height / own.height)), room.height};
}

}  // namespace qht
