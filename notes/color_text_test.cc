/*
 * Tests the colour text conversions in both directions against a separate copy of the name table.
 * Further tests cover the "$" hex form for unnamed values, names in any case, decimal input
 * including a negative number, and texts that must yield nothing.
 */
#include "notes/color_text.h"

#include <gtest/gtest.h>

namespace qht {
namespace {

struct NamedCase {
  const char* name;
  ColorValue value;
};

// This table is kept separate from kColorNames, so a changed name or value on either side makes
// EveryNamedColourBothWays fail.
constexpr NamedCase kNamed[] = {
    {"clBlack", 0x00000000},         {"clMaroon", 0x00000080},        {"clGreen", 0x00008000},
    {"clOlive", 0x00008080},         {"clNavy", 0x00800000},          {"clPurple", 0x00800080},
    {"clTeal", 0x00808000},          {"clGray", 0x00808080},          {"clSilver", 0x00C0C0C0},
    {"clRed", 0x000000FF},           {"clLime", 0x0000FF00},          {"clYellow", 0x0000FFFF},
    {"clBlue", 0x00FF0000},          {"clFuchsia", 0x00FF00FF},       {"clAqua", 0x00FFFF00},
    {"clWhite", 0x00FFFFFF},         {"clScrollBar", 0x80000000},     {"clBackground", 0x80000001},
    {"clActiveCaption", 0x80000002}, {"clInactiveCaption", 0x80000003}, {"clMenu", 0x80000004},
    {"clWindow", 0x80000005},        {"clWindowFrame", 0x80000006},   {"clMenuText", 0x80000007},
    {"clWindowText", 0x80000008},    {"clCaptionText", 0x80000009},   {"clActiveBorder", 0x8000000A},
    {"clInactiveBorder", 0x8000000B}, {"clAppWorkSpace", 0x8000000C}, {"clHighlight", 0x8000000D},
    {"clHighlightText", 0x8000000E}, {"clBtnFace", 0x8000000F},       {"clBtnShadow", 0x80000010},
    {"clGrayText", 0x80000011},      {"clBtnText", 0x80000012},       {"clInactiveCaptionText", 0x80000013},
    {"clBtnHighlight", 0x80000014},  {"cl3DDkShadow", 0x80000015},    {"cl3DLight", 0x80000016},
    {"clInfoText", 0x80000017},      {"clInfoBk", 0x80000018},        {"clNone", 0x1FFFFFFF},
};

TEST(ColorTextTest, EveryNamedColourBothWays) {
  for (const NamedCase& c : kNamed) {
    EXPECT_EQ(ColorToText(c.value), c.name);
    EXPECT_EQ(TextToColor(c.name), c.value) << c.name;
  }
}

TEST(ColorTextTest, AColourWithoutANameIsDollarAndEightHexDigits) {
  // Red 0x12 is the lowest byte and blue 0xAB the third, giving $00AB3412.
  EXPECT_EQ(ColorToText(RgbColor(0x12, 0x34, 0xAB)), "$00AB3412");
  // One past clInfoBk has no name, so it prints as hex.
  EXPECT_EQ(ColorToText(0x80000019), "$80000019");
  EXPECT_EQ(TextToColor("$00AB3412"), 0x00AB3412u);
  // Lower-case digits, and fewer than eight of them, are read too.
  EXPECT_EQ(TextToColor("$ab3412"), 0x00AB3412u);
}

TEST(ColorTextTest, NamesReadInAnyCase) {
  EXPECT_EQ(TextToColor("clInfoBK"), clInfoBk);
  EXPECT_EQ(TextToColor("CLINFOBK"), clInfoBk);
  EXPECT_EQ(TextToColor("clwhite"), clWhite);
}

TEST(ColorTextTest, DecimalNumbersRead) {
  EXPECT_EQ(TextToColor("255"), clRed);
  // 4294967296 − 2147483624 = 2147483672, which is $80000018, the value of clInfoBk.
  EXPECT_EQ(TextToColor("-2147483624"), clInfoBk);
}

TEST(ColorTextTest, AnythingElseIsNotAColour) {
  // Empty text and a bare "$" have no digits, and "$12G" and "12 " leave characters unread.
  // "$100000000" and "4294967296" exceed 32 bits, and "clInfo" is only the start of a name.
  for (const char* text : {"", "$", "$12G", "$100000000", "sárga", "clInfo", "12 ", "4294967296"})
    EXPECT_EQ(TextToColor(text), std::nullopt) << text;
}

}  // namespace
}  // namespace qht
