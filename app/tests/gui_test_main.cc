// Window tests run in-process on Qt's offscreen platform unless told otherwise,
// with the program's own application object, so that an error escaping a
// handler is shown the way the program shows it.
#include <gtest/gtest.h>

#include "app/qht_application.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qht::QhtApplication app(argc, argv);
  qht::QhtApplication::setApplicationName(QStringLiteral("QHT-Hívótár"));
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
