/*
 * Integer helpers for note windows: which edge band a point grabs, how far a new note cascades,
 * and the heights it steps through as it unrolls. None of them touches a widget.
 */
#include "notes/note_geometry.h"

#include <algorithm>

namespace qht {

EdgeHit EdgeHitAt(int x, int y, int width, int height) {
  // The band reaches kEdgeBand pixels inward and includes its inner pixel: for width 200, x 5 is
  // still left and x 195 (195 + 5 = 200) is right.
  const int column = x <= kEdgeBand ? 0 : (x + kEdgeBand >= width ? 2 : 1);
  const int row = y <= kEdgeBand ? 0 : (y + kEdgeBand >= height ? 2 : 1);
  static constexpr EdgeHit kHits[3][3] = {{EdgeHit::kTopLeft, EdgeHit::kTop, EdgeHit::kTopRight},
                                          {EdgeHit::kLeft, EdgeHit::kClient, EdgeHit::kRight},
                                          {EdgeHit::kBottomLeft, EdgeHit::kBottom, EdgeHit::kBottomRight}};
  return kHits[row][column];
}

int CascadeOffset(int id, int room) {
  // room 400 gives 400 / 10 + 1 = 41 positions, 0 to 400; id 41 wraps to 0. Negative room or id
  // counts as 0.
  const int steps = std::max(room, 0) / kCascadeStep + 1;
  return kCascadeStep * (std::max(id, 0) % steps);
}

std::vector<int> UnrollHeights(int start, int target) {
  // A target under 8 would never grow; it is reached in one step.
  const int step = std::max(target / 8, 1);
  std::vector<int> heights;
  int height = start;
  // A do-while gives at least one height; with start at or past target the list is just {target}.
  do {
    height = std::min(height + step, target);
    heights.push_back(height);
  } while (height < target);
  return heights;
}

}  // namespace qht
