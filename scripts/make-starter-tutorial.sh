#!/usr/bin/env bash
# Makes the starter data pack's tutorial overlay and help, options, tool-tip and credits window
# models into the data folder given (ImageMagick pictures in Data/Textures/Tutorial, zelmodel
# files in Data/Models):
#   Interface_dark.ZELM  "dark", the darkness over the whole view (black; the overlay draws it
#                        at alpha 0.7).
#   Guide_Character.ZELM "Alfa", the circle mask (an opaque disc 256 units across: only its
#                        opaque texels reach the depth buffer), "Zatemnyalka", the circle's rim
#                        of the same size, and "Arrow", pointing along +Z with its tip 10 units
#                        short of the origin.
#   Tutorial.ZELT        the click areas of the steps whose targets no scene holds: the card and
#                        the deck of level 1 (deck 4 lays a playable card on Card_08) (moved onto the table's places when it is laid out),
#                        the level start window's Play button, and the map panel's menu and help.
#   Tutorial_windows.ZELM/ZELT the help pages window (frame, arrows, the 15 pages' pictures
#                        of help-pages.sh, the picture mask "BkgAlpha"), the options window (frame, sliders' backing,
#                        arrows, check boxes, buttons, language images) and the tool-tip and credits
#                        frames, the tutorial's text panel, with the buttons' pick areas.
set -euo pipefail
data="${1:?usage: make-starter-tutorial.sh DATADIR ZELMODEL}"
zelmodel="${2:?usage: make-starter-tutorial.sh DATADIR ZELMODEL}"
models="$data/Data/Models"
textures="$data/Data/Textures/Tutorial"
mkdir -p "$models" "$textures"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

. "$(dirname "$0")/model-quad.sh"

placed() {
  quad "$1" "$2" "$3" "$4"
  echo "transform 1 0 0 0 0 1 0 0 0 0 1 0 $5 0 $6 1"
}
# A pick rectangle moved to (X, 0, Z): pick NAME HALFWIDTH HALFHEIGHT X Z
pick() {
  cat <<MODEL
model $1
point -$2 0 $3
point $2 0 $3
point $2 0 -$3
point -$2 0 -$3
triangle 0 1 2
triangle 0 2 3
transform 1 0 0 0 0 1 0 0 0 0 1 0 $4 0 $5 1
MODEL
}
picture() { convert -size 16x16 "xc:$2" -type TrueColorAlpha "$textures/$1.tga"; }

picture dark '#000000'
convert -size 64x64 xc:none -fill white -draw 'circle 32,32 32,1' -type TrueColorAlpha "$textures/alfa.tga"
convert -size 64x64 xc:none -fill none -stroke '#000000' -strokewidth 5 -draw 'circle 32,32 32,3' \
  -type TrueColorAlpha "$textures/rim.tga"
picture arrow '#f0c020'

{
  echo "kind ZELM"
  quad dark Tutorial/dark 1600 1000
} > "$tmp/dark.txt"
"$zelmodel" "$tmp/dark.txt" "$models/Interface_dark.ZELM"

{
  echo "kind ZELM"
  quad Alfa Tutorial/alfa 128 128
  quad Zatemnyalka Tutorial/rim 128 128
  # The arrow's own shape (its head and shaft), so that nothing of its quad shows around it.
  cat <<'MODEL'
model Arrow
submesh
texture Tutorial/arrow.tga
vertex -22 0 -40 0 1 0 0 0
vertex 0 0 -10 0 1 0 0.5 1
vertex 22 0 -40 0 1 0 1 0
vertex -7 0 -40 0 1 0 0 1
vertex 7 0 -40 0 1 0 1 1
vertex 7 0 -90 0 1 0 1 0
vertex -7 0 -40 0 1 0 0 1
vertex 7 0 -90 0 1 0 1 0
vertex -7 0 -90 0 1 0 0 0
MODEL
} > "$tmp/guide.txt"
"$zelmodel" "$tmp/guide.txt" "$models/Guide_Character.ZELM"

{
  echo "kind ZELT"
  pick Card_08 45 65 -50 120
  pick Deck 36 50 0 -300
  pick Play_T 60 20 -80 -110
  pick Menu_T 40 20 600 410
  pick Help_T 60 16 600 330
  # The in-level panel's four bonus buttons at the top right, for the steps that speak of them.
  pick Bonus_T 150 40 408 378
} > "$tmp/areas.txt"
"$zelmodel" "$tmp/areas.txt" "$models/Tutorial.ZELT"

# The help pages, the options, the tool tip and the credits.
picture frame '#203048'
picture page_frame '#304060'
picture arrow_def '#3a6a40'
picture arrow_sel '#58a060'
picture arrow_down '#24402a'
picture arrow_dis '#505050'
picture tip '#f0e8c0'
# The pictures' mask, drawn into the depth buffer only: opaque over all a sliding page may cross
# (480 units either side once the window scales it), open where a page shows (230 by 130).
convert -size 64x64 xc:none -fill '#203048' -draw 'rectangle 0,0 63,9' -draw 'rectangle 0,55 63,63' \
  -draw 'rectangle 0,0 16,63' -draw 'rectangle 48,0 63,63' -type TrueColorAlpha "$textures/mask.tga"
