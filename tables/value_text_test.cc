// Texts read as dates and times.
#include "tables/value_text.h"

#include <gtest/gtest.h>

namespace qht {
namespace {

// A part of ten digits or more is refused, not wrapped round into some other number.
TEST(ValueTextTest, ADateOrTimeWithAPartTooLongIsRefused) {
  const FormatSettings fmt;
  for (const char* text : {"2147483648-01-01", "2024-01-9999999999", "12345678901234567890-1-1"})
    EXPECT_EQ(ParseDate(text, fmt), std::nullopt) << text;
  EXPECT_EQ(ParseTime("99999999999:00", fmt), std::nullopt);
  EXPECT_EQ(ParseDateTime("2024-01-01 4294967296:00", fmt), std::nullopt);
  EXPECT_NE(ParseTime("000000012:30", fmt), std::nullopt) << "nine digits are still read";
}

}  // namespace
}  // namespace qht
