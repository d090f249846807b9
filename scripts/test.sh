#!/usr/bin/env bash
# Sets everything up, builds the test configuration (AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs the whole test suite.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
build="$root/build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORU_SANITIZE=ON >/dev/null
cmake --build "$build" -j "$(nproc)"
cd "$build"
# A test program whose exit hangs after its tests ended writes a file here and ends anyway
# (tests/support/TestMain.cpp): they are listed after the run.
hangs="$build/test-out/exit-hangs"
rm -rf "$hangs"
# Every test runs once: a failure counts. The window and render tests need a display: without
# one, run the suite under Xvfb.
status=0
if [ -z "${DISPLAY:-}" ]; then
  xvfb-run -a -s "-screen 0 1920x1080x24" ctest --output-on-failure -j "$(nproc)" "$@" || status=$?
else
  ctest --output-on-failure -j "$(nproc)" "$@" || status=$?
fi
if [ -d "$hangs" ]; then
  echo "Test programs whose exit hung after their tests ended (each ended with its tests' result):"
  cat "$hangs"/*.txt
fi
exit "$status"
