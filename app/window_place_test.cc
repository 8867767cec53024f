#include "app/window_place.h"

#include <gtest/gtest.h>

namespace qht {
namespace {

TEST(WindowPlaceTest, AWindowOffTheScreensComesBackOntoTheNearestOne) {
  const std::vector<ScreenRect> two = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
  const struct {
    ScreenRect window;
    ScreenRect placed;
  } cases[] = {
      {{100, 100, 201, 229}, {100, 100, 201, 229}},       // wholly on the first screen
      {{2000, 500, 201, 229}, {2000, 500, 201, 229}},     // wholly on the second
      {{5000, 4000, 201, 229}, {1719, 851, 201, 229}},    // on no screen: onto the first
      {{-300, -50, 201, 229}, {0, 0, 201, 229}},
      {{3100, 900, 201, 229}, {2999, 795, 201, 229}},     // mostly on the second, past its corner
      {{1800, 300, 800, 600}, {1920, 300, 800, 600}},     // more on the second than on the first
      {{1500, 300, 800, 600}, {1120, 300, 800, 600}},     // a photo window past the right edge
      {{100, 100, 2500, 1500}, {0, 0, 2500, 1500}},       // larger than its screen
  };
  for (const auto& c : cases) {
    const ScreenRect placed = OnScreens(c.window, two);
    EXPECT_EQ(placed, c.placed) << c.window.x << "," << c.window.y << " " << c.window.width;
  }
  EXPECT_EQ(OnScreens({5000, 5000, 10, 10}, {}), (ScreenRect{5000, 5000, 10, 10}));
}

}  // namespace
}  // namespace qht
