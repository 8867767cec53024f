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

TEST(PictureReadSizeTest, OnlyAPictureTooLargeToReadWholeIsShrunkToTheRoom) {
  constexpr long long kLimit = 128LL << 20;
  const WindowSize screen{1920, 1080};
  struct Case {
    WindowSize own;
    WindowSize read;
  };
  const Case cases[] = {
      {{1000, 700}, {1000, 700}},
      {{5000, 5000}, {5000, 5000}},  // 100 MB: larger than the screen, but read whole and cut by the window
      {{8000, 8000}, {1080, 1080}},
      {{8160, 6120}, {1440, 1080}},  // a 50-megapixel phone picture
      {{40000, 900}, {1920, 43}},
      {{100000, 400}, {1920, 7}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PictureReadSize(c.own, screen, kLimit), c.read) << c.own.width << "x" << c.own.height;
  }
  EXPECT_EQ(PictureReadSize({800, 600}, screen, 1), (WindowSize{800, 600})) << "never enlarged";
}

}  // namespace
}  // namespace qht