# The language's mark in the list: its code on a light ground.
convert -size 32x24 xc:'#e0e0e0' -fill '#203048' -font /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf -pointsize 16 \
  -gravity center -annotate 0 EN -type TrueColorAlpha "$textures/lang_en.tga"
. "$(dirname "$0")/help-pages.sh"
help_pages "$data" "$textures"
{
  echo "kind ZELM"
  placed HelpBack Tutorial/frame 330 230 0 0
  for state in def sel down dis; do
    placed "HelpLeft_$state" "Tutorial/arrow_$state" 24 24 -280 0
    placed "HelpRight_$state" "Tutorial/arrow_$state" 24 24 280 0
    placed "HelpClose_$state" "Tutorial/arrow_$state" 16 16 300 200
  done
  # The pages' pictures have rounded corners: drawn blended by their alpha.
  for n in $(seq -w 1 15); do
    quad_alpha "HelpPage_$n" "Tutorial/page_$n" 200 120
    echo "transform 1 0 0 0 0 1 0 0 0 0 1 0 0 0 40 1"
  done
  placed HelpMask Tutorial/mask 267 190 0 40
  placed OptionsBack Tutorial/frame 320 250 0 0
  for state in def sel down dis; do
    placed "OptLeft_$state" "Tutorial/arrow_$state" 16 16 -120 -60
    placed "OptRight_$state" "Tutorial/arrow_$state" 16 16 120 -60
    placed "OptApply_$state" "Tutorial/arrow_$state" 90 20 -200 -200
    placed "OptCancel_$state" "Tutorial/arrow_$state" 90 20 0 -200
    placed "OptCredits_$state" "Tutorial/arrow_$state" 90 20 200 -200
    placed "OptClose_$state" "Tutorial/arrow_$state" 16 16 290 220
  done
  placed Lang_en Tutorial/lang_en 16 12 0 0
  placed OptLangList_def Tutorial/page_frame 70 20 220 0
  # The three sliders (track, thumb, step buttons) and the three check boxes (box, tick).
  for slider in Music:160 Sound:110 Ambience:60; do
    name=${slider%%:*} z=${slider##*:}
    placed "Opt${name}_def" Interface/slider_track 150 6 70 "$z"
    placed "Opt${name}Thumb_def" Interface/slider_thumb 10 14 70 "$z"
    placed "Opt${name}Plus_def" Interface/slider_plus 12 12 245 "$z"
    placed "Opt${name}Minus_def" Interface/slider_minus 12 12 -105 "$z"
  done
  for box in Full:-260:0 Cursor:-260:-120 Cloud:20:-120; do
    IFS=: read -r name x z <<< "$box"
    placed "Opt${name}_def" Interface/checkbox_def 20 20 "$x" "$z"
    placed "Opt${name}Tick_def" Interface/checkbox_tick 20 20 "$x" "$z"
  done
  quad TipBack Tutorial/tip 200 30
  quad TutorPanel Tutorial/frame 240 46
  placed CreditsBack Tutorial/page_frame 300 220 0 0
  for state in def sel down dis; do placed "CreditsClose_$state" "Tutorial/arrow_$state" 16 16 270 190; done
} > "$tmp/windows.txt"
"$zelmodel" "$tmp/windows.txt" "$models/Tutorial_windows.ZELM"
{
  echo "kind ZELT"
  pick HelpLeft_T 24 24 -280 0
  pick HelpRight_T 24 24 280 0
  pick HelpClose_T 16 16 300 200
  pick OptLeft_T 16 16 -120 -60
  pick OptRight_T 16 16 120 -60
  pick OptApply_T 90 20 -200 -200
  pick OptCancel_T 90 20 0 -200
  pick OptCredits_T 90 20 200 -200
  pick OptClose_T 16 16 290 220
  pick CreditsClose_T 16 16 270 190
  pick OptFull_T 20 20 -260 0
  pick OptLangList_T 70 20 220 0
  for slider in Music:160 Sound:110 Ambience:60; do
    name=${slider%%:*} z=${slider##*:}
    pick "Opt${name}_T" 150 14 70 "$z"
    pick "Opt${name}Thumb_T" 10 14 70 "$z"
    pick "Opt${name}Plus_T" 12 12 245 "$z"
    pick "Opt${name}Minus_T" 12 12 -105 "$z"
  done
  pick OptCursor_T 20 20 -260 -120
  pick OptCloud_T 20 20 20 -120
} > "$tmp/windows_t.txt"
"$zelmodel" "$tmp/windows_t.txt" "$models/Tutorial_windows.ZELT"
