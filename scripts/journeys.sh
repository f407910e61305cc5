#!/usr/bin/env bash
# Runs end-to-end journey files (default: all of tests/e2e/, from the repository root) one at a
# time, in one private D-Bus session (accessibility and the secret service live in it) and one
# X server. Ends with node's status.
#   scripts/journeys.sh [files] [--test-name-pattern <name>]
set -euo pipefail
# -noreset: an X server that resets when its last client leaves refuses a restarted journey's
# application that connects during the reset.
exec dbus-run-session -- xvfb-run -a -s "-screen 0 1400x1000x24 -noreset" \
  node --test --test-concurrency=1 "${@:-tests/e2e/}"
