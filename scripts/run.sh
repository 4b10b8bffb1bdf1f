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

exec python3 scripts/run_virtual_display.py "$home"
