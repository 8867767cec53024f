#pragma once
// The pictures of the label window's buttons.
#include <QIcon>

namespace qht {

QIcon SelectAllIcon();
QIcon ClearSelectionIcon();
QIcon NarrowIcon();
QIcon UndoNarrowIcon();
QIcon PrintIcon();
QIcon SettingsIcon();

}  // namespace qht
