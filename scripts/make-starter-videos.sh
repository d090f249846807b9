#!/usr/bin/env bash
# Makes the starter data pack's videos (Data/Video) into the data folder given, with ffmpeg's
# Theora encoder: the opening story film (a boat's voyage on the night sea, film.sh) with its
# sound track (a tone by sox and oggenc in DataUnpack/Sounds, named in the sound table), and the
# island map's looping flag with its alpha clip: a red pennant with a gold band on its pole,
# waving once a second, its alpha clip the pennant's waving outline (a clip of unchanging frames
# would be coded as dropped frames, which an alpha clip cannot follow). The coded frame is what
# the game shows, so every size is a multiple of 16, and the pixels are always 4:2:0.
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

# The flag stands beside its level point, so that the point's number and ring stay in sight: the
# picture (256 by 160 pixels on the island map's 128 by 80 units, the point in its middle) is
# clear but for the pole right of the ring (pixels 184 to 191, from 20 down to 108) and the
# pennant flying from its top rightwards (above the point's ring, below its star slots). The
# pennant's middle line waves more towards its tip; its half height narrows from the pole to the
# tip, its gold band a third of it; the folds shade it.
u='(X-192)'
wave="(sin(2*PI*($u/50-T))*4*$u/62)"
half="(20*(1-$u/76))"
off="abs(Y-44-$wave)"
band="lt($off,$half*0.32)"
shade="(0.85+0.2*cos(2*PI*($u/50-T)))"
pole='between(X,184,191)*between(Y,20,108)'
theora "$video/Flag.ogv" "color=c=black:size=256x160:rate=25:duration=2,format=rgb24,geq=\
r='if($pole,96,clip(if($band,250,200)*$shade,0,255))':\
g='if($pole,62,clip(if($band,196,44)*$shade,0,255))':\
b='if($pole,30,clip(if($band,70,40)*$shade,0,255))'"
theora "$video/Flag_alpha.ogv" "color=c=black:size=256x160:rate=25:duration=2,format=gray,geq=\
lum='if($pole,255,if(gte(X,192),clip(($half-$off)*40+128,0,255),0))'"
