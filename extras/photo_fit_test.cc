#include "extras/photo_fit.h"

#include <gtest/gtest.h>

namespace qht {
namespace {

TEST(PhotoWindowSizeTest, FitsThePictureUpTo800By600) {
  struct Case {
    WindowSize picture;
    WindowSize window;
  };
  const Case cases[] = {
      {{1000, 700}, {800, 600}},
      {{300, 200}, {300, 267}},  // 200 + 41 + 26
      {{799, 558}, {799, 625}},  // 558 + 41 = 599 still takes the caption's room
      {{800, 559}, {800, 600}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PhotoWindowSize(c.picture, 41), c.window) << c.picture.width << "x" << c.picture.height;
  }
}

}  // namespace
}  // namespace qht
