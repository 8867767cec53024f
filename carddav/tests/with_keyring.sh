#!/bin/sh
# Runs the command inside a session bus of its own with an unlocked keyring
# (gnome-keyring's Secret Service), as a desktop session has one.
exec dbus-run-session -- sh -c '
  printf "%s" "teszt" | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1 || exit 1
  QHT_TEST_KEYRING=1 exec "$@"' with_keyring "$@"
