#!/bin/sh
# Runs a test program on a session bus of its own with a keyring of its own
# (gnome-keyring's Secret Service, unlocked, in a temporary folder), so that
# the user's keyring is never touched. Exits 77 (skipped) when the bus or the
# keyring daemon is missing.
set -eu
command -v dbus-run-session >/dev/null 2>&1 || exit 77
command -v gnome-keyring-daemon >/dev/null 2>&1 || exit 77
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home/run"
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export ORVANE_PRIVATE_KEYRING=1
# The daemon ends with the bus, when the test program has ended.
dbus-run-session -- sh -c 'printf keyring | gnome-keyring-daemon --unlock --components=secrets >/dev/null && exec "$@"' sh "$@"
