#!/usr/bin/env bash
# Sets up, builds and starts the application. Without a display it runs under xvfb-run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
bin=build/release/src/zelvanor
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run: no display; starting under xvfb-run (the window is not visible)"
  exec xvfb-run -a "$bin" "$@"
fi
exec "$bin" "$@"
