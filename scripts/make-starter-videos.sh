#!/usr/bin/env bash
# Makes the starter data pack's videos (Data/Video) into the data folder given, with ffmpeg's
# Theora encoder: the opening story film (a boat's voyage on the night sea, film.sh) with its
# sound track (a tone by sox and oggenc in DataUnpack/Sounds, named in the sound table), and the
# island map's looping flag with its
# alpha clip (a moving grey gradient: a clip of unchanging frames would be coded as dropped
# frames, which an alpha clip cannot follow). The coded frame is what the game shows, so every
# size is a multiple of 16, and the pixels are always 4:2:0.
set -euo pipefail
data="${1:?usage: make-starter-videos.sh DATADIR}"
video="$data/Data/Video"
sounds="$data/DataUnpack/Sounds"
mkdir -p "$video" "$sounds"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
. "$(dirname "$0")/film.sh"

theora() {
  local out="$1" source="$2"
  ffmpeg -v error -y -f lavfi -i "$source" -an -c:v libtheora -q:v 7 -pix_fmt yuv420p "$out"
}

lantern_film "$video/Story_Opening_Video.ogv" 6 voyage
sox -n -r 44100 -c 1 -b 16 "$tmp/Story_Opening_Video.wav" synth 6.0 sine 330 vol 0.3 fade 0.2 6.0 0.5
oggenc -Q -q 4 -o "$sounds/Story_Opening_Video.ogg" "$tmp/Story_Opening_Video.wav"

theora "$video/Flag.ogv" "testsrc2=size=256x160:rate=25:duration=2"
theora "$video/Flag_alpha.ogv" "gradients=size=256x160:rate=25:duration=2:c0=white:c1=black:speed=0.05,format=gray"
