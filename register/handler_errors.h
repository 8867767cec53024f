#pragma once
// The register's handlers run from Qt's event loop, which must not see an
// exception: a table error they raise is shown to the user as the program's
// error message, and the window goes on.
#include <exception>
#include <utility>

#include "app/cp1250_input.h"
#include "app/dialogs.h"

namespace qht {

template <typename Body>
void RunShowingErrors(Body&& body) {
  try {
    std::forward<Body>(body)();
  } catch (const std::exception& error) {
    Uzenet(QStringLiteral("Hiba"), FromCp1250(error.what()), 'H');
  }
}

// A slot that runs `handler` of `object` that way.
template <typename Object>
auto ShowingErrors(Object* object, void (Object::*handler)()) {
  return [object, handler] { RunShowingErrors([&] { (object->*handler)(); }); };
}

}  // namespace qht
