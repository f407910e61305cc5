#!/usr/bin/env bash
# Formats everything: C++ with clang-format, the page with Prettier.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -co --exclude-standard '*.cpp' '*.h' | grep -v '^build/' | xargs -r clang-format -i
(cd ui && npx --no-install prettier --write . >/dev/null)
(cd tests/e2e && ../../ui/node_modules/.bin/prettier --write . >/dev/null)
