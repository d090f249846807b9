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

font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf

# A quad moved to (X, 0, Z): quad's arguments, then X and Z, then "alpha" when the picture's
# alpha is to be used.
placed() {
  quad "$1" "$2" "$3" "$4"
  echo "transform 1 0 0 0 0 1 0 0 0 0 1 0 $5 0 $6 1"
  if [ "${7:-}" = alpha ]; then echo "alphatexture 1"; fi
}

convert -size 64x64 gradient:#14325a-#06101e -type TrueColorAlpha "$textures/back.tga"
convert -size 256x64 xc:#e8b040 -fill '#20160a' -draw 'rectangle 6,6 249,57' -fill '#f0d890' -font "$font" \
  -pointsize 34 -gravity center -annotate +0+0 'Lanternfall' -type TrueColorAlpha "$textures/logo.tga"
convert -size 64x8 xc:#302818 -type TrueColorAlpha "$textures/shkala_fon.tga"
convert -size 64x8 xc:#e8b040 -type TrueColorAlpha "$textures/shkala.tga"
# The logo's frame holds the game's name; the title, which the animation brightens, lies on it,
# and the glint is a soft slanted stripe across it.
convert -size 256x64 xc:none -fill '#f0d890' -font "$font" -pointsize 34 -gravity center \
  -annotate +0+0 'Lanternfall' -type TrueColorAlpha "$textures/title.tga"
convert -size 64x64 xc:none -fill 'rgba(255,255,255,0.8)' -draw 'polygon 22,0 34,0 26,64 14,64' \
  -blur 0x3 -type TrueColorAlpha "$textures/blick.tga"
# The logo, the title and the glint lie 300 above the centre: the screen moves them up by
# (view height - 768) / 2 for views up to 900 high, so their top edge (375 here) stays below the
# view's top edge (half the view height) on every view the display choice makes.
{
  echo "kind ZELM"
  placed Back StartScreen/back 683 450 0 0
  placed Logo StartScreen/logo 300 75 0 300
  placed Shkala_fon StartScreen/shkala_fon 400 12 0 -350
  placed Shkala StartScreen/shkala 396 8 0 -350
  placed A_Alfa StartScreen/title 280 70 0 300 alpha
  placed BlickOverlay StartScreen/blick 60 70 -120 300 alpha
} > "$tmp/Start_screen.txt"
"$zelmodel" "$tmp/Start_screen.txt" "$models/Start_screen.ZELM"
