#!/usr/bin/env bash
# Installs what building, running and testing need on Debian 12: the apt packages and the
# page's npm packages. Safe to run again: it only installs what is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake ninja-build pkg-config clang-format git
  libgtk-3-dev libwebkit2gtk-4.1-dev libsoup-3.0-dev libbrotli-dev nlohmann-json3-dev
  libcurl4-openssl-dev libssl-dev zlib1g-dev libsecret-1-dev libsodium-dev libnotify-dev
  libgtest-dev libgmock-dev libcpp-httplib-dev ca-certificates minisign bash
  xvfb xauth xdotool x11-apps webkit2gtk-driver gnome-keyring dbus dbus-x11
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then missing+=(nodejs npm); fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  # sudo drops the caller's environment: the setting goes through env on its side.
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Debian 12's own nodejs is older than the page's packages need: say so before npm ci fails.
node scripts/check-node.cjs

# npm ci only when the lock file changed since the last install.
stamp=ui/node_modules/.zelvanor-lock.sha
want=$(sha256sum ui/package-lock.json | cut -d' ' -f1)
if [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$want" ]; then
  (cd ui && npm ci --no-audit --no-fund --loglevel=error)
  echo "$want" >"$stamp"
fi
