#pragma once
// Where an error goes that no caller can receive (one raised while an object
// is being freed): the application shows it; until it says how, it is dropped.
#include <exception>
#include <functional>

namespace qht {

using ApplicationErrorHandler = std::function<void(const std::exception&)>;

void SetApplicationErrorHandler(ApplicationErrorHandler handler);
void HandleApplicationError(const std::exception& error);

}  // namespace qht
