/*
 * Keeps one process-wide error handler in a function-local static; each error passed in reaches
 * it, or is dropped while none is set.
 */
#include "tables/application_error.h"

namespace qht {
namespace {

ApplicationErrorHandler& Handler() {
  static ApplicationErrorHandler handler;
  return handler;
}

}  // namespace

void SetApplicationErrorHandler(ApplicationErrorHandler handler) { Handler() = std::move(handler); }

void HandleApplicationError(const std::exception& error) {
  if (Handler()) Handler()(error);
}

}  // namespace qht
