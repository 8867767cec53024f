#pragma once
// Small pictures of the main window's buttons, drawn rather than shipped so
// that they are sharp at any scale and need no icon theme.
#include <QIcon>
#include <functional>

class QPainter;

namespace qht {

enum class NavigatorStep { First, Prior, Next, Last };

QIcon WebSearchIcon();
QIcon MapIcon();
QIcon SkypeIcon();
QIcon PhotoIcon();
QIcon CollectorIcon();
QIcon NavigatorIcon(NavigatorStep step);
// The program's picture for the window and the tray, when the resources have none.
QIcon FallbackProgramIcon();
// A picture drawn on a 32 × 32 canvas, offered at the sizes buttons use.
QIcon DrawnIcon(const std::function<void(QPainter&)>& draw);

}  // namespace qht
