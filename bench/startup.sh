#!/usr/bin/env bash
# Start-up figures of the application beside a bare WebKitGTK host with the same settings
# (bench/bare_host), run interleaved: time from process start to the first rendered frame,
# memory (USS: pages no other process shares, summed over the app and its web processes),
# and the executable's size.
#   bench/startup.sh [runs] [--workspace]   (build first: scripts/build.sh; the bare host is built here)
# ZELVANOR_BIN names another build of the application; with ZELVANOR_BIN_B as well, the two are
# started in turn after each start of the bare host and compared (the way to compare builds:
# rounds of one build after the other drift with the machine's load more than builds differ).
# Without --workspace the application starts on an empty profile (a first run). With it, on
# the generated large workspace (bench/generate-workspace.mjs, onboarding done), and the
# figures add the frame in which every dashboard card shows its value and sparkline.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=7
workspace=0
for arg in "$@"; do
  case $arg in
    --workspace) workspace=1 ;;
    *) runs=$arg ;;
  esac
done
bin=${ZELVANOR_BIN:-$PWD/build/release/src/zelvanor}
cmake --build build/release --target bench_bare_host >/dev/null
bare=$PWD/build/release/bench/bare_host/bench_bare_host
work=$(mktemp -d)
home=$work/home
template=""
trap 'rm -rf "$work" ${template:+"$template"}' EXIT

cards=0
if [ "$workspace" = 1 ]; then
  # Written once; each start gets hard links to it. The application replaces files by
  # renaming new ones over them, so the template is never changed.
  read -r template cards < <(node --input-type=module -e '
    import { makeBenchProfile } from "./bench/bench-common.mjs";
    const { profile, size } = makeBenchProfile();
    console.log(profile.home, size.kpis);')
fi

# One start of "$1" ("$2": copy the workspace in, "$3": cards to wait for, 0 for none):
# prints "<first render ms> <uss KiB> <navigation start ms> <all cards drawn ms or 0>
# <frame rendered ms> <first screen of cards drawn ms or 0>" (the frame is the first one React
# rendered; a build whose probe does not report it had no skeleton of the frame in its
# document, so its first render is that frame).
measure() {
  rm -rf "$home"
  mkdir -p "$home"
  if [ -n "$2" ]; then cp -al "$2/." "$home/"; fi
  HOME=$home XDG_DATA_HOME=$home/.local/share XDG_CACHE_HOME=$home/.cache \
    XDG_CONFIG_HOME=$home/.config XDG_STATE_HOME=$home/.local/state \
    ZELVANOR_BENCH_STARTUP=1 NO_AT_BRIDGE=1 xvfb-run -a sh -c '
    start=$(date +%s%3N)
    "$0" >"$1/out.log" 2>&1 &
    pid=$!
    # The first frame React rendered, then (with cards to wait for) the frame that shows all
    # of them.
    marker=first-render
    grep -qa "frame-render" "$0" && marker=frame-render
    for i in $(seq 1 400); do
      grep -q "$marker" "$1/out.log" 2>/dev/null && break
      sleep 0.025
    done
    if [ "$2" -gt 0 ]; then
      for i in $(seq 1 800); do
        awk -v n="$2" "/\\[bench\\] cards / && \$NF >= n { found = 1 } END { exit !found }" \
          "$1/out.log" 2>/dev/null && break
        sleep 0.025
      done
    fi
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
    drawn=$(awk -v n="$2" "/\\[bench\\] cards / && \$NF >= n { print \$(NF - 1); exit }" "$1/out.log")
    frame=$(sed -n "s/.*frame-render \([0-9]*\).*/\1/p" "$1/out.log" | head -1)
    # Printed only when more cards show in the window as it opened: the last line is the
    # first frame with all of them.
    first=$(awk "/\\[bench\\] first-screen-cards / { t = \$(NF - 1) } END { print t }" "$1/out.log")
    echo "$((t - start)) $uss $((nav - start)) $([ -n "$drawn" ] && echo $((drawn - start)) || echo 0)" \
      "$((${frame:-$t} - start)) $([ -n "$drawn" ] && [ -n "$first" ] && echo $((first - start)) || echo 0)"
  ' "$1" "$home" "$3"
}

if [ "$workspace" = 1 ]; then
  # A returning user's start: the host remembers the large folders the last run listed and
  # reads them in while the web process starts. One start first, whose memory of them the
  # measured starts get (a build that keeps none gets none).
  measure "$bin" "$template" "$cards" >/dev/null
  listed=.cache/com.harbenquistol.zelvanor/listed-folders.json
  if [ -f "$home/$listed" ]; then
    mkdir -p "$(dirname "$template/$listed")"
    cp "$home/$listed" "$template/$listed"
  fi
fi

# column $1 of the rows on stdin: "median min max"
stats() {
  awk -v c="$1" '{ print $c }' | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)], a[1], a[NR] }'
}

