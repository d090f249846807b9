#!/usr/bin/env bash
# Makes the starter data pack's videos (Data/Video) into the data folder given, with ffmpeg's
# Theora encoder: the opening story film (a boat's voyage on the night sea, film.sh) with its
# sound track (a tone by sox and oggenc in DataUnpack/Sounds, named in the sound table), and the
# island maps' looping flags with their alpha clips, a pennant of each island's own colours on
# its pole waving once a second, its alpha clip the pennant's waving outline. The coded frame is
# what the game shows, so every size is a multiple of 16, and the pixels are always 4:2:0.
set -euo pipefail
data="${1:?usage: make-starter-videos.sh DATADIR}"
video="$data/Data/Video"
sounds="$data/DataUnpack/Sounds"
mkdir -p "$video" "$sounds"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
. "$(dirname "$0")/film.sh"
. "$(dirname "$0")/art/flag.sh"

lantern_film "$video/Story_Opening_Video.ogv" 6 voyage
sox -n -r 44100 -c 1 -b 16 "$tmp/Story_Opening_Video.wav" synth 6.0 sine 330 vol 0.3 fade 0.2 6.0 0.5
oggenc -Q -q 4 -o "$sounds/Story_Opening_Video.ogg" "$tmp/Story_Opening_Video.wav"

# The island maps' flags, one each (scripts/art/flag.sh): the flag stands beside its level
# point, so that the point's number and ring stay in sight.
for n in 1 2 3; do island_flag "$video" "$n"; done
