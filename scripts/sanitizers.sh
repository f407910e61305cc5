#!/usr/bin/env bash
# Builds the host with AddressSanitizer and UndefinedBehaviorSanitizer (the `asan` preset,
# build/asan) and runs the native tests under it; with `e2e`, the end-to-end journeys as well
# (all, or the files given), against the sanitized executable.
#   scripts/sanitizers.sh              native tests
#   scripts/sanitizers.sh e2e [files]  native tests, then the journeys
# A report fails the run. The journeys' reports are written to files (the application's
# stderr goes to WebKitWebDriver) and printed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build/asan/CMakeCache.txt ] || cmake --preset asan >/dev/null
cmake --build --preset asan -j "$(nproc)"
ctest --preset asan

[ "${1:-}" = e2e ] || exit 0
shift
reports=$(mktemp -d /tmp/zelvanor-sanitizers-XXXXXX)
# Leaks are not looked for in the application: GTK and WebKit keep much until exit, and the
# host ends with _Exit. The fatal-error hook must not take SIGSEGV from ASan, which reports it.
export ASAN_OPTIONS="detect_leaks=0:allow_user_segv_handler=0:handle_abort=1:log_path=$reports/asan"
export UBSAN_OPTIONS="print_stacktrace=1:log_path=$reports/ubsan"
export ZELVANOR_BIN="$PWD/build/asan/src/zelvanor"
status=0
scripts/journeys.sh "$@" || status=$?
if compgen -G "$reports/*" >/dev/null; then
  cat "$reports"/*
  echo "sanitizer reports in $reports"
  exit 1
fi
exit "$status"
