#!/bin/sh
# Runs one command of the starter pack's build (the build sets it before every command of
# data/CMakeLists.txt) so that the pack comes out the same, byte for byte, on every build:
# - scripts/pack-tools first on the path: ImageMagick's convert with a fixed random seed and
#   no date or time chunks in PNG files, ffmpeg's Ogg files bit-exact (fixed stream serials,
#   no version tag), oggenc with a fixed stream serial;
# - sox in its repeatable mode (the same dither and noise on every run);
# - SOURCE_DATE_EPOCH for any tool that would stamp the time of the build into a file.
# Usage: pack-step.sh COMMAND [ARGUMENTS...]
here=$(cd "$(dirname "$0")" && pwd)
PATH="$here/pack-tools:$PATH"
SOX_OPTS="-R"
SOURCE_DATE_EPOCH=0
export PATH SOX_OPTS SOURCE_DATE_EPOCH
exec "$@"
