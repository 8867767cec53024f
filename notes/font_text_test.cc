/*
 * Tests for the stored font text: the exact written form, reading back what was written, both
 * separators, items that cannot be read, and style letters.
 */
#include "notes/font_text.h"

#include <gtest/gtest.h>

namespace qht {
namespace {

const FontSpec kBoldUnderlined{"MS Sans Serif", 10, kBold | kUnderline, 0, clWindowText, 1};

TEST(FontTextTest, StoredForm) {
  EXPECT_EQ(FontToText(kBoldUnderlined), "MS Sans Serif,10,BU,0,clWindowText,1");
  // The colour text holds blue, green and red from the high byte to the low one, and a zero style
  // writes an empty item.
  EXPECT_EQ(FontToText({"Arial", 12, 0, 2, RgbColor(1, 2, 3), 238}), "Arial,12,,2,$00030201,238");
}

TEST(FontTextTest, StoredAndReadBackGivesTheSameFont) {
  const FontSpec fonts[] = {kBoldUnderlined,
                            {"Courier New", 14, kItalic | kStrikeOut, 2, RgbColor(0x10, 0x20, 0x30), 238},
                            {"DejaVu Sans", 8, kBold | kItalic | kUnderline | kStrikeOut, 1, clRed, 0}};
  for (const FontSpec& font : fonts) {
    // Reading starts from the design font, so the round trip only passes if every item overwrites
    // its field.
    FontSpec read = DesignNoteFont();
    TextToFont(FontToText(font), read);
    EXPECT_EQ(read, font) << FontToText(font);
  }
}

TEST(FontTextTest, SemicolonsSeparateAsCommasDo) {
  FontSpec with_commas = DesignNoteFont();
  FontSpec with_semicolons = DesignNoteFont();
  TextToFont("Arial,12,I,1,clRed,238", with_commas);
  TextToFont("Arial;12;I;1;clRed;238", with_semicolons);
  EXPECT_EQ(with_semicolons, with_commas);
  EXPECT_EQ(with_commas, (FontSpec{"Arial", 12, kItalic, 1, clRed, 238}));
}

TEST(FontTextTest, WhatCannotBeReadKeepsItsValue) {
  FontSpec font = kBoldUnderlined;
  // "tizenkettő", "x" and "y" are not whole numbers, so size 10, pitch 0 and charset 1 stay;
  // "sárga" is no readable colour; "si" gives S and I; the seventh item is ignored.
  TextToFont(" Arial , tizenkettő , si , x , sárga , y , ignored", font);
  EXPECT_EQ(font, (FontSpec{"Arial", 10, kItalic | kStrikeOut, 0, clWindowText, 1}));
}

TEST(FontTextTest, ANameOnlyChangesOnlyTheName) {
  FontSpec font = kBoldUnderlined;
  TextToFont("Verdana", font);
  FontSpec expected = kBoldUnderlined;
  expected.name = "Verdana";
  EXPECT_EQ(font, expected);
}

TEST(FontTextTest, StyleLettersInOrderAndFoundAnywhere) {
  EXPECT_EQ(StyleToLetters(kStrikeOut | kBold | kItalic), "BIS");
  EXPECT_EQ(StyleToLetters(0), "");
  // Characters that are not style letters are skipped wherever they stand.
  EXPECT_EQ(LettersToStyle("s-u?b"), kStrikeOut | kUnderline | kBold);
  EXPECT_EQ(LettersToStyle("xyz"), 0u);
}

}  // namespace
}  // namespace qht
