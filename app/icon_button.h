#pragma once
// The picture-only buttons of the windows. A picture alone tells a screen
// reader nothing, so the hint a button shows also names it.
#include <QIcon>
#include <QString>
#include <QStyle>

class QToolButton;
class QWidget;

namespace qht {

// One of the style of `widget`'s own pictures, read from the style when it is first drawn or measured.
QIcon StandardIconWhenDrawn(const QWidget* widget, QStyle::StandardPixmap picture);

// A flat button showing `icon`, its hint and accessible name `hint`.
QToolButton* MakeIconButton(QWidget* parent, const char* object_name, const QString& hint, const QIcon& icon = {});
// The same with one of the style's own pictures.
QToolButton* MakeIconButton(QWidget* parent, const char* object_name, const QString& hint, QStyle::StandardPixmap icon);

}  // namespace qht
