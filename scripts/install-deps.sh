#!/usr/bin/env bash
# Installs every Debian package the build, the tests, the tools and the game need.
# Quiet and quick when everything is already there.
set -euo pipefail

PACKAGES=(
  # build
  cmake ninja-build g++ clang libclang-rt-14-dev pkg-config python3
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # engine dependencies
  zlib1g-dev libminizip-dev libtinyxml-dev libjpeg62-turbo-dev libpng-dev
  libogg-dev libvorbis-dev libtheora-dev libopenal-dev libalut-dev
  libsdl2-dev libgl-dev libegl-dev libgl1-mesa-dri libglx-mesa0 libegl-mesa0
  libfreetype-dev fonts-dejavu-core fonts-dejavu-extra
  # tools that make test fixtures and the starter data
  zip unzip imagemagick libjpeg-turbo-progs vorbis-tools ffmpeg sox xvfb xauth x11-utils
  # the program tests: keys, the pointer and clicks on the game's window through the X server
  # (xdotool), closing the window (Xlib); the start screen's benchmark clicks through XTest
  xdotool libx11-dev libxtst-dev
  # the benchmarks' summary reads their JSON results
  jq
  # the reproducible pack check clones the tree
  git
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
