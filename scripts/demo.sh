#!/usr/bin/env bash
# Builds the app and runs its demo headless, or in a window with --window (which installs
# the desktop packages when missing). Extra arguments go to dorvel-hub (see --help).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
window=0
for a in "$@"; do [ "$a" = "--window" ] && window=1; done
if [ "$window" -eq 1 ]; then
  dorvel_ensure_packages "${DORVEL_DESKTOP_PACKAGES[@]}"
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "demo.sh --window: no display (DISPLAY or WAYLAND_DISPLAY); scripts/desktop-test.sh runs it under Xvfb" >&2
    exit 1
  fi
else
  dorvel_ensure_packages
fi

# A build configured before the desktop packages came looks for them again.
if [ "$window" -eq 1 ]; then
  cmake --preset default -DDORVEL_DESKTOP=ON >/dev/null
else
  cmake --preset default >/dev/null
fi
cmake --build --preset default -j "$(nproc)" --target dorvel-hub
exec build/default/dorvel-hub "$@"
