#!/usr/bin/env bash
# Sets up what is missing, builds, and starts Torvena Manager. Arguments are
# passed on (for example --background).
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh

exe=build/torvena-manager
if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
  echo "No display found: starting Torvena Manager on a virtual display (Xvfb)."
  exec xvfb-run -a -s "-screen 0 1280x900x24" dbus-run-session -- "$exe" "$@"
fi
if [[ -z ${DBUS_SESSION_BUS_ADDRESS:-} ]]; then
  exec dbus-run-session -- "$exe" "$@"
fi
exec "$exe" "$@"
