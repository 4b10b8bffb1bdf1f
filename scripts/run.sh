#!/usr/bin/env bash
# Builds Vatro and starts the bar on your display. Without a display it starts a virtual
# one, runs the bar for a few seconds, saves a screenshot and prints where it is.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target vatro

# The settings file lives beside the executable, so the bar runs from a folder of its own.
home="${VATRO_HOME:-$PWD/out/run}"
mkdir -p "$home"
cp build/vatro "$home/vatro"

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec "$home/vatro"
fi

# Xvfb picks a free display itself and writes its number to fd 3; what it says goes to a
# log that is shown when it does not come up.
work=$(mktemp -d)
trap 'kill ${bar:-} ${xvfb:-} 2>/dev/null || true; rm -rf "$work"' EXIT
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do
  grep -q . "$work/display" 2>/dev/null && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.1
done
if ! grep -q . "$work/display"; then
  echo "Xvfb did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
display=":$(tr -d '[:space:]' <"$work/display")"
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
