#pragma once
// The sync's password in the desktop's keyring, through the Secret Service
// (libsecret). It is never written to a file: where no Secret Service runs,
// the program asks for it each time it runs.
#include <optional>
#include <string>

namespace qht {

// The password of `user` at `server`; nothing where the keyring holds none or none runs.
std::optional<std::string> LookUpPassword(const std::string& server, const std::string& user);
// False where no keyring runs or it refused.
bool StorePassword(const std::string& server, const std::string& user, const std::string& password);

}  // namespace qht
