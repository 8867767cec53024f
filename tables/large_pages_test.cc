#include "tables/large_pages.h"

#include <gtest/gtest.h>

#include <string>

namespace qht {
namespace {

// The advice may change the pages under a buffer, never its bytes: over a
// buffer touched already, one not yet touched, a part of one that begins and
// ends off the large pages' bounds, and ranges too small to hold one.
TEST(LargePagesTest, AdviceKeepsTheBytesWhereverItFalls) {
  std::string touched(5 << 20, '\0');
  for (std::size_t i = 0; i < touched.size(); ++i) touched[i] = static_cast<char>(i * 7 + i / 4096);
  const std::string expected = touched;
  AdviseLargePages(touched.data() + 1, touched.size() - 3);
  EXPECT_TRUE(touched == expected);

  std::string fresh;
  fresh.reserve(6 << 20);
  AdviseLargePages(fresh.data(), fresh.capacity());
  fresh.assign(expected);
  EXPECT_TRUE(fresh == expected);

  AdviseLargePages(nullptr, 0);
  char few[3] = {'a', 'b', 'c'};
  AdviseLargePages(few, sizeof few);
  EXPECT_EQ(std::string(few, 3), "abc");
}

}  // namespace
}  // namespace qht
