#pragma once
// Qt's own texts (message box buttons, file dialogs) in Hungarian.
#include <QTranslator>

namespace qht {

// Loads Qt's Hungarian translation into `translator` and installs it; false
// when the translation is not installed on this system (Qt's English stays).
bool InstallQtHungarian(QTranslator& translator);

}  // namespace qht
