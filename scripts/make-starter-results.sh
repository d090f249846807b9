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
. "$(dirname "$0")/art/frame.sh"

# Every picture here has clear parts (rounded corners, the stars' and captions' ground): blended.
placed() {
  quad_alpha "$1" "$2" "$3" "$4"
  echo "transform 1 0 0 0 0 1 0 0 0 0 1 0 $5 $6 $7 1"
}

# The windows' back (the finish window 520 by 400 units, the start window 440 by 340): a night
# window in its gold rim. The buttons in gold, at two lengths: the short ones (112 to 160 by 40
# units) and the long ones (240 by 40), each drawn at its aspect so that its ends stay round.
night_window "$textures/back.tga" 780 600 30
for state in def sel down; do
  gold_button "$textures/button_$state.tga" 240 80 "$state" 24
  gold_button "$textures/button_long_$state.tga" 480 80 "$state" 24
done
# A five-pointed star with a darker rim on a transparent ground: FILL RIM
star() {
  convert -size 64x64 xc:none -fill "$2" -stroke "$3" -strokewidth 2 \
    -draw "polygon 32.0,3.0 39.3,22.9 60.5,23.7 43.9,36.9 49.6,57.3 32.0,45.5 14.4,57.3 20.1,36.9 3.5,23.7 24.7,22.9" \
    -type TrueColorAlpha "$textures/$1.tga"
}
star star '#ffd020' '#b07800'
star star_dis '#505050' '#303030'
# The round badge that holds the count of continuations the player has.
night_round_button "$textures/circle.tga" 64 def
# caption NAME TEXT COLOUR: the text on a clear ground, its picture as wide as the text measured
# with the font and a margin of 8 pixels at either end; the half width goes to stdout.
caption() {
  local width
  width=$(convert -font "$font" -pointsize 16 label:"$2" -format '%w' info:)
  width=$(( (width + 16 + 1) / 2 * 2 ))
  convert -size "${width}x28" xc:none -font "$font" -pointsize 16 -gravity center -fill "$3" -annotate +0+0 "$2" \
    -type TrueColorAlpha "$textures/$1.tga"
  echo "$(( width / 2 ))"
}
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
lost_w=$(caption lost_headline "No moves left: the level is lost" '#ffb080')
cost_w=$(caption continue_cost "Costs one +5 cards bonus. You have:" '#ffffff')
# The start window's score reference, a point the window measures from: nothing to see.
convert -size 4x4 xc:none -type TrueColorAlpha "$textures/reference.tga"

# Buttons: NAME X Z HALFWIDTH HALFHEIGHT
buttons="FinPlay 130 -150 56 20
FinOutplay 0 -150 56 20
FinClose -130 -150 56 20
FinContinue 0 -60 120 20
StartPlay -80 -110 60 20
StartClose 80 -110 60 20
MenuContinue 435 -380 120 20
MenuEndGame 435 -440 80 20"
{
  echo "kind ZELM"
  placed FinBack Results/back 260 200 0 0 0
  for i in 1 2 3; do
    placed "FinStar$i" Results/star 22 22 $(( (i - 2) * 90 )) 0 120
    placed "StartStar$i" Results/star 18 18 $(( (i - 2) * 60 )) 0 70
  done
  # The lost level's headline and the continuation's cost beside the count of item 103.
  placed FinBonus Results/lost_headline "$lost_w" 14 0 0 128
  placed FinBonusIco Results/continue_cost "$cost_w" 14 $(( 110 - cost_w )) 0 -100
  placed FinCircle Results/circle 14 14 130 0 -100
  placed StartBack Results/back 220 170 0 0 0
  placed StartReference Results/reference 2 2 0 0 -20
  while read -r name x z w h; do
    button=button
    [ "$w" -ge 100 ] && button=button_long
    for state in def sel down; do placed "${name}_$state" "Results/${button}_$state" "$w" "$h" "$x" 0 "$z"; done
  done <<< "$buttons"
} > "$tmp/Results.txt"
"$zelmodel" "$tmp/Results.txt" "$models/Results.ZELM"
{
  echo "kind ZELT"
  while read -r name x z w h; do pick_area "${name}_T" "$w" "$h" "$x" "$z"; done <<< "$buttons"
} > "$tmp/Results_t.txt"
"$zelmodel" "$tmp/Results_t.txt" "$models/Results.ZELT"
