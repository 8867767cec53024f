/*
 * Routes every exception that leaves a Qt event handler, and each one the table engine passes to
 * its error handler, to one display: the program's error box once dialogs are given, otherwise a
 * line on standard error.
 */
#include "app/qht_application.h"

#include <cstdio>

#include "app/cp1250_input.h"
#include "app/dialogs.h"
#include "tables/application_error.h"

namespace qht {

QhtApplication::QhtApplication(int& argc, char** argv) : QApplication(argc, argv) {
  SetApplicationErrorHandler([this](const std::exception& error) { ShowError(error); });
}

// Unhooks the engine's handler, whose lambda captures this object.
QhtApplication::~QhtApplication() { SetApplicationErrorHandler(nullptr); }

bool QhtApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    ShowError(error);
    // The failed handler has had the event; nobody else should act on it.
    return true;
  }
}

void QhtApplication::ShowError(const std::exception& error) {
  if (dialogs_ != nullptr) {
    ShowApplicationError(*dialogs_, error);
  } else {
    // The text goes through MessageText, then into the local 8-bit encoding of the console.
    std::fprintf(stderr, "qht: %s\n", MessageText(error.what()).toLocal8Bit().constData());
  }
}

void ShowApplicationError(Dialogs& dialogs, const std::exception& error) {
  dialogs.MessageWithDetails(QStringLiteral("Hiba"),
                             QStringLiteral("A művelet nem sikerült: a program egyik táblája hibát jelzett."),
                             MessageText(error.what()), 'H');
}

}  // namespace qht
