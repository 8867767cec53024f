#include "app/qht_application.h"

#include "app/cp1250_input.h"
#include "app/dialogs.h"
#include "tables/application_error.h"

namespace qht {

QhtApplication::QhtApplication(int& argc, char** argv) : QApplication(argc, argv) {
  SetApplicationErrorHandler(ShowApplicationError);
}

QhtApplication::~QhtApplication() { SetApplicationErrorHandler(nullptr); }

bool QhtApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    ShowApplicationError(error);
    // The failed handler has had the event; nobody else should act on it.
    return true;
  }
}

void ShowApplicationError(const std::exception& error) {
  CurrentDialogs().MessageWithDetails(
      QStringLiteral("Hiba"),
      QStringLiteral("A művelet nem sikerült: a program egyik táblája hibát jelzett."),
      MessageText(error.what()), 'H');
}

}  // namespace qht
