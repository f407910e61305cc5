#!/usr/bin/env bash
# Start-up figures of the application beside a bare WebKitGTK host with the same settings
# (bench/bare_host), run interleaved: time from process start to the first rendered frame,
# memory (USS: pages no other process shares, summed over the app and its web processes),
# and the executable's size.
#   bench/startup.sh [runs]   (build first: scripts/build.sh; the bare host is built here)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-7}
bin=$PWD/build/release/src/zelvanor
cmake --build build/release --target bench_bare_host >/dev/null
bare=$PWD/build/release/bench/bare_host/bench_bare_host
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT

# One start of "$1": prints "<first render ms> <uss KiB> <navigation start ms>".
measure() {
  rm -rf "$home"/*
  HOME=$home XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache XDG_CONFIG_HOME=$home/config \
    XDG_STATE_HOME=$home/state ZELVANOR_BENCH_STARTUP=1 NO_AT_BRIDGE=1 xvfb-run -a sh -c '
    start=$(date +%s%3N)
    "$0" >"$1/out.log" 2>&1 &
    pid=$!
    for i in $(seq 1 400); do
      grep -q "first-render" "$1/out.log" 2>/dev/null && break
      sleep 0.025
    done
    sleep 1
    uss=0
    tree=$pid; frontier=$pid
    while [ -n "$frontier" ]; do
      next=""; for q in $frontier; do next="$next $(pgrep -P $q | tr "\n" " ")"; done
      frontier=$(echo $next); tree="$tree $frontier"
    done
    for p in $tree; do
      u=$(awk "/^Private_(Clean|Dirty):/ {s += \$2} END {print s + 0}" /proc/$p/smaps_rollup 2>/dev/null || echo 0)
      uss=$((uss + ${u:-0}))
    done
    kill $pid 2>/dev/null; wait $pid 2>/dev/null
    t=$(sed -n "s/.*first-render \([0-9]*\).*/\1/p" "$1/out.log" | head -1)
    nav=$(sed -n "s/.*navigation-start \([0-9]*\).*/\1/p" "$1/out.log" | head -1)
    echo "$((t - start)) $uss $((nav - start))"
  ' "$1" "$home"
}

app_results=()
bare_results=()
for i in $(seq 1 "$runs"); do
  bare_results+=("$(measure "$bare")")
  app_results+=("$(measure "$bin")")
done

# column $1 of the rows on stdin: "median min max"
stats() {
  awk -v c="$1" '{ print $c }' | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)], a[1], a[NR] }'
}

report() {
  local name=$1
  shift
  read -r ms lo hi < <(printf '%s\n' "$@" | stats 1)
  read -r uss _ _ < <(printf '%s\n' "$@" | stats 2)
  read -r nav _ _ < <(printf '%s\n' "$@" | stats 3)
  printf '%-10s first render: median %4d ms (min %d, max %d), navigation starts at %d ms, USS %d MiB\n' \
    "$name" "$ms" "$lo" "$hi" "$nav" "$((uss / 1024))"
}

report "bare host" "${bare_results[@]}"
report "zelvanor" "${app_results[@]}"
# Each start paired with the bare start just before it, so load on the machine cancels out.
deltas=()
for i in $(seq 0 $((runs - 1))); do
  deltas+=("$(($(echo "${app_results[$i]}" | cut -d' ' -f1) - $(echo "${bare_results[$i]}" | cut -d' ' -f1)))")
done
read -r d lo hi < <(printf '%s\n' "${deltas[@]}" | stats 1)
printf 'zelvanor behind the bare host: median %d ms (min %d, max %d, %d pairs)\n' "$d" "$lo" "$hi" "$runs"
printf 'executable: %s bytes\n' "$(stat -c %s "$bin")"
