#!/usr/bin/env bash
# Makes plain card backs for the starter pack's second and third islands (ISLAND_CardBack.ZELM
# with "CardBack" and "CardBack_Shadow", as make-starter-cards.sh makes the first island's),
# so that every island of Data/Info/IslandsInfo.xml finds its back: a stand-in until the
# islands' drawn backs come.
set -euo pipefail
data="${1:?usage: make-starter-island-backs.sh DATADIR ZELMODEL}"
zelmodel="${2:?usage: make-starter-island-backs.sh DATADIR ZELMODEL}"
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
textures="$data/Data/Textures/Cards"
models="$data/Data/Models"
mkdir -p "$textures" "$models"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# back ISLAND COLOUR SIGN
back() {
  local name="${1,,}_cardback"
  convert -size 90x130 "xc:$2" -fill white -font "$font" -pointsize 60 -gravity center \
    -annotate +0+0 "$3" -shave 2x2 -bordercolor gray40 -border 2 "$textures/$name.tga"
  convert -size 90x130 "xc:rgba(0,0,0,0.4)" "$textures/${name}_shadow.tga"
  cat > "$tmp/$1.txt" <<MODEL
kind ZELM
model CardBack_Shadow
submesh
texture Cards/${name}_shadow.tga
vertex -47 0 67 0 1 0 0 1
vertex 47 0 67 0 1 0 1 1
vertex 47 0 -67 0 1 0 1 0
vertex -47 0 67 0 1 0 0 1
vertex 47 0 -67 0 1 0 1 0
vertex -47 0 -67 0 1 0 0 0
model CardBack
submesh
texture Cards/${name}.tga
vertex -45 0 65 0 1 0 0 1
vertex 45 0 65 0 1 0 1 1
vertex 45 0 -65 0 1 0 1 0
vertex -45 0 65 0 1 0 0 1
vertex 45 0 -65 0 1 0 1 0
vertex -45 0 -65 0 1 0 0 0
MODEL
  "$zelmodel" "$tmp/$1.txt" "$models/${1}_CardBack.ZELM"
}

back Coral coral "*"
back Storm slategray "#"
