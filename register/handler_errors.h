#pragma once
// The register's handlers run from Qt's event loop, which must not see an
// exception (Qt's own frames are not built to pass one): a table error they
// raise is shown at once as the program's error message, and the window goes on.
#include <exception>
#include <utility>

#include "app/qht_application.h"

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

}  // namespace qht
