#!/usr/bin/env bash
# Installs what is missing (Debian packages, npm packages) and builds
# everything. Safe to run again: it only does what is not done yet.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  build-essential cmake ninja-build pkg-config git ca-certificates openssl
  libgtest-dev libgmock-dev libbenchmark-dev
  libcurl4-openssl-dev libssl-dev libyaml-dev libzip-dev libbrotli-dev
  libhowardhinnant-date-dev tzdata node-llhttp
  libsecret-1-dev gnome-keyring dbus dbus-x11
  libavahi-client-dev avahi-daemon avahi-utils iproute2
  libgtk-3-dev libwebkit2gtk-4.1-dev libdbusmenu-glib-dev libx11-dev
  xvfb xauth imagemagick unzip chromium ffmpeg
  clang-14 lld-14 wasi-libc libc++-14-dev-wasm32 libc++abi-14-dev-wasm32 libclang-rt-14-dev-wasm32 binaryen
  libclang-rt-14-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ! command -v node >/dev/null 2>&1; then missing+=(nodejs npm); fi
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

node_major=$(node -p 'process.versions.node.split(".")[0]')
if ((node_major < 20)); then
  echo "Node.js 20 or newer is needed (found $(node --version))." >&2
  exit 1
fi

# npm ci only when the lock file changed since the last install.
stamp=node_modules/.torvena-lock-stamp
if [[ ! -f $stamp ]] || ! cmp -s package-lock.json "$stamp"; then
  npm ci --no-audit --no-fund
  cp package-lock.json "$stamp"
fi
npm run build --workspace tools/recorder-sim --silent

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build
