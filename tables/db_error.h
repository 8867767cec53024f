#pragma once
#include <stdexcept>
#include <string>

namespace qht {

// The engine's one kind of failure; its text is what the user sees.
class EDatabaseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace qht
