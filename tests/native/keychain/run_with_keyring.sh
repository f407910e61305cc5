#!/bin/sh
# Runs a test program against a private gnome-keyring (Secret Service) in a D-Bus session
# of its own, with HOME and XDG folders in a temporary folder.
# Usage: run_with_keyring.sh PROGRAM [ARGS...]
set -eu
for tool in dbus-run-session gnome-keyring-daemon; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "run_with_keyring.sh: $tool not found (install packages dbus and gnome-keyring)" >&2
    exit 1
  fi
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/home" "$scratch/data" "$scratch/config" "$scratch/runtime"
chmod 700 "$scratch/runtime"
export HOME="$scratch/home" XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config"
export XDG_RUNTIME_DIR="$scratch/runtime"
unset DISPLAY WAYLAND_DISPLAY

# The keyring is created and unlocked with the password "test"; a wrong password would
# make every lookup answer "not found" without an error.
exec dbus-run-session -- sh -c '
  printf test | gnome-keyring-daemon --unlock --components=secrets >/dev/null || exit 1
  exec "$@"' sh "$@"
