#!/usr/bin/env bash
# Builds the starter data pack twice from a clean clone of the tree's committed state, in two
# build folders, and compares the two packs byte for byte: prints each file that differs (or
# that only one build made) and exits 1 if there is any. The clone and builds go to WORK
# (default: a temporary folder, removed at the end unless KEEP=1).
# Usage: check-reproducible.sh [WORK]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
work="${1:-$(mktemp -d)}"
mkdir -p "$work"
if [ -z "${1:-}" ] && [ "${KEEP:-0}" != 1 ]; then trap 'rm -rf "$work"' EXIT; fi
jobs="${JOBS:-$(nproc)}"
rm -rf "$work/src" "$work/a" "$work/b"
git clone -q "$root" "$work/src"
for build in a b; do
  echo "pack build $build in $work/$build"
  cmake -S "$work/src" -B "$work/$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORU_BUILD_TESTS=OFF \
    ${CMAKE_CXX_COMPILER_LAUNCHER:+-DCMAKE_CXX_COMPILER_LAUNCHER=$CMAKE_CXX_COMPILER_LAUNCHER} \
    ${CMAKE_C_COMPILER_LAUNCHER:+-DCMAKE_C_COMPILER_LAUNCHER=$CMAKE_C_COMPILER_LAUNCHER} >"$work/$build.log"
  cmake --build "$work/$build" -j "$jobs" --target starter_data >>"$work/$build.log"
done
files=$(cd "$work/a/data" && find . -type f | wc -l)
if diff -rq "$work/a/data" "$work/b/data"; then
  echo "the two packs are the same: $files files"
  exit 0
fi
echo "the two packs differ"
exit 1
