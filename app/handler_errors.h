#pragma once
// The handlers run from Qt's event loop, which must not see an exception
// (Qt's own frames are not built to pass one): a table error they raise is
// shown at once as the program's error message, through the dialogs of the
// window that ran them, and the window goes on.
#include <QString>
#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "app/dialogs.h"
#include "app/file_error_text.h"
#include "app/qht_application.h"
#include "tables/db_error.h"

namespace qht {

template <typename Body>
void RunShowingErrors(Dialogs& dialogs, Body&& body) {
  try {
    std::forward<Body>(body)();
  } catch (const std::exception& error) {
    ShowApplicationError(dialogs, error);
  }
}

// A slot that runs `handler` of `object` that way.
template <typename Object>
auto ShowingErrors(Dialogs& dialogs, Object* object, void (Object::*handler)()) {
  return [&dialogs, object, handler] { RunShowingErrors(dialogs, [&] { (object->*handler)(); }); };
}

// The engine's failure on the file `path` (UTF-8) as an error box: a
// Hungarian sentence that names the file and says what happened, `more` on
// the lines below it, and the engine's own words behind the box's details.
void ShowFileError(Dialogs& dialogs, std::string_view path, std::string_view engine_message,
                   const QString& more = {});

// Runs `body`, which works on the file `path` (UTF-8), showing an engine
// error as ShowFileError does. False when `body` failed.
template <typename Body>
bool ReportingFileErrors(Dialogs& dialogs, const std::string& path, Body&& body) {
  try {
    std::forward<Body>(body)();
    return true;
  } catch (const EDatabaseError& error) {
    ShowFileError(dialogs, path, error.Message());
    return false;
  }
}

}  // namespace qht
