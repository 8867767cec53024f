/*
 * Checks the geometry helpers against numbers worked out by hand for a 200 × 100 window, a
 * 400-pixel room and a few unroll ranges.
 */
#include "notes/note_geometry.h"

#include <gtest/gtest.h>

namespace qht {
namespace {

TEST(NoteGeometryTest, EdgeBandsOfA200By100Window) {
  struct Case {
    int x, y;
    EdgeHit hit;
  };
  // 194 + 5 = 199 is under the width of 200, so x 194 is inside; negative coordinates still land
  // in a band.
  const Case cases[] = {
      {0, 0, EdgeHit::kTopLeft},        {5, 5, EdgeHit::kTopLeft},         {6, 6, EdgeHit::kClient},
      {100, 0, EdgeHit::kTop},          {100, 5, EdgeHit::kTop},           {199, 0, EdgeHit::kTopRight},
      {195, 50, EdgeHit::kRight},       {194, 50, EdgeHit::kClient},       {0, 50, EdgeHit::kLeft},
      {100, 95, EdgeHit::kBottom},      {100, 94, EdgeHit::kClient},       {2, 99, EdgeHit::kBottomLeft},
      {199, 99, EdgeHit::kBottomRight}, {100, 50, EdgeHit::kClient},       {-3, 50, EdgeHit::kLeft},
  };
  for (const Case& c : cases) EXPECT_EQ(EdgeHitAt(c.x, c.y, 200, 100), c.hit) << c.x << "," << c.y;
}

TEST(NoteGeometryTest, NewNotesCascadeWithinTheRoomLeft) {
  EXPECT_EQ(CascadeOffset(3, 400), 30);
  // 41 positions: id 40 lands at 400, id 41 wraps to 0; for room 409, 409 / 10 + 1 is again 41,
  // and 45 % 41 = 4 gives 40.
  EXPECT_EQ(CascadeOffset(40, 400), 400);
  EXPECT_EQ(CascadeOffset(41, 400), 0);
  EXPECT_EQ(CascadeOffset(45, 409), 40);
  EXPECT_EQ(CascadeOffset(7, 0), 0);
}

TEST(NoteGeometryTest, UnrollsInSteps) {
  // Step 200 / 8 = 25 from 60, and the last step is clamped from 210 to 200; for target 5 the step
  // is raised from 0 to 1.
  EXPECT_EQ(UnrollHeights(60, 200), (std::vector<int>{85, 110, 135, 160, 185, 200}));
  EXPECT_EQ(UnrollHeights(60, 60), (std::vector<int>{60}));
  EXPECT_EQ(UnrollHeights(60, 64), (std::vector<int>{64}));
  EXPECT_EQ(UnrollHeights(1, 5), (std::vector<int>{2, 3, 4, 5}));
}

}  // namespace
}  // namespace qht
