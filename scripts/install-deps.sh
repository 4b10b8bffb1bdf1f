#!/usr/bin/env bash
# Installs Debian's packages for Vatro, skipping those already there. Run as root (or with
# sudo) on a fresh machine.
#
#   scripts/install-deps.sh                    everything: building, running and the tests
#   scripts/install-deps.sh run                only what building and running the bar need
#   scripts/install-deps.sh virtual-display    the run script's virtual display, for a
#                                              machine without one
#   scripts/install-deps.sh --list SET         print a set's packages, one a line
set -euo pipefail

# Building the program and running it: nothing of the tests' stack.
run_packages=(
  # The compiler and the build system.
  g++ cmake ninja-build pkg-config
  # The X11 backend: windows, anti-aliased text, and the start's questions (the monitors
  # among them) sent together over the display's XCB connection. Its libraries, like the
  # Wayland backend's, are loaded when the program runs on it; their headers are what
  # building needs. Of xcb-randr only the header is used (the layouts of RandR's requests,
  # which the program sends itself): its library is never loaded.
  libx11-dev libxft-dev libfontconfig-dev libx11-xcb-dev libxcb-randr0-dev
  # The sound theme that holds the bell. sd-bus (logind) and libcanberra (event sounds) are
  # loaded at run time from declarations of our own; their headers, not needed to build,
  # let the build check those declarations.
  sound-theme-freedesktop libsystemd-dev libcanberra-dev
  # The Wayland backend: the client library and wayland-scanner, the core and the standard
  # protocols, the keyboard map, text drawing.
  libwayland-dev libwayland-bin wayland-protocols libxkbcommon-dev libfreetype-dev
  # A font metric-compatible with the classic UI font, so the layout holds.
  fonts-liberation
)

# scripts/run.sh on a machine without a display: a virtual one, a click on the first run's
# warning, a screenshot, xwininfo to find the windows, and Python for the backend tests'
# session module, which starts and ends it all.
virtual_display_packages=(xvfb xdotool imagemagick x11-utils python3)

# The tests, the packages and the other builds, beside the two sets above.
packages=(
  # The unit-test framework.
  libgtest-dev
  # Backend tests: a virtual display, scripted input, a private D-Bus with a mock of logind,
  # screenshots, a window manager, and the benchmark's reference clock (also the tests'
  # window of another program).
  xvfb xdotool x11-utils dbus python3 python3-dbusmock imagemagick openbox x11-apps
  # A second window manager, of another family, for the dialogs under window managers.
  icewm
  # The window managers of the desktops most people have: XFCE's with its panel, KDE's with
  # its Breeze frames, GNOME's mutter (on X11, and headless on Wayland with Xwayland); another
  # program's window to type into, and wmctrl for the requests a desktop sends (roll up).
  xfwm4 xfce4-panel kwin-x11 kwin-style-breeze mutter xwayland xterm wmctrl
  # xkbevd, which tells the beep tests when the X server rings its bell.
  x11-xkb-utils
  # strace, whose log of the program's opens and X requests shows the start's order.
  strace
  # A nested X server whose screen RandR can resize, and xrandr to resize it.
  xserver-xephyr x11-xserver-utils
  # The Wayland backend's tests: a headless compositor with the layer shell, its background,
  # screenshots, a compositor without the layer shell and its X server, and a terminal of the
  # user's that keeps the keyboard.
  sway swaybg grim weston xwayland foot
  # Screen readers: the accessibility bus's launcher and registry, a reader for the tests,
  # and Debian's screen reader, which speaks into its log in the smoke test.
  at-spi2-core python3-pyatspi orca
  # Slow and hung drives: a FUSE filesystem of the tests' own, and fusermount3.
  libfuse3-dev fuse3
  # The fuzz target of the settings file: clang's libFuzzer and its runtime.
  clang libclang-rt-14-dev
  # The Debian package: CPack's dependency list (dpkg-shlibdeps, file), and its checks.
  dpkg-dev file lintian desktop-file-utils appstream
  # The Windows build: the 32-bit mingw-w64 cross compiler (posix threads) and its headers,
  # Wine with its 32-bit half to run Vatro.exe and the cross-built tests, and NSIS for the
  # installer.
  g++-mingw-w64-i686-posix mingw-w64-i686-dev googletest wine wine32 nsis
  # Wine's own fonts, so "MS Sans Serif" and the title bars look as they do on Windows.
  fonts-wine
)

case "${1:-all}" in
  all) wanted=("${run_packages[@]}" "${packages[@]}") ;;
  run) wanted=("${run_packages[@]}") ;;
  virtual-display) wanted=("${virtual_display_packages[@]}") ;;
  --list)
    case "${2:-}" in
      run) printf '%s\n' "${run_packages[@]}" ;;
      virtual-display) printf '%s\n' "${virtual_display_packages[@]}" ;;
      all) printf '%s\n' "${run_packages[@]}" "${packages[@]}" ;;
      *) echo "usage: $0 --list run|virtual-display|all" >&2; exit 2 ;;
    esac
    exit 0 ;;
  *) echo "usage: $0 [run|virtual-display|--list SET]" >&2; exit 2 ;;
esac

missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
  export DEBIAN_FRONTEND=noninteractive
  # wine32 is a package of the i386 architecture, which an amd64 machine must be told of;
  # only the test stack has it.
  if [[ " ${missing[*]} " == *" wine32 "* ]] && [ "$(dpkg --print-architecture)" != i386 ] &&
     ! dpkg --print-foreign-architectures | grep -qx i386; then
    $SUDO dpkg --add-architecture i386
  fi
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
