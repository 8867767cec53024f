#pragma once
// The register's handlers run from Qt's event loop, which must not see an
// exception (Qt's own frames are not built to pass one): a table error they
// raise is shown at once as the program's error message, and the window goes on.
#include <exception>
#include <string>
#include <utility>

#include "app/dialogs.h"
#include "app/file_error_text.h"
#include "app/qht_application.h"
#include "tables/db_error.h"

namespace qht {

template <typename Body>
void RunShowingErrors(Body&& body) {
  try {
    std::forward<Body>(body)();
  } catch (const std::exception& error) {
    ShowApplicationError(error);
  }
}

// A slot that runs `handler` of `object` that way.
template <typename Object>
auto ShowingErrors(Object* object, void (Object::*handler)()) {
  return [object, handler] { RunShowingErrors([&] { (object->*handler)(); }); };
}

// Runs `body`, which works on the file `path` (UTF-8). An engine error is
// shown as a sentence that names the file and says what happened, the
// engine's text below it. False when `body` failed.
template <typename Body>
bool ReportingFileErrors(const std::string& path, Body&& body) {
  try {
    std::forward<Body>(body)();
    return true;
  } catch (const EDatabaseError& error) {
    Uzenet(QStringLiteral("Hiba"), QString::fromStdString(FileErrorText(path, error.what())), 'H');
    return false;
  }
}

}  // namespace qht
