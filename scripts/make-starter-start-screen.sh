#!/usr/bin/env bash
# Makes the starter data pack's start screen models into the data folder given: its pictures
# (ImageMagick, Data/Textures/StartScreen; the backdrop by night-sea.sh) and the model file Data/Models/Start_screen.ZELM with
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
. "$(dirname "$0")/night-sea.sh"

font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
serif=/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf

# A quad moved to (X, 0, Z): quad's arguments, then X and Z, then "alpha" when the picture's
# alpha is to be used, or "jpeg" for a JPEG picture (its rows run top down, so v counts from
# the top).
placed() {
  if [ "${7:-}" = jpeg ]; then
    quad "$1" "$2" "$3" "$4" | awk '$1 == "texture" { sub(/\.tga$/, ".jpg") } $1 == "vertex" { $9 = 1 - $9 } 1'
  else
    quad "$1" "$2" "$3" "$4"
  fi
  echo "transform 1 0 0 0 0 1 0 0 0 0 1 0 $5 0 $6 1"
  if [ "${7:-}" = alpha ]; then echo "alphatexture 1"; fi
}

# The backdrop: the night sea with its floating lanterns, one pixel a design unit.
night_sea "$textures/back.jpg" 1366 900 600
# The logo's plaque, twice its size: a gold frame round a deep blue field with a lantern at
# each end and the subtitle along its foot; the title lies on its middle. Only the title's
# letters are light gold (the plaque's gold is deeper, its lanterns orange), so that the title
# shows apart from the plaque.
lantern_icon() {
  local x="$1"
  printf '%s\n' -fill '#8c5a1e' -draw "rectangle $((x - 22)),92 $((x + 22)),104" -draw "rectangle $((x - 24)),196 $((x + 24)),208" \
    -draw "polygon $((x - 6)),70 $((x + 6)),70 $((x + 16)),92 $((x - 16)),92" \
    -fill '#ffa030' -draw "rectangle $((x - 18)),104 $((x + 18)),196" \
    -fill '#8c5a1e' -draw "rectangle $((x - 3)),104 $((x + 3)),196"
}
mapfile -t left < <(lantern_icon 90)
mapfile -t right < <(lantern_icon 1110)
convert -size 1200x300 xc:'#e8b040' -fill '#b07a20' -draw 'rectangle 22,22 1177,277' \
  \( -size 1140x240 gradient:'#1c3a6e'-'#0a1830' \) -geometry +30+30 -composite \
  -fill none -stroke '#c8a050' -strokewidth 3 -draw 'rectangle 40,40 1159,259' -stroke none \
  \( -size 1200x300 xc:none "${left[@]}" "${right[@]}" -blur 0x1 \) -composite \
  \( -size 1200x300 xc:none -fill '#ff9a30' -draw 'circle 90,150 150,150' -draw 'circle 1110,150 1170,150' -blur 0x18 \) \
  -compose screen -composite -compose over \
  -fill '#e8c070' -font "$font" -pointsize 26 -gravity south -annotate +0+52 'A solitaire voyage of three islands' \
  -type TrueColorAlpha "$textures/logo.tga"
convert -size 800x24 xc:none -fill '#302818' -stroke '#e8b040' -strokewidth 3 -draw 'roundrectangle 2,2 797,21 10,10' \
  -type TrueColorAlpha "$textures/shkala_fon.tga"
convert -size 792x16 gradient:'#ffe08a'-'#c8861e' -type TrueColorAlpha "$textures/shkala.tga"
# The title, which the animation brightens: the game's name in gold with a dark edge and a
# warm glow round it.
convert -size 1120x280 xc:none -font "$serif" -pointsize 112 -gravity center \
  \( -size 1120x280 xc:none -font "$serif" -pointsize 112 -gravity center -fill '#ff9a1f90' -annotate +0-10 'Lanternfall' -blur 0x10 \) \
  -composite -fill '#ffe9a8' -stroke '#5a3408' -strokewidth 5 -annotate +0-10 'Lanternfall' \
  -stroke none -fill '#ffe08a' -annotate +0-10 'Lanternfall' -type TrueColorAlpha "$textures/title.tga"
# The glint: a soft slanted stripe across the title.
convert -size 64x64 xc:none -fill 'rgba(255,255,255,0.8)' -draw 'polygon 22,0 34,0 26,64 14,64' \
  -blur 0x3 -type TrueColorAlpha "$textures/blick.tga"
# The logo, the title and the glint lie 300 above the centre: the screen moves them up by
# (view height - 768) / 2 for views up to 900 high, so their top edge (375 here) stays below the
# view's top edge (half the view height) on every view the display choice makes.
{
  echo "kind ZELM"
  placed Back StartScreen/back 683 450 0 0 jpeg
  placed Logo StartScreen/logo 300 75 0 300
  placed Shkala_fon StartScreen/shkala_fon 400 12 0 -350
  placed Shkala StartScreen/shkala 396 8 0 -350
  placed A_Alfa StartScreen/title 280 70 0 300 alpha
  placed BlickOverlay StartScreen/blick 60 70 -120 300 alpha
} > "$tmp/Start_screen.txt"
"$zelmodel" "$tmp/Start_screen.txt" "$models/Start_screen.ZELM"
