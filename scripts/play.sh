#!/usr/bin/env bash
# Sets everything up, builds a release of the game (no sanitizers) in its own build folder and
# starts it on the starter data pack; under Xvfb when there is no display.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
build="$root/build-play"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORU_SANITIZE=OFF -DMORU_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target Lanternfall
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$build/game/Lanternfall" "$@"
fi
exec "$build/game/Lanternfall" "$@"
