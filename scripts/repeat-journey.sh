#!/usr/bin/env bash
# Runs one end-to-end journey file N times in a row, each in a fresh D-Bus session and X server,
# and counts the runs that failed: for faults that show once in many runs.
#   scripts/repeat-journey.sh <count> tests/e2e/<file>.test.mjs [--test-name-pattern <name>]
# ZELVANOR_BIN picks the build (e.g. build/asan/src/zelvanor, see scripts/sanitizers.sh).
set -uo pipefail
cd "$(dirname "$0")/.."
count=${1:?count}
shift
logs=$(mktemp -d /tmp/zelvanor-repeat-XXXXXX)
failed=0
for ((i = 1; i <= count; i++)); do
  if scripts/journeys.sh "$@" >"$logs/run-$i.log" 2>&1; then
    echo "run $i: ok"
  else
    failed=$((failed + 1))
    echo "run $i: FAILED (log: $logs/run-$i.log)"
  fi
done
echo "$failed of $count runs failed; logs in $logs"
[ "$failed" -eq 0 ]
