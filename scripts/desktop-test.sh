#!/usr/bin/env bash
# The desktop suite: builds dorvel-hub with its desktop host, starts Xvfb on a free display,
# runs tests/desktop/scenario.txt in the window, checks the pictures it took and the real web
# view's lines in its log, then stops Xvfb. Installs the desktop packages when missing.
# Usage: scripts/desktop-test.sh [preset]   (default: default)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
dorvel_ensure_packages "${DORVEL_DESKTOP_PACKAGES[@]}"

preset=${1:-default}
cmake --preset "$preset" -DDORVEL_DESKTOP=ON >/dev/null
cmake --build --preset "$preset" -j 6 --target dorvel-hub desktop-pixel-check
build=build/$preset
out=$build/desktop
rm -rf "$out"
mkdir -p "$out"

# A free display: the first number without a lock file or socket.
display=""
for n in $(seq 90 140); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=$n; break; fi
done
[ -n "$display" ] || { echo "desktop-test: no free X display between :90 and :140" >&2; exit 1; }
Xvfb ":$display" -screen 0 1920x1080x24 -nolisten tcp >"$out/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
[ -e "/tmp/.X11-unix/X$display" ] || { echo "desktop-test: Xvfb did not start" >&2; cat "$out/xvfb.log" >&2; exit 1; }

failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

echo "=== without a display, --window fails clearly ==="
if env -u DISPLAY -u WAYLAND_DISPLAY "$build/dorvel-hub" --window --length 1 >"$out/nodisplay.log" 2>&1; then
  fail "--window without a display exited 0"
elif ! grep -q "dorvel-hub --window: no display" "$out/nodisplay.log"; then
  fail "--window without a display did not say so: $(tail -1 "$out/nodisplay.log")"
fi

echo "=== the scenario in the window (about 85 s) ==="
if ! DISPLAY=":$display" NO_AT_BRIDGE=1 "$build/dorvel-hub" --window --window-size 1920x1080 \
    --scenario tests/desktop/scenario.txt --length 1 --screenshot-dir "$out" >"$out/run.log" 2>&1; then
  fail "dorvel-hub --window exited with an error (see $out/run.log)"
fi
grep -E "window:|Page Finished|Result|webview:" "$out/run.log" || true

echo "=== the real web view's reports ==="
expect() {
  grep -qF -- "$1" "$out/run.log" || fail "no line with: $1"
}
expect "Page Finished: file:///android_asset/Game/Index.html with status code: 0"
expect "Mute command sent. Result: 0"
expect "pages finished 1 (last status 0)"
expect "scripts 1 run, 1 answered, last answer 0"
if grep -q "web view: the page" "$out/run.log"; then fail "the web view reported a failed page"; fi

echo "=== the pictures ==="
check() { "$build/desktop-pixel-check" "$@" || failures=$((failures + 1)); }
# The game page's own colour inside the view's frame, and the frame's right edge the UI's.
check "$out/game.png" 200 200 102030 6 1500 900 102030 6
# The settings card where the host laid it out, and a menu button.
check "$out/settings.png" 30 100 0c0f14 10 1000 600 1f2126 10
check "$out/menu.png" 40 30 386bb8 16
# The shooter's HUD: a stick's panel, its knob, and a row's button.
check "$out/hud.png" 120 760 696a6e 16 220 860 ffffff 8 40 30 386bb8 16
# The shooter's arena in the 3D view: sunlit sand below the horizon, a stone wall across it,
# an enemy's red box at the left, and the camera's clear colour above the walls.
check "$out/shooter.png" 960 1030 aaa075 14 527 527 494c57 14 171 554 871911 18 960 200 333d4c 6

echo "=== the host's cost per frame ==="
grep -F "frames: window up" "$out/run.log" || fail "no frame figures in the log"

if [ "$failures" -ne 0 ]; then
  echo "desktop suite: $failures failure(s); pictures and log in $out"
  exit 1
fi
echo "desktop suite: passed (pictures and log in $out)"
