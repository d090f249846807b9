#!/usr/bin/env bash
# Makes the starter data pack's start screen models into the data folder given: its pictures
# (ImageMagick, Data/Textures/StartScreen) and the model file Data/Models/Start_screen.ZELM with
# the backdrop "Back", the logo "Logo", the loading bar "Shkala_fon" and "Shkala", the title
# "A_Alfa" and its glint "BlickOverlay", rectangles in the X/Z plane placed by their transforms
# for the design size of 1366 by 900.
set -euo pipefail
data="${1:?usage: make-starter-start-screen.sh DATADIR ZELMODEL}"
zelmodel="${2:?usage: make-starter-start-screen.sh DATADIR ZELMODEL}"
models="$data/Data/Models"
textures="$data/Data/Textures/StartScreen"
mkdir -p "$models" "$textures"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

. "$(dirname "$0")/model-quad.sh"

# A quad moved to (X, 0, Z): quad's arguments, then X and Z.
placed() {
  quad "$1" "$2" "$3" "$4"
  echo "transform 1 0 0 0 0 1 0 0 0 0 1 0 $5 0 $6 1"
}

convert -size 64x64 gradient:#14325a-#06101e -type TrueColorAlpha "$textures/back.tga"
convert -size 256x64 xc:none -fill '#e8b040' -draw 'roundrectangle 2,2 253,61 14,14' \
  -fill '#20160a' -draw 'roundrectangle 12,12 243,51 8,8' -type TrueColorAlpha "$textures/logo.tga"
convert -size 64x8 xc:#302818 -type TrueColorAlpha "$textures/shkala_fon.tga"
convert -size 64x8 xc:#e8b040 -type TrueColorAlpha "$textures/shkala.tga"
convert -size 256x64 xc:none -fill '#f0d890' -draw 'roundrectangle 4,16 251,47 10,10' \
  -type TrueColorAlpha "$textures/title.tga"
convert -size 64x64 gradient:white-none -rotate 90 -type TrueColorAlpha "$textures/blick.tga"
{
  echo "kind ZELM"
  placed Back StartScreen/back 683 450 0 0
  placed Logo StartScreen/logo 300 75 0 330
  placed Shkala_fon StartScreen/shkala_fon 400 12 0 -350
  placed Shkala StartScreen/shkala 396 8 0 -350
  placed A_Alfa StartScreen/title 260 65 0 120
  placed BlickOverlay StartScreen/blick 260 65 0 120
} > "$tmp/Start_screen.txt"
"$zelmodel" "$tmp/Start_screen.txt" "$models/Start_screen.ZELM"
