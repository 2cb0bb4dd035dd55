#!/bin/sh
# Runs a test inside its own session bus with an unlocked desktop keyring
# (gnome-keyring's Secret Service), whose files live in a throw-away folder.
keyring_home=$(mktemp -d) || exit 1
trap 'rm -rf "$keyring_home"' EXIT
XDG_DATA_HOME="$keyring_home" XDG_RUNTIME_DIR="$keyring_home" dbus-run-session -- sh -c '
    printf test | gnome-keyring-daemon --unlock --components=secrets >/dev/null || exit 1
    "$@"' keyring "$@"
