#!/usr/bin/env bash
# Builds Vatro and starts the bar on your display: the Wayland or X display of your desktop
# when there is one. Without any display it starts a virtual X display, runs the bar there
# for a few seconds, saves screenshots of the bar and of its options dialog in out/ and
# says where they are.
#
# Only the packages that building and running need are installed (scripts/install-deps.sh
# run), and for a virtual display the few tools it takes; nothing of the test stack.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh run
# A plain user's build: no tests, so neither GoogleTest nor FUSE is needed. A build folder
# configured before (by scripts/test.sh) keeps its own settings.
if [ -f build/CMakeCache.txt ]; then
  cmake -S . -B build >/dev/null
else
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DVATRO_TESTS=OFF >/dev/null
fi
cmake --build build --target vatro

# The settings file Vatro.vt is written beside the program when its folder can be written:
# the bar runs from a folder of its own, out/run unless VATRO_HOME names another.
home="${VATRO_HOME:-$PWD/out/run}"
mkdir -p "$home"
cp build/vatro "$home/vatro"

wayland_socket() {
  case "${WAYLAND_DISPLAY:-}" in
    "") return 1 ;;
    /*) [ -S "$WAYLAND_DISPLAY" ] ;;
    *) [ -n "${XDG_RUNTIME_DIR:-}" ] && [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] ;;
  esac
}
x_display() {
  case "${DISPLAY:-}" in
    "") return 1 ;;
    :*) number="${DISPLAY#:}"; [ -S "/tmp/.X11-unix/X${number%%.*}" ] ;;
    *) return 0 ;;  # a display over the network: the program finds out
  esac
}

if wayland_socket; then
  # The program itself chooses: Wayland where the compositor offers the layer shell (sway,
  # KDE Plasma, Hyprland ...), else X11 through XWayland.
  echo "Starting the bar on your desktop's Wayland display $WAYLAND_DISPLAY" \
       "(on X11 through XWayland${DISPLAY:+, $DISPLAY,} where the compositor cannot hold a bar)."
  echo "Its settings file: $home/Vatro.vt. End it with its menu's \"Sulje\" (right click)."
  exec "$home/vatro"
fi
if x_display; then
  echo "Starting the bar on your X display $DISPLAY."
  echo "Its settings file: $home/Vatro.vt. End it with its menu's \"Sulje\" (right click)."
  exec "$home/vatro"
fi

echo "No display of yours was found (neither WAYLAND_DISPLAY nor DISPLAY names one):" \
     "running the bar on a virtual X display."
scripts/install-deps.sh virtual-display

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
export DISPLAY=":$(tr -d '[:space:]' <"$work/display")"
unset WAYLAND_DISPLAY
"$home/vatro" &
bar=$!

# The window with this exact title, once it is mapped; its geometry as X, Y, WIDTH, HEIGHT.
window() {
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1) && [ -n "$id" ] && break
    sleep 0.1
  done
  [ -n "${id:-}" ] || { echo "the window '$1' did not come up" >&2; exit 1; }
  eval "$(xdotool getwindowgeometry --shell "$id" | head -n 6)"
  WINDOW=$id
}

# A first start warns that the settings file is missing; take the warning's "Jatka".
for _ in $(seq 50); do
  if xdotool search --onlyvisible --name "^Varoitus !\$" >/dev/null 2>&1; then
    window "Varoitus !"
    xdotool mousemove $((X + 72)) $((Y + 140)) click 1
    break
  fi
  xdotool search --onlyvisible --name "^ {14}\$" >/dev/null 2>&1 && break
  sleep 0.1
done
window "              "   # the bar's caption is 14 blanks
bar_x=$X bar_y=$Y
xdotool mousemove 0 400
sleep 1.5
mkdir -p out
import -window root -crop "${WIDTH}x${HEIGHT}+${bar_x}+${bar_y}" +repage out/vatro-bar.png
# A double click on the space text opens the options dialog.
xdotool mousemove $((bar_x + 263)) $((bar_y + 15)) click --repeat 2 --delay 80 1
window "Asetukset"
sleep 0.5
import -window "$WINDOW" out/vatro-options.png
# Its "Sulje" closes it; the bar then ends as at a logout, writing its place and marker.
xdotool mousemove $((X + 240)) $((Y + 268)) click 1
sleep 0.5
kill -TERM "$bar"
wait "$bar" || true
bar=
echo "The bar ran on the virtual X display $DISPLAY for a few seconds."
echo "Screenshots: $PWD/out/vatro-bar.png (the bar), $PWD/out/vatro-options.png (its options)."
echo "Its settings file: $home/Vatro.vt"
