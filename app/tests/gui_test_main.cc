// Window tests run in-process on Qt's offscreen platform unless told otherwise.
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("QHT-Hívótár"));
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
