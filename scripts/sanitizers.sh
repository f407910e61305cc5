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
# The sanitized host embeds the release build's page: build that first (a no-op when current).
[ -f build/release/CMakeCache.txt ] || cmake --preset release >/dev/null
cmake --build --preset release --target zelvanor_page
# Configured each time, so a tree configured before keeps the preset's flags.
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$(nproc)"
ctest --preset asan

[ "${1:-}" = e2e ] || exit 0
shift
reports=$(mktemp -d /tmp/zelvanor-sanitizers-XXXXXX)
mkdir "$reports/app"
# Leaks are not looked for in the application: GTK and WebKit keep much until exit, and the
# host ends with _Exit. The fatal-error hook must not take SIGSEGV from ASan, which reports it.
# The build stops at the first undefined behaviour (-fno-sanitize-recover), so the journey that
# met it fails too.
export ASAN_OPTIONS="detect_leaks=0:allow_user_segv_handler=0:handle_abort=1:log_path=$reports/asan"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:log_path=$reports/ubsan"
# GCC's UBSan, built in beside ASan, writes to standard error whatever log_path says: the
# journeys keep the application's standard error there (it reaches them through WebKitWebDriver).
export ZELVANOR_APP_LOGS="$reports/app"
export ZELVANOR_BIN="$PWD/build/asan/src/zelvanor"
status=0
scripts/journeys.sh "$@" || status=$?
found=0
if compgen -G "$reports/asan*" >/dev/null || compgen -G "$reports/ubsan*" >/dev/null; then
  cat "$reports"/asan* "$reports"/ubsan* 2>/dev/null
  found=1
fi
pattern='runtime error:|ERROR: [A-Za-z]*Sanitizer|SUMMARY: [A-Za-z]*Sanitizer'
for log in "$reports"/app/*; do
  [ -e "$log" ] || continue
  if grep -qE "$pattern" "$log"; then
    echo "== sanitizer report in the application's output ($log):"
    grep -E -A 12 "$pattern" "$log"
    found=1
  fi
done
if [ "$found" -ne 0 ]; then
  echo "sanitizer reports in $reports"
  exit 1
fi
exit "$status"
