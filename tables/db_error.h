#pragma once
#include <stdexcept>
#include <string>

namespace qht {

// The engine's one kind of failure; its text is what the user sees.
class EDatabaseError : public std::runtime_error {
 public:
  explicit EDatabaseError(const std::string& message) : std::runtime_error(message), message_(message) {}
  // The whole text; what() ends at a zero byte, which a field name may hold.
  const std::string& Message() const { return message_; }

 private:
  std::string message_;
};

}  // namespace qht
