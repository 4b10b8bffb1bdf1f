#!/usr/bin/env bash
# Builds Vatro and starts the bar on your display. Without a display it starts a virtual
# one, runs the bar for a few seconds, saves a screenshot and prints where it is.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build -G Ninja -DVATRO_X11=ON >/dev/null
cmake --build build --target vatro

# The settings file lives beside the executable, so the bar runs from a folder of its own.
home="${VATRO_HOME:-$PWD/out/run}"
mkdir -p "$home"
cp build/vatro "$home/vatro"

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec "$home/vatro"
fi

display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$bar" "$xvfb" 2>/dev/null || true' EXIT
for _ in $(seq 50); do DISPLAY="$display" xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
DISPLAY="$display" "$home/vatro" &
bar=$!
sleep 3
# The first start warns that the settings file is missing; take the warning's "Jatka".
if DISPLAY="$display" xdotool search --name "^Varoitus !$" >/dev/null 2>&1; then
  DISPLAY="$display" xdotool search --name "^Varoitus !$" windowactivate --sync 2>/dev/null || true
  eval "$(DISPLAY="$display" xdotool search --name "^Varoitus !$" getwindowgeometry --shell | head -n 6)"
  DISPLAY="$display" xdotool mousemove $((X + 72)) $((Y + 140)) click 1
  sleep 2
fi
shot="$PWD/out/vatro-screenshot.png"
DISPLAY="$display" import -window root "$shot"
echo "The bar ran on a virtual display $display; screenshot: $shot"
