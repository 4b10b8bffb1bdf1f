#!/usr/bin/env bash
# Runs a cross-built Windows program under Wine: the emulator of the cross build's tests.
#
#     wine-run.sh PROGRAM.exe ARGS...
#
# The Wine prefix lives in the build tree (WINEPREFIX, else beside the program), made once
# under a lock, so tests started in parallel never race to create it. No display is needed
# for console programs; the backend tests start their own Xvfb and pass DISPLAY.
set -euo pipefail
program=$1
shift
if [ -z "${WINEPREFIX:-}" ]; then
  dir=$(cd "$(dirname "$program")" && pwd)
  # The build folder is where CMakeCache.txt is, at or above the program.
  while [ "$dir" != / ] && [ ! -f "$dir/CMakeCache.txt" ]; do dir=$(dirname "$dir"); done
  [ "$dir" = / ] && dir=$(cd "$(dirname "$program")" && pwd)
  export WINEPREFIX="$dir/wine-prefix"
fi
export WINEDEBUG=-all
# No downloads of Wine's .NET and HTML engines, and no dialog asking for them.
export WINEDLLOVERRIDES="mscoree,mshtml=${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}"
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES%;}
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      DISPLAY= wineboot -i >/dev/null 2>&1 || true
      wineserver -w || true
    fi
  ) 9>"$WINEPREFIX.lock"
fi
exec wine "$program" "$@"
