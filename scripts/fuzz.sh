#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs one from its seeds: scripts/fuzz.sh NAME [SECONDS]
# Targets: BalanceFile FontDescription MeshLoad TextureLoad VideoDecode XmlLoad ZipPack (one a file
# in fuzz/).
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
# Seeds are made afresh from the tree's tools and Debian's (zip, ImageMagick, cjpeg).
bash "$root/scripts/fuzz-seeds.sh" "$build" "$build/seeds"
args=("$corpus")
[ -d "$build/seeds/$name" ] && args+=("$build/seeds/$name")
# The run ends at the first sanitizer report (the build makes undefined behaviour fatal too).
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
"$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 "${args[@]}"
