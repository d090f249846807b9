#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs one: scripts/fuzz.sh NAME [SECONDS]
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
seeds="$root/fuzz/seeds/$name"
args=("$corpus")
[ -d "$seeds" ] && args+=("$seeds")
"$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 "${args[@]}"
