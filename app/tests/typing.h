#pragma once
// Types text into a widget as the keyboard would, one character at a time.
// (QTest::keyClicks narrows each character to Latin-1, which loses ő and ű.)
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace qht {

inline void TypeText(QWidget* widget, const QString& text) {
  for (const char32_t code_point : text.toUcs4()) {
    const QString character = QString::fromUcs4(&code_point, 1);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, character);
    QApplication::sendEvent(widget, &release);
  }
}

}  // namespace qht
