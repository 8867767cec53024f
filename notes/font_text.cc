/*
 * Converts a FontSpec to and from its stored text. Writing joins six items with commas. Reading
 * cuts the text into items at commas or semicolons, trims them, and lays each item that can be
 * read over the font passed in, by position. The one table kStyleLetters serves both directions,
 * so its order fixes the order in which style letters are written.
 */
#include "notes/font_text.h"

#include <array>
#include <optional>
#include <vector>

#include "tables/cp1250.h"
#include "tables/value_text.h"

namespace qht {
namespace {

// The order here is the order written: kStrikeOut | kBold gives "BS".
constexpr std::array<std::pair<FontStyle, char>, 4> kStyleLetters = {
    {{kBold, 'B'}, {kItalic, 'I'}, {kUnderline, 'U'}, {kStrikeOut, 'S'}}};

// Only spaces are trimmed; tabs stay in the item.
std::string_view TrimSpaces(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

std::vector<std::string_view> Items(std::string_view text) {
  std::vector<std::string_view> items;
  std::size_t start = 0;
  // The loop runs to text.size() inclusive so the last item is cut at the end: "a,,b" gives "a",
  // "" and "b", and an empty text gives one empty item.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == ',' || text[i] == ';') {
      items.push_back(TrimSpaces(text.substr(start, i - start)));
      start = i + 1;
    }
  }
  return items;
}

void SetWhenNumber(std::string_view item, int& value) {
  // A value that ParseInteger cannot read leaves `value` untouched.
  if (const std::optional<std::int32_t> number = ParseInteger(item)) value = *number;
}

}  // namespace

FontSpec DesignNoteFont() { return {"MS Sans Serif", 10, 0, 0, clWindowText, 1}; }

std::string StyleToLetters(unsigned style) {
  std::string letters;
  for (const auto& [flag, letter] : kStyleLetters)
    if (style & flag) letters += letter;
  return letters;
}

unsigned LettersToStyle(std::string_view letters) {
  unsigned style = 0;
  for (const char c : letters)
    for (const auto& [flag, letter] : kStyleLetters)
      if (static_cast<char>(Cp1250ToUpper(static_cast<std::uint8_t>(c))) == letter) style |= flag;
  return style;
}

std::string FontToText(const FontSpec& font) {
  return font.name + "," + std::to_string(font.size) + "," + StyleToLetters(font.style) + "," +
         std::to_string(font.pitch) + "," + ColorToText(font.color) + "," + std::to_string(font.charset);
}

void TextToFont(std::string_view text, FontSpec& font) {
  const std::vector<std::string_view> items = Items(text);
  const auto item = [&](std::size_t i) { return i < items.size() ? std::optional(items[i]) : std::nullopt; };
  // An empty first item is still an item: TextToFont("", font) sets the name to "".
  if (const auto name = item(0)) font.name = std::string(*name);
  if (const auto size = item(1)) SetWhenNumber(*size, font.size);
  // Style is always replaced when its item exists, so an empty third item clears every style bit.
  if (const auto style = item(2)) font.style = LettersToStyle(*style);
  if (const auto pitch = item(3)) SetWhenNumber(*pitch, font.pitch);
  if (const auto color = item(4))
    if (const auto value = TextToColor(*color)) font.color = *value;
  if (const auto charset = item(5)) SetWhenNumber(*charset, font.charset);
}

}  // namespace qht
