#!/usr/bin/env bash
# Installs, from Debian's packages, what building and testing Vatro needs. Run as root on a
# fresh machine (it skips packages that are already there).
set -euo pipefail

packages=(
  # Build: compiler, build system, unit-test framework.
  g++ cmake ninja-build pkg-config libgtest-dev
  # The X11 backend: windows, anti-aliased text, monitors.
  libx11-dev libxft-dev libfontconfig-dev libxrandr-dev
  # The sound theme that holds the bell. sd-bus (logind) and libcanberra (event sounds) are
  # loaded at run time from declarations of our own; their headers, not needed to build,
  # let the build check those declarations.
  sound-theme-freedesktop libsystemd-dev libcanberra-dev
  # Backend tests: a virtual display, scripted input, a metric-compatible font, a private
  # D-Bus with a mock of logind, screenshots, a window manager, and the benchmark's
  # reference clock (also the tests' window of another program).
  xvfb xdotool x11-utils fonts-liberation dbus python3 python3-dbusmock imagemagick openbox x11-apps
  # A second window manager, of another family, for the dialogs under window managers.
  icewm
  # xkbevd, which tells the beep tests when the X server rings its bell.
  x11-xkb-utils
  # A nested X server whose screen RandR can resize, and xrandr to resize it.
  xserver-xephyr x11-xserver-utils
  # The Wayland backend: the client library and wayland-scanner, the standard protocols, the
  # keyboard map, text drawing.
  libwayland-dev libwayland-bin wayland-protocols libxkbcommon-dev libfreetype-dev
  # Its tests: a headless compositor with the layer shell, its background, screenshots, a
  # compositor without the layer shell, and a terminal of the user's that keeps the keyboard.
  sway swaybg grim weston foot
  # Slow and hung drives: a FUSE filesystem of the tests' own, and fusermount3.
  libfuse3-dev fuse3
  # The fuzz target of the settings file: clang's libFuzzer and its runtime.
  clang libclang-rt-14-dev
  # The Windows build: the 32-bit mingw-w64 cross compiler (posix threads) and its headers,
  # and Wine with its 32-bit half to run Vatro.exe and the cross-built tests.
  g++-mingw-w64-i686-posix mingw-w64-i686-dev googletest wine wine32
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
  export DEBIAN_FRONTEND=noninteractive
  # wine32 is a package of the i386 architecture, which an amd64 machine must be told of.
  if [[ " ${missing[*]} " == *" wine32 "* ]] && [ "$(dpkg --print-architecture)" != i386 ] &&
     ! dpkg --print-foreign-architectures | grep -qx i386; then
    $SUDO dpkg --add-architecture i386
  fi
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
