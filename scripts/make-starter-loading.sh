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
. "$(dirname "$0")/night-sea.sh"
. "$(dirname "$0")/draw-lines.sh"
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
serif=/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf

# The logos, 480 by 240 each, shown one after the other before the loading picture: the
# maker's (a gold ring round a lantern's flame over its name) and the engine's (a blue wave in
# a frame over its name).
convert -size 480x240 xc:#101820 -fill none -stroke '#e0a030' -strokewidth 30 -draw 'circle 240,100 240,20' \
  -stroke none -fill '#ffcb5e' -draw 'polygon 240,52 262,100 240,140 218,100' -fill '#fff2c0' -draw 'circle 240,108 240,92' \
  -fill '#e8d4a8' -font "$font" -pointsize 26 -gravity south -annotate +0+12 'ORVELLE GAMES' -quality 92 "$logos/Logo001.jpg"
convert -size 480x240 xc:#0c1a10 -fill '#50c0e0' -draw 'rectangle 120,40 360,150' -fill '#0c1a10' -draw 'rectangle 132,52 348,138' \
  -fill none -stroke '#50c0e0' -strokewidth 10 -draw "$(segments "$(awk 'BEGIN { for (x = 150; x <= 330; x += 6) printf "%d,%d ", x, 95 - 26 * sin((x - 150) / 28.65) }')")" \
  -stroke none -fill '#cfeff8' -font "$font" -pointsize 30 -gravity south -annotate +0+26 'moruEngine' -quality 92 "$logos/Logo002.jpg"

# The loading picture: the night sea, the moon on the right; the game's name in gold (drawn
# turned over, as the strip's top row lies at v 0); the bar's dark frame and the bar itself,
# gold with a lighter middle.
night_sea "$textures/back.jpg" 1366 900 520 1000
convert -size 800x160 xc:none -font "$serif" -pointsize 110 -gravity center \
  \( -size 800x160 xc:none -font "$serif" -pointsize 110 -gravity center -fill '#ff9a1f90' -annotate +0+0 'Lanternfall' -blur 0x8 \) \
  -composite -fill '#ffd25a' -stroke '#5a3408' -strokewidth 2 -annotate +0+0 'Lanternfall' -flip \
  -type TrueColorAlpha "$textures/title.tga"
convert -size 620x32 xc:none -fill '#202838' -stroke '#9a7038' -strokewidth 2 -draw 'roundrectangle 1,1 618,30 8,8' \
  -type TrueColorAlpha "$textures/bar_back.tga"
convert -size 600x20 xc:#f0a020 -fill '#f8c050' -draw 'rectangle 0,0 599,3' -fill '#c07810' -draw 'rectangle 0,16 599,19' \
  -type TrueColorAlpha "$textures/bar.tga"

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
  # The JPEG's rows run top down: v counts from the top.
  quad LoadBack LoadProgress/back 683 450 | awk '$1 == "texture" { sub(/\.tga$/, ".jpg") } $1 == "vertex" { $9 = 1 - $9 } 1'
  from_left LoadTitle LoadProgress/title 400 40 -200 330
  echo "alphatexture 1"
  from_left LoadBarBack LoadProgress/bar_back 620 16 -310 -340
  echo "alphatexture 1"
  from_left LoadBar LoadProgress/bar 600 10 -300 -340
} > "$tmp/LoadProgress.txt"
"$zelmodel" "$tmp/LoadProgress.txt" "$models/LoadProgress.ZELM"
