#!/usr/bin/env bash
# Sets up, builds and runs every test: formatting, lint, page type checks and unit tests, native
# GoogleTest suites, and end-to-end journeys of the real binary under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

echo "== formatting"
# A merge left half done must never pass: no conflict markers in anything tracked.
# git grep answers 1 for no match; anything above is a failed search, not a clean tree.
markers=0
git grep -nE '^(<<<<<<<|>>>>>>>)( |$)|^=======$' -- . ':!ui/package-lock.json' || markers=$?
case $markers in
  0) echo "conflict markers found"; exit 1 ;;
  1) ;;
  *) echo "the conflict-marker search failed ($markers)"; exit 1 ;;
esac
git ls-files -co --exclude-standard '*.cpp' '*.h' | grep -v '^build/' | xargs -r clang-format --dry-run -Werror
(cd ui && npx --no-install prettier --check . >/dev/null) || { echo "prettier: run scripts/format.sh"; exit 1; }
(cd tests/e2e && ../../ui/node_modules/.bin/prettier --check . >/dev/null) || { echo "prettier: run scripts/format.sh"; exit 1; }

echo "== lint"
(cd ui && npx --no-install eslint . --max-warnings 0)
# The journeys and benchmarks take the page's config; their paths are read from the root.
ui/node_modules/.bin/eslint -c ui/eslint.config.js --max-warnings 0 'tests/e2e/*.mjs' 'bench/*.mjs'

echo "== page: types and unit tests"
(cd ui && npx --no-install tsc --noEmit)
(cd ui && npx --no-install vitest run)

echo "== native build and tests"
scripts/build.sh
ctest --preset release

echo "== native tests under AddressSanitizer and UndefinedBehaviorSanitizer"
scripts/sanitizers.sh

echo "== end to end"
export ZELVANOR_BIN="$PWD/build/release/src/zelvanor"
scripts/journeys.sh
