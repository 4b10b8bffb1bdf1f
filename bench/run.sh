#!/bin/sh
# The benchmark with the peers it measures against: conky and waybar (and libXRes, through
# which it asks the X server for a client's pixmaps) are installed here, with apt-get, as
# nothing else needs them; then the build's vatro, its floor bar and vatro-sim are measured.
# Arguments go to startup_memory_cpu.py.
set -e
cd "$(dirname "$0")/.."
if ! command -v conky >/dev/null || ! command -v waybar >/dev/null || ! ldconfig -p | grep -q 'libXRes\.so\.1'; then
    apt-get -o DPkg::Lock::Timeout=900 install -y conky-std waybar libxres1
fi
exec python3 bench/startup_memory_cpu.py "$@"
