#pragma once
// Fonts as the reminder rows store them: "face,size,style,pitch,colour,charset",
// the style as the letters B, I, U and S, the colour as colour text.
#include <string>
#include <string_view>

#include "notes/color_text.h"

namespace qht {

enum FontStyle : unsigned { kBold = 1, kItalic = 2, kUnderline = 4, kStrikeOut = 8 };

struct FontSpec {
  std::string name;  // Windows-1250
  int size = 0;      // points
  unsigned style = 0;
  int pitch = 0;  // 0 default, 1 variable, 2 fixed
  ColorValue color = clWindowText;
  int charset = 1;  // as Windows numbers it: 0 ANSI, 1 default, 238 East European …
  bool operator==(const FontSpec&) const = default;
};

// The font of a note's text before its row names one.
FontSpec DesignNoteFont();

std::string StyleToLetters(unsigned style);
// Every letter B, I, U or S found, in any case; other characters are ignored.
unsigned LettersToStyle(std::string_view letters);

std::string FontToText(const FontSpec& font);

// Applies `text` onto `font`: items cut at "," and ";", trimmed; a size,
// pitch or character set that is not a whole number, a colour that cannot be
// read and every missing item leave what `font` held.
void TextToFont(std::string_view text, FontSpec& font);

}  // namespace qht
