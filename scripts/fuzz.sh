#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs one from its seeds: scripts/fuzz.sh NAME [SECONDS]
# Targets: one a file in fuzz/ (fuzz/<NAME>.cpp). The run starts from the target's seeds: those
# fuzz-seeds.sh makes with real tools, and the tree's own in fuzz/seeds/<NAME>.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
build="$root/build-fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMORU_BUILD_TESTS=OFF -DMORU_BUILD_FUZZ=ON >/dev/null
cmake --build "$build" -j "$(nproc)"
name="${1:?usage: scripts/fuzz.sh NAME [SECONDS]}"
seconds="${2:-180}"
corpus="$build/corpus/$name"
mkdir -p "$corpus"
[ -x "$build/fuzz/fuzz_$name" ] || { echo "fuzz.sh: no target $name (fuzz/$name.cpp)" >&2; exit 2; }
# Seeds are made afresh from the tree's tools and Debian's (zip, ImageMagick, cjpeg, sox, oggenc).
bash "$root/scripts/fuzz-seeds.sh" "$build" "$build/seeds"
args=("$corpus")
[ -d "$build/seeds/$name" ] && args+=("$build/seeds/$name")
[ -d "$root/fuzz/seeds/$name" ] && args+=("$root/fuzz/seeds/$name")
# The run ends at the first sanitizer report (the build makes undefined behaviour fatal too); the
# input that made it goes to build-fuzz/artifacts, not into the current folder.
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
mkdir -p "$build/artifacts"
"$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
  -artifact_prefix="$build/artifacts/$name-" "${args[@]}"
