#!/usr/bin/env bash
# Makes the starter data pack's loading screen into the data folder given: the two logo images
# DataUnpack/Logo/Logo001.jpg and Logo002.jpg, the loading picture's textures
# (Data/Textures/LoadProgress) and its model file Data/Models/LoadProgress.ZELM (ImageMagick and
# zelmodel): a 1366 by 900 background, a title strip near the top, and near the bottom the
# bar's frame and the bar itself, which begins at its left end so that scaling it along x cuts
# it to the share still to load.
set -euo pipefail
data="${1:?usage: make-starter-loading.sh DATADIR ZELMODEL}"
zelmodel="${2:?usage: make-starter-loading.sh DATADIR ZELMODEL}"
logos="$data/DataUnpack/Logo"
models="$data/Data/Models"
textures="$data/Data/Textures/LoadProgress"
mkdir -p "$logos" "$models" "$textures"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

. "$(dirname "$0")/model-quad.sh"

convert -size 480x240 xc:#101820 -fill '#e0a030' -draw 'circle 240,120 240,40' \
  -fill '#101820' -draw 'circle 240,120 240,70' -quality 92 "$logos/Logo001.jpg"
convert -size 480x240 xc:#0c1a10 -fill '#50c0e0' -draw 'rectangle 120,80 360,160' -quality 92 "$logos/Logo002.jpg"

convert -size 256x256 gradient:#203a60-#0a1020 -quality 92 "$textures/back.jpg"
convert -size 64x16 gradient:#f0c060-#a06010 -type TrueColorAlpha "$textures/title.tga"
convert -size 32x8 xc:#202838 -type TrueColorAlpha "$textures/bar_back.tga"
convert -size 32x8 xc:#f0a020 -type TrueColorAlpha "$textures/bar.tga"

# A rectangle from x = 0 to WIDTH and z = -HALFHEIGHT to HALFHEIGHT, placed with its left end at
# (LEFT, 0, Z):  from_left NAME TEXTURE WIDTH HALFHEIGHT LEFT Z
from_left() {
  cat <<MODEL
model $1
transform 1 0 0 0  0 1 0 0  0 0 1 0  $5 0 $6 1
submesh
texture $2.tga
vertex 0 0 $4 0 1 0 0 0
vertex $3 0 $4 0 1 0 1 0
vertex $3 0 -$4 0 1 0 1 1
vertex 0 0 $4 0 1 0 0 0
vertex $3 0 -$4 0 1 0 1 1
vertex 0 0 -$4 0 1 0 0 1
MODEL
}

{
  echo "kind ZELM"
  quad LoadBack LoadProgress/back 683 450 | sed 's/texture LoadProgress\/back.tga/texture LoadProgress\/back.jpg/'
  from_left LoadTitle LoadProgress/title 400 40 -200 330
  from_left LoadBarBack LoadProgress/bar_back 620 16 -310 -340
  from_left LoadBar LoadProgress/bar 600 10 -300 -340
} > "$tmp/LoadProgress.txt"
"$zelmodel" "$tmp/LoadProgress.txt" "$models/LoadProgress.ZELM"
