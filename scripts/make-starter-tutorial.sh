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
# Pictures an earlier pack made and no model names any more.
rm -f "$textures"/arrow_{def,sel,down,dis}.tga
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

. "$(dirname "$0")/model-quad.sh"

placed() {
  quad "$1" "$2" "$3" "$4"
  echo "transform 1 0 0 0 0 1 0 0 0 0 1 0 $5 0 $6 1"
}
# The same, drawn blended by its picture's alpha (the round corners and buttons).
placed_alpha() { placed "$@" | sed '/^submesh$/a alphatexture 1'; }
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
# The guide's arrow, two pixels a unit, pointing up: a gold head and shaft in a dark rim, lit
# down its left side, in a soft warm glow. Its tip is 20 pixels below the top (Z -10).
arrow_shape='polygon 60,20 104,80 74,80 74,180 46,180 46,80 16,80'
convert -size 120x200 xc:none \
  \( -size 120x200 xc:none -fill 'rgba(255,200,90,0.9)' -stroke 'rgba(255,200,90,0.9)' -strokewidth 10 \
     -draw "$arrow_shape" -blur 0x7 \) -compose over -composite \
  -fill '#f0c020' -stroke '#3a2208' -strokewidth 5 -draw "stroke-linejoin round $arrow_shape" \
  -stroke none -fill '#c08a1c' -draw 'polygon 60,34 92,76 68,76 68,174 60,174' \
  -fill 'rgba(255,246,200,0.75)' -draw 'polygon 60,32 30,74 52,74 52,172 58,172 58,36' \
  -type TrueColorAlpha "$textures/arrow.tga"

{
  echo "kind ZELM"
  quad dark Tutorial/dark 1600 1000
} > "$tmp/dark.txt"
"$zelmodel" "$tmp/dark.txt" "$models/Interface_dark.ZELM"

{
  echo "kind ZELM"
  quad Alfa Tutorial/alfa 128 128
  quad Zatemnyalka Tutorial/rim 128 128
  # The arrow's picture (its glow round it) on a quad 60 by 100 units, its tip at Z -10.
  quad_at Arrow Tutorial/arrow 0 -50 30 50 | sed '/^submesh$/a alphatexture 1'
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

# The help pages, the options, the tool tip and the credits (scripts/art/frame.sh), each drawn
# at the size it is shown at so that its gold rim keeps its width: the help window's and the
# options' night panels, the credits', the tutorial's text panel, the language list's groove.
. "$(dirname "$0")/art/frame.sh"
night_window "$textures/frame.tga" 660 460 28
night_window "$textures/options_frame.tga" 640 500 28
night_window "$textures/page_frame.tga" 600 440 26
night_window "$textures/panel.tga" 480 92 16
night_groove "$textures/field.tga" 140 40 '#0c1428'
# The round buttons in their four states, two pixels a unit: the turn buttons carry a left or a
# right chevron, the close buttons a cross, gold in a dark rim (pale when hovered, dull when
# pressed, grey when disabled; pressed, the mark sits a pixel lower).
# mark_button OUT SIZE STATE DRAW: a round button with the mark DRAW (for a 96-pixel button).
mark_button() {
  local out="$1" s="$2" state="$3" mark="$4" fill shift=0
  case "$state" in
    def) fill='#f0c850' ;; sel) fill='#fff2b0' ;; down) fill='#b08a3a' shift=1 ;; dis) fill='#8a8478' ;;
  esac
  night_round_button "$tmp/round.png" 96 "$state"
  convert "$tmp/round.png" \( -size 96x96 xc:none -fill "$fill" -stroke '#2a1806' -strokewidth 3 \
      -draw "stroke-linejoin round $mark" -roll "+0+$shift" \) -compose over -composite \
    -resize "${s}x$s" -type TrueColorAlpha "$out"
}
chevron_left='polygon 56,26 66,36 54,48 66,60 56,70 34,48'
chevron_right='polygon 40,26 30,36 42,48 30,60 40,70 62,48'
cross='polygon 34,28 48,42 62,28 68,34 54,48 68,62 62,68 48,54 34,68 28,62 42,48 28,34'
for state in def sel down dis; do
  mark_button "$textures/turn_left_$state.tga" 96 "$state" "$chevron_left"
  mark_button "$textures/turn_right_$state.tga" 96 "$state" "$chevron_right"
  mark_button "$textures/close_$state.tga" 64 "$state" "$cross"
  # The options' Apply, Cancel and Credits: gold buttons 180 by 40 units.
  gold_button "$textures/button_$state.tga" 360 80 "$state" 22
done
# The tool tip (400 by 60 units, dark text): warm paper in a bronze rim with a gold line inside,
# lit a little towards its top.
convert -size 800x120 xc:none \
  \( -size 800x120 gradient:'#fff6dc-#e6d09c' \( -size 800x120 xc:black -fill white \
     -draw 'roundrectangle 2,2 797,117 22,22' \) -alpha off -compose copy_opacity -composite \) \
  -compose over -composite -fill none -stroke '#7a4e14' -strokewidth 5 -draw 'roundrectangle 3,3 796,116 21,21' \
  -stroke '#e8c060' -strokewidth 2 -draw 'roundrectangle 9,9 790,110 16,16' -type TrueColorAlpha "$textures/tip.tga"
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
  placed_alpha HelpBack Tutorial/frame 330 230 0 0
  for state in def sel down dis; do
    placed_alpha "HelpLeft_$state" "Tutorial/turn_left_$state" 24 24 -280 0
    placed_alpha "HelpRight_$state" "Tutorial/turn_right_$state" 24 24 280 0
    placed_alpha "HelpClose_$state" "Tutorial/close_$state" 16 16 300 200
  done
  # The pages' pictures have rounded corners: drawn blended by their alpha.
  for n in $(seq -w 1 15); do
    quad_alpha "HelpPage_$n" "Tutorial/page_$n" 200 120
    echo "transform 1 0 0 0 0 1 0 0 0 0 1 0 0 0 40 1"
  done
  placed HelpMask Tutorial/mask 267 190 0 40
  placed_alpha OptionsBack Tutorial/options_frame 320 250 0 0
  for state in def sel down dis; do
    placed_alpha "OptLeft_$state" "Tutorial/turn_left_$state" 16 16 -120 -60
    placed_alpha "OptRight_$state" "Tutorial/turn_right_$state" 16 16 120 -60
    placed_alpha "OptApply_$state" "Tutorial/button_$state" 90 20 -200 -200
    placed_alpha "OptCancel_$state" "Tutorial/button_$state" 90 20 0 -200
    placed_alpha "OptCredits_$state" "Tutorial/button_$state" 90 20 200 -200
    placed_alpha "OptClose_$state" "Tutorial/close_$state" 16 16 290 220
  done
  placed Lang_en Tutorial/lang_en 16 12 0 0
  placed OptLangList_def Tutorial/field 70 20 220 0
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
  quad_alpha TipBack Tutorial/tip 200 30
  quad_alpha TutorPanel Tutorial/panel 240 46
  placed_alpha CreditsBack Tutorial/page_frame 300 220 0 0
  for state in def sel down dis; do placed_alpha "CreditsClose_$state" "Tutorial/close_$state" 16 16 270 190; done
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
