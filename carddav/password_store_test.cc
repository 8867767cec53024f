/*
 * Tests the keyring store: a round trip only where QHT_TEST_KEYRING marks a prepared keyring, and
 * the path without a bus by unsetting the session-bus variable.
 */
#include "carddav/password_store.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace qht {
namespace {

// Run inside a session bus with an unlocked keyring (see CMakeLists); elsewhere skipped.
TEST(PasswordStore, KeptInTheKeyringForItsServerAndUser) {
  if (std::getenv("QHT_TEST_KEYRING") == nullptr) GTEST_SKIP() << "no keyring started for this test";
  ASSERT_TRUE(StorePassword("https://dav.example.hu/", "anna", "titok ő"));
  EXPECT_EQ(LookUpPassword("https://dav.example.hu/", "anna"), "titok ő");
  // Another user, or another server for the same user, finds nothing: both attributes take part in
  // the match.
  EXPECT_EQ(LookUpPassword("https://dav.example.hu/", "bela"), std::nullopt);
  EXPECT_EQ(LookUpPassword("https://masik.example.hu/", "anna"), std::nullopt);
}

TEST(PasswordStore, WithoutASessionBusNothingIsKeptAndNothingWaits) {
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  const std::string saved = bus != nullptr ? bus : "";
  ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
  EXPECT_FALSE(StorePassword("https://dav.example.hu/", "anna", "titok"));
  EXPECT_EQ(LookUpPassword("https://dav.example.hu/", "anna"), std::nullopt);
  // The variable is put back only where it was set before, so later tests see the environment as
  // they found it.
  if (bus != nullptr) ::setenv("DBUS_SESSION_BUS_ADDRESS", saved.c_str(), 1);
}

}  // namespace
}  // namespace qht