if [ -n "${ZELVANOR_BIN_B:-}" ]; then
  # Two builds started in turn after each start of the bare host: the machine's load drifts
  # more between rounds of one build and rounds of the other than the builds differ.
  rows=()
  for i in $(seq 1 "$runs"); do
    read -r b _ <<<"$(measure "$bare" "" 0)"
    rows+=("A $b $(measure "$bin" "$template" "$cards")")
    rows+=("B $b $(measure "$ZELVANOR_BIN_B" "$template" "$cards")")
  done
  echo "medians behind the bare host's first render in the same turn, $runs turns (min, max):"
  for build in A B; do
    [ "$build" = A ] && name=$bin || name=$ZELVANOR_BIN_B
    line="$build $name:"
    for c in "first render:3" "React's frame:7" "first screen of cards:8" "all cards:6"; do
      col=${c##*:}
      read -r d lo hi < <(printf '%s\n' "${rows[@]}" |
        awk -v k="$build" -v c="$col" '$1 == k { print $c - $2 }' | stats 1)
      line="$line ${c%:*} $d ($lo, $hi);"
    done
    echo "$line"
  done
  exit 0
fi

app_results=()
bare_results=()
for i in $(seq 1 "$runs"); do
  bare_results+=("$(measure "$bare" "" 0)")
  app_results+=("$(measure "$bin" "$template" "$cards")")
done

report() {
  local name=$1
  shift
  read -r ms lo hi < <(printf '%s\n' "$@" | stats 1)
  read -r uss _ _ < <(printf '%s\n' "$@" | stats 2)
  read -r nav _ _ < <(printf '%s\n' "$@" | stats 3)
  read -r page _ _ < <(printf '%s\n' "$@" | awk '{ print $1 - $3 }' | stats 1)
  printf '%-10s first render: median %4d ms (min %d, max %d), navigation starts at %d ms, USS %d MiB\n' \
    "$name" "$ms" "$lo" "$hi" "$nav" "$((uss / 1024))"
  printf '%-10s from navigation start to first render: median %d ms\n' "" "$page"
}

report "bare host" "${bare_results[@]}"
report "zelvanor" "${app_results[@]}"
# Each start paired with the bare start just before it, so load on the machine cancels out:
# column $1 of the app's row minus the bare host's first render.
behind() {
  local deltas=()
  for i in $(seq 0 $((runs - 1))); do
    deltas+=("$(($(echo "${app_results[$i]}" | cut -d' ' -f"$1") - $(echo "${bare_results[$i]}" | cut -d' ' -f1)))")
  done
  printf '%s\n' "${deltas[@]}" | stats 1
}
read -r d lo hi < <(behind 1)
printf 'zelvanor behind the bare host: median %d ms (min %d, max %d, %d pairs)\n' "$d" "$lo" "$hi" "$runs"
# The same without the start of the processes (the web process's launch varies most): from
# each one's navigation start to column $1 of its row (the bare host's: to its first render).
in_page() {
  local pages=()
  for i in $(seq 0 $((runs - 1))); do
    read -r _ _ an _ <<<"${app_results[$i]}"
    read -r b _ bn _ <<<"${bare_results[$i]}"
    pages+=("$((($(echo "${app_results[$i]}" | cut -d' ' -f"$1") - an) - (b - bn)))")
  done
  printf '%s\n' "${pages[@]}" | stats 1
}
read -r d lo hi < <(in_page 1)
printf '  of that in the page (navigation start to first render): median %d ms (min %d, max %d)\n' "$d" "$lo" "$hi"
# The first render may be the document's skeleton of the frame; React's first frame is later.
read -r ms _ _ < <(printf '%s\n' "${app_results[@]}" | stats 5)
read -r d lo hi < <(behind 5)
read -r p plo phi < <(in_page 5)
printf 'first frame React rendered: median %d ms; behind the bare host: median %d ms (min %d, max %d); in the page: median %d ms (min %d, max %d)\n' \
  "$ms" "$d" "$lo" "$hi" "$p" "$plo" "$phi"
if [ "$workspace" = 1 ]; then
  missed=$(printf '%s\n' "${app_results[@]}" | awk '$4 == 0' | wc -l)
  if [ "$missed" -gt 0 ]; then
    printf 'all %d cards drawn: not seen in %d of %d starts\n' "$cards" "$missed" "$runs"
  else
    read -r ms lo hi < <(printf '%s\n' "${app_results[@]}" | stats 4)
    read -r d dlo dhi < <(behind 4)
    printf 'all %d cards drawn: median %d ms (min %d, max %d); behind the bare host'"'"'s first render: median %d ms (min %d, max %d)\n' \
      "$cards" "$ms" "$lo" "$hi" "$d" "$dlo" "$dhi"
    read -r ms lo hi < <(printf '%s\n' "${app_results[@]}" | stats 6)
    read -r d dlo dhi < <(behind 6)
    printf 'first screen of cards drawn: median %d ms (min %d, max %d); behind the bare host'"'"'s first render: median %d ms (min %d, max %d)\n' \
      "$ms" "$lo" "$hi" "$d" "$dlo" "$dhi"
  fi
fi
printf 'executable: %s bytes\n' "$(stat -c %s "$bin")"
