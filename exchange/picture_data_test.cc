/*
 * Checks base64 both ways for each length of last group, its tolerance of blanks and padding, and
 * what it refuses. Also checks that each picture kind is told by its first bytes, while other or
 * empty input gives an empty type.
 */
#include "exchange/picture_data.h"

#include <gtest/gtest.h>

namespace qht {
namespace {

TEST(Base64, EncodesAndDecodesEveryLengthOfTail) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {std::string("\0\xFF\x10", 3), "AP8Q"}};
  for (const auto& [bytes, text] : cases) {
    EXPECT_EQ(EncodeBase64(bytes), text);
    EXPECT_EQ(DecodeBase64(text), bytes) << text;
  }
  EXPECT_EQ(DecodeBase64("Zm9v\r\n Yg=="), "foob");
  // Missing padding, one "=" too many and padding split by a line break all decode.
  for (const char* padded : {"Zm9vYg", "Zm9vYg===", "Zm9vYg=\r\n=="}) EXPECT_EQ(DecodeBase64(padded), "foob") << padded;
}

TEST(Base64, RefusesWhatIsNotBase64) {
  // Each text breaks a different rule: a byte outside the alphabet, a lone character, a letter
  // after padding, or a single character before the padding.
  for (const char* text : {"Zm9v!", "Z", "Zg=a", "Zm9=v", "Zm9vY="}) EXPECT_FALSE(DecodeBase64(text)) << text;
}

TEST(PictureMediaType, KnowsThePictureKindsByTheirFirstBytes) {
  const std::pair<std::string, const char*> cases[] = {
      {"\xFF\xD8\xFF\xE0", "image/jpeg"},
      {"\x89PNG\r\n\x1A\n", "image/png"},
      {"GIF89a", "image/gif"},
      {"BM6\0", "image/bmp"},
      {std::string("\0\0\1\0\1\0", 6), "image/x-icon"},
      {"\xD7\xCD\xC6\x9A", "image/wmf"},
      {std::string(40, '\0') + " EMF", "image/emf"},
      {"<svg>", ""},
      {"", ""}};
  for (const auto& [bytes, media_type] : cases) EXPECT_EQ(PictureMediaType(bytes), media_type);
  EXPECT_EQ(PictureExtension("image/jpeg"), ".jpg");
  EXPECT_EQ(PictureTypeName("image/png"), "PNG");
}

}  // namespace
}  // namespace qht
