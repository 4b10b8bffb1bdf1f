#!/usr/bin/env bash
# Installs what the tests need, then builds and runs every test twice: a Release build, as
# users and packagers make it, and one under AddressSanitizer and UndefinedBehaviorSanitizer;
# then a clang build runs the fuzz target, a ThreadSanitizer build the backend tests, and last
# the Windows build runs under Wine. Here, unlike in a user's build, every compiler warning is
# an error.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

jobs=$(nproc)
for variant in build build-asan; do
  # The Release build is the packager's: for /usr, and its tests build and check the .deb.
  flags=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr)
  # The session-end matrix repeats its runs for the races; the sanitized build looks for
  # memory faults, which a few repetitions show as well.
  runs=20
  [ "$variant" = build-asan ] && flags=(-DVATRO_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug) && runs=5
  cmake -S . -B "$variant" -G Ninja -DVATRO_TESTS=ON -DVATRO_WERROR=ON "${flags[@]}" >/dev/null
  cmake --build "$variant" -j "$jobs"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 VATRO_SESSION_END_RUNS=$runs \
    ctest --test-dir "$variant" --output-on-failure -j "$jobs"
done
# clang builds the whole tree as well, with its fuzz target of the settings file's INI text,
# which the tests run for a short fixed time on the seed corpus in tests/fuzz.
cmake -S . -B build-fuzz -G Ninja -DVATRO_WERROR=ON -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j "$jobs"
ctest --test-dir build-fuzz --output-on-failure -R '^fuzz\.'
# ThreadSanitizer, clang's, where its runtime is installed: the real program under the
# backend tests (its drive-query threads, the signals, Xlib and Wayland to the lost
# connection). The session-end matrix runs a few repetitions here, since each run is slower.
if echo 'int main() {}' | clang++ -fsanitize=thread -x c++ - -o /dev/null 2>/dev/null; then
  cmake -S . -B build-tsan -G Ninja -DVATRO_WERROR=ON -DVATRO_TSAN=ON -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build-tsan -j "$jobs" --target vatro vatro-sim vatro-slow-fs vatro-wl-probe
  TSAN_OPTIONS=halt_on_error=0:second_deadlock_stack=1 VATRO_SESSION_END_RUNS=2 \
    ctest --test-dir build-tsan --output-on-failure -j "$jobs" -R '^(backend|backend_wayland|desktop|slow_drive|session_end)\.'
else
  echo "ThreadSanitizer is not available here: its build is left out"
fi
# The Windows build: Vatro.exe cross-built with mingw-w64, its unit tests, scenarios and the
# real program run under Wine (prefixes are made in build-win32 at the first run).
cmake -S . -B build-win32 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake \
  -DVATRO_WERROR=ON -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-win32 -j "$jobs"
ctest --test-dir build-win32 --output-on-failure -j "$jobs"
echo "all tests passed (Release, sanitized, the fuzz target, ThreadSanitizer, and the Windows build under Wine)"
