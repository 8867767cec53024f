/*
 * Loads Qt's Hungarian catalogue from Qt's translation folder, and installs it only when the load
 * succeeded.
 */
#include "app/qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace qht {

bool InstallQtHungarian(QTranslator& translator) {
  return translator.load(QStringLiteral("qtbase_hu"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
         QCoreApplication::installTranslator(&translator);
}

}  // namespace qht
