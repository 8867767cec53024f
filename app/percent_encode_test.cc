/*
 * Checks which bytes stay and which are encoded, with and without extra characters to keep.
 */
#include "app/percent_encode.h"

#include <gtest/gtest.h>

namespace qht {
namespace {

TEST(PercentEncodeTest, KeepsUnreservedAndEncodesEverythingElse) {
  EXPECT_EQ(PercentEncode("Abz09-._~"), "Abz09-._~");
  EXPECT_EQ(PercentEncode("a b&c=d#e?f/g+h%"), "a%20b%26c%3Dd%23e%3Ff%2Fg%2Bh%25");
  // The literal is split because a hex escape swallows every following hex digit. Written as one
  // string, "\xE1ci" would take the 'c' into the escape.
  EXPECT_EQ(PercentEncode("V\xE1"
                          "ci"),
            "V%E1ci");
  // The length constructor keeps the embedded NUL, which a plain literal would end at.
  EXPECT_EQ(PercentEncode(std::string("\0\r\n", 3)), "%00%0D%0A");
  EXPECT_EQ(PercentEncode(""), "");
}

// ':' and '@' are kept because they were asked for, while '?' is still encoded.
TEST(PercentEncodeTest, KeepsTheExtraCharactersAsked) { EXPECT_EQ(PercentEncode("live:a@b?c", ":@"), "live:a@b%3Fc"); }

}  // namespace
}  // namespace qht
