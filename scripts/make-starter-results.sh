#!/usr/bin/env bash
# Makes the starter data pack's level start, level finish and no-moves models into the data folder
# given (ImageMagick pictures in Data/Textures/Results, zelmodel files in Data/Models):
#   Results.ZELM  the windows' element pictures, each placed by its transform where its element
#                 stands (frames, buttons in three states, stars, the continuation's picture and
#                 the start window's score reference); the elements take their places from them.
#   Results.ZELT  the buttons' pick areas.
# Positions are design units about the view's centre, z upwards.
set -euo pipefail
data="${1:?usage: make-starter-results.sh DATADIR ZELMODEL}"
zelmodel="${2:?usage: make-starter-results.sh DATADIR ZELMODEL}"
models="$data/Data/Models"
textures="$data/Data/Textures/Results"
mkdir -p "$models" "$textures"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

. "$(dirname "$0")/model-quad.sh"

picture() { convert -size 16x16 "xc:$2" -type TrueColorAlpha "$textures/$1.tga"; }
placed() {
  quad "$1" "$2" "$3" "$4"
  case "$2" in Results/star*) echo "alphatexture 1" ;; esac
  echo "transform 1 0 0 0 0 1 0 0 0 0 1 0 $5 $6 $7 1"
}

picture back '#1e3a34'
picture button_def '#3a6a40'
picture button_sel '#58a060'
picture button_down '#24402a'
# A five-pointed star with a darker rim on a transparent ground: FILL RIM
star() {
  convert -size 64x64 xc:none -fill "$2" -stroke "$3" -strokewidth 2 \
    -draw "polygon 32.0,3.0 39.3,22.9 60.5,23.7 43.9,36.9 49.6,57.3 32.0,45.5 14.4,57.3 20.1,36.9 3.5,23.7 24.7,22.9" \
    -type TrueColorAlpha "$textures/$1.tga"
}
star star '#ffd020' '#b07800'
star star_dis '#505050' '#303030'
picture bonus '#40a0e0'
picture circle '#f0e0a0'
picture reference '#1e3a34'

# Buttons: NAME X Z HALFWIDTH HALFHEIGHT
buttons="FinPlay 130 -150 56 20
FinOutplay 0 -150 56 20
FinClose -130 -150 56 20
FinContinue 0 -60 70 20
StartPlay -80 -110 60 20
StartClose 80 -110 60 20
MenuContinue 435 -380 70 20
MenuEndGame 435 -440 70 20"
{
  echo "kind ZELM"
  placed FinBack Results/back 260 200 0 0 0
  for i in 1 2 3; do
    placed "FinStar$i" Results/star 22 22 $(( (i - 2) * 90 )) 0 120
    placed "StartStar$i" Results/star 18 18 $(( (i - 2) * 60 )) 0 70
  done
  placed FinBonus Results/bonus 16 16 110 0 -60
  placed FinBonusIco Results/star 8 8 110 0 -60
  placed FinCircle Results/circle 9 9 128 0 -44
  placed StartBack Results/back 220 170 0 0 0
  placed StartReference Results/reference 2 2 0 0 -20
  while read -r name x z w h; do
    for state in def sel down; do placed "${name}_$state" "Results/button_$state" "$w" "$h" "$x" 0 "$z"; done
  done <<< "$buttons"
} > "$tmp/Results.txt"
"$zelmodel" "$tmp/Results.txt" "$models/Results.ZELM"
{
  echo "kind ZELT"
  while read -r name x z w h; do pick_area "${name}_T" "$w" "$h" "$x" "$z"; done <<< "$buttons"
} > "$tmp/Results_t.txt"
"$zelmodel" "$tmp/Results_t.txt" "$models/Results.ZELT"
