#!/usr/bin/env bash
# Installs what the tests need, then builds and runs every test twice: a Release build, as
# users and packagers make it, and one under AddressSanitizer and UndefinedBehaviorSanitizer.
# Here, unlike in a user's build, every compiler warning is an error.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

jobs=$(nproc)
for variant in build build-asan; do
  flags=(-DCMAKE_BUILD_TYPE=Release)
  [ "$variant" = build-asan ] && flags=(-DVATRO_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
  cmake -S . -B "$variant" -G Ninja -DVATRO_X11=ON -DVATRO_WERROR=ON "${flags[@]}" >/dev/null
  cmake --build "$variant" -j "$jobs"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$variant" --output-on-failure -j "$jobs"
done
echo "all tests passed (Release and sanitized)"
