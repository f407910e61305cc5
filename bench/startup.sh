#!/usr/bin/env bash
# Start-up figures: time from process start to the page's first rendered frame (median of
# N runs under Xvfb), executable size, and resident memory of the app with its web processes.
#   bench/startup.sh [runs]   (build first: scripts/build.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-7}
bin=$PWD/build/release/src/zelvanor
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT

measure() {
  HOME=$home XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache XDG_CONFIG_HOME=$home/config \
    ZELVANOR_BENCH_STARTUP=1 NO_AT_BRIDGE=1 xvfb-run -a sh -c '
    start=$(date +%s%3N)
    "$0" >"$1/out.log" 2>&1 &
    pid=$!
    for i in $(seq 1 200); do
      grep -q "first-render" "$1/out.log" 2>/dev/null && break
      sleep 0.05
    done
    sleep 1
    rss=0
    tree=$pid; frontier=$pid
    while [ -n "$frontier" ]; do
      next=""; for q in $frontier; do next="$next $(pgrep -P $q | tr "\n" " ")"; done
      frontier=$(echo $next); tree="$tree $frontier"
    done
    for p in $tree; do
      r=$(awk "/^Pss:/ {print \$2}" /proc/$p/smaps_rollup 2>/dev/null || echo 0); rss=$((rss + ${r:-0}))
    done
    kill $pid 2>/dev/null; wait $pid 2>/dev/null
    t=$(sed -n "s/.*first-render \([0-9]*\).*/\1/p" "$1/out.log" | head -1)
    nav=$(sed -n "s/.*navigation-start \([0-9]*\).*/\1/p" "$1/out.log" | head -1)
    dom=$(sed -n "s/.*script-start \([0-9]*\).*/\1/p" "$1/out.log" | head -1)
    echo "$((t - start)) $rss $((nav - start)) $((dom - start))"
  ' "$bin" "$home"
}

results=()
for i in $(seq 1 "$runs"); do results+=("$(measure)"); done
printf '%s\n' "${results[@]}" | sort -n | awk -v n="$runs" '
  { ms[NR] = $1; rss[NR] = $2; nav[NR] = $3; dom[NR] = $4 }
  END {
    m = int((n + 1) / 2)
    printf "first render: median %d ms (min %d, max %d, %d runs)\n", ms[m], ms[1], ms[n], n
    printf "  of which: page navigation starts at %d ms, document parsed at %d ms\n", nav[m], dom[m]
    printf "proportional resident memory (PSS, app + web processes): %.0f MiB\n", rss[int((n + 1) / 2)] / 1024
  }'
printf 'executable: %s bytes\n' "$(stat -c %s "$bin")"
