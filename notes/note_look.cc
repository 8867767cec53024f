/*
 * Turns stored colours and fonts into Qt ones and back. A stored colour is either clNone, a system
 * role at kSystemColorBase or above that is looked up in the application palette, or a plain RGB
 * value with red in its low byte. StoredColor and StoredFont go the other way, and only ever give
 * plain RGB and the fields a font dialog can set.
 */
#include "notes/note_look.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QPalette>
#include <array>

#include "app/cp1250_input.h"

namespace qht {
namespace {

// One palette group and role, standing for a stored system colour; kSystemRoles lists them in the
// order of the stored roles.
struct RoleColor {
  QPalette::ColorGroup group;
  QPalette::ColorRole role;
};

// In the order of the stored roles, clScrollBar ($80000000) to clInfoBk ($80000018).
constexpr std::array<RoleColor, 25> kSystemRoles = {{
    {QPalette::Active, QPalette::Button},           // clScrollBar
    {QPalette::Active, QPalette::Dark},             // clBackground
    {QPalette::Active, QPalette::Highlight},        // clActiveCaption
    {QPalette::Inactive, QPalette::Mid},            // clInactiveCaption
    {QPalette::Active, QPalette::Window},           // clMenu
    {QPalette::Active, QPalette::Base},             // clWindow
    {QPalette::Active, QPalette::Shadow},           // clWindowFrame
    {QPalette::Active, QPalette::WindowText},       // clMenuText
    {QPalette::Active, QPalette::Text},             // clWindowText
    {QPalette::Active, QPalette::HighlightedText},  // clCaptionText
    {QPalette::Active, QPalette::Window},           // clActiveBorder
    {QPalette::Inactive, QPalette::Window},         // clInactiveBorder
    {QPalette::Active, QPalette::Mid},              // clAppWorkSpace
    {QPalette::Active, QPalette::Highlight},        // clHighlight
    {QPalette::Active, QPalette::HighlightedText},  // clHighlightText
    {QPalette::Active, QPalette::Button},           // clBtnFace
    {QPalette::Active, QPalette::Dark},             // clBtnShadow
    {QPalette::Disabled, QPalette::Text},           // clGrayText
    {QPalette::Active, QPalette::ButtonText},       // clBtnText
    {QPalette::Inactive, QPalette::WindowText},     // clInactiveCaptionText
    {QPalette::Active, QPalette::Light},            // clBtnHighlight
    {QPalette::Active, QPalette::Shadow},           // cl3DDkShadow
    {QPalette::Active, QPalette::Midlight},         // cl3DLight
    {QPalette::Active, QPalette::ToolTipText},      // clInfoText
    {QPalette::Active, QPalette::ToolTipBase},      // clInfoBk
}};

}  // namespace

QColor DesktopColor(ColorValue color) {
  // clNone shows as fully transparent.
  if (color == clNone) return Qt::transparent;
  const QPalette palette = QGuiApplication::palette();
  if (color >= kSystemColorBase) {
    const ColorValue role = color - kSystemColorBase;
    // A role number past the table's end falls back to the palette's window colour; for example
    // kSystemColorBase + 5 (clWindow) reads the active Base colour.
    if (role >= kSystemRoles.size()) return palette.color(QPalette::Window);
    return palette.color(kSystemRoles[role].group, kSystemRoles[role].role);
  }
  // Red from the low byte, then green and blue: $00030201 gives red 1, green 2, blue 3. The top
  // byte is masked off.
  return QColor(static_cast<int>(color & 0xFF), static_cast<int>(color >> 8 & 0xFF), static_cast<int>(color >> 16 & 0xFF));
}

// Alpha is dropped, and a palette colour is stored as its plain RGB value, never as a system role.
ColorValue StoredColor(const QColor& color) { return RgbColor(color.red(), color.green(), color.blue()); }

QFont DesktopFont(const FontSpec& font) {
  QFont desktop(FromCp1250(font.name));
  // A size of 0 or less keeps QFont's default point size.
  if (font.size > 0) desktop.setPointSize(font.size);
  desktop.setBold(font.style & kBold);
  desktop.setItalic(font.style & kItalic);
  desktop.setUnderline(font.style & kUnderline);
  desktop.setStrikeOut(font.style & kStrikeOut);
  // Only pitch 2 sets fixed pitch; 0 and 1 leave QFont's own choice.
  if (font.pitch == 2) desktop.setFixedPitch(true);
  return desktop;
}

FontSpec StoredFont(const QFont& chosen, const FontSpec& kept) {
  FontSpec font = kept;
  // A face with no Windows-1250 form keeps the stored name.
  if (const auto name = ToCp1250(chosen.family())) font.name = *name;
  // pointSize() is -1 for a font sized in pixels; QFontInfo then gives the resolved point size.
  font.size = chosen.pointSize() > 0 ? chosen.pointSize() : QFontInfo(chosen).pointSize();
  // The style is rebuilt wholly from the chosen font, so kept style bits never survive.
  font.style = (chosen.bold() ? kBold : 0u) | (chosen.italic() ? kItalic : 0u) |
               (chosen.underline() ? kUnderline : 0u) | (chosen.strikeOut() ? kStrikeOut : 0u);
  return font;
}

}  // namespace qht
