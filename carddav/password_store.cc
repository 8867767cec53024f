/*
 * Keeps and fetches the sync password in the desktop keyring through libsecret's synchronous
 * password calls, keyed by server and user under one schema. Both calls first check that a session
 * bus is announced and give up at once where none is. Errors are freed and reduced to an empty
 * result or false, so callers never see a GError.
 */
#include "carddav/password_store.h"

#include <libsecret/secret.h>

#include <cstdlib>

namespace qht {
namespace {

const SecretSchema* Schema() {
  // The attribute list ends with a null name, as libsecret expects; server and user together
  // select the one stored item.
  static const SecretSchema schema = {"hu.qht.Hivotar.CardDAV",
                                      SECRET_SCHEMA_NONE,
                                      {{"server", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                       {"user", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                       {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}}};
  return &schema;
}

// Without a session bus, GLib would try to start one; no keyring can run there anyway.
bool SessionBusRuns() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  return address != nullptr && *address != '\0';
}

}  // namespace

std::optional<std::string> LookUpPassword(const std::string& server, const std::string& user) {
  if (!SessionBusRuns()) return std::nullopt;
  GError* error = nullptr;
  gchar* password = secret_password_lookup_sync(Schema(), nullptr, &error, "server", server.c_str(), "user",
                                                 user.c_str(), nullptr);
  if (error != nullptr) g_error_free(error);
  // A failed lookup and a missing item look the same to callers: both give nothing.
  if (password == nullptr) return std::nullopt;
  std::string found(password);
  // The text is copied out before libsecret's free, which clears the password memory as well as
  // releasing it.
  secret_password_free(password);
  return found;
}

bool StorePassword(const std::string& server, const std::string& user, const std::string& password) {
  if (!SessionBusRuns()) return false;
  GError* error = nullptr;
  const std::string label = "QHT-Hívótár: " + user + " @ " + server;
  const gboolean stored = secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                                                     password.c_str(), nullptr, &error, "server", server.c_str(),
                                                     "user", user.c_str(), nullptr);
  if (error != nullptr) g_error_free(error);
  return stored;
}

}  // namespace qht
