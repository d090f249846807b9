#!/usr/bin/env bash
# Makes the starter data pack's story and crafting data into the data folder given:
#   Data/Models/Story_panel.ZELM/ZELT   the story panel's skip button (pictures and pick area
#                                       placed by their transforms at the upper right)
#   Data/Video/Story_Final_Video.ogv    the final story's film (3 s, the boat's arrival, film.sh)
#   Data/Textures/Story/subtitle_*.tga  the story panel's subtitle box and its tail cell (no tail)
#   DataUnpack/Sounds/*.ogg             its sound track and the crafting sounds (sox, oggenc)
# ImageMagick draws the pictures into Data/Textures/Story.
set -euo pipefail
data="${1:?usage: make-starter-story.sh DATADIR ZELMODEL}"
zelmodel="${2:?usage: make-starter-story.sh DATADIR ZELMODEL}"
models="$data/Data/Models"
textures="$data/Data/Textures/Story"
video="$data/Data/Video"
sounds="$data/DataUnpack/Sounds"
mkdir -p "$models" "$textures" "$video" "$sounds"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

. "$(dirname "$0")/model-quad.sh"
. "$(dirname "$0")/film.sh"
. "$(dirname "$0")/art/frame.sh"

picture() { convert -size 16x16 "xc:$2" -type TrueColorAlpha "$textures/$1.tga"; }
placed() {
  quad "$1" "$2" "$3" "$4"
  echo "transform 1 0 0 0 0 1 0 0 0 0 1 0 $5 $6 $7 1"
}
tone() {  # tone NAME SECONDS SOX-SYNTH...
  local name="$1" seconds="$2"
  shift 2
  sox -n -r 44100 -c 1 -b 16 "$tmp/$name.wav" synth "$seconds" "$@" vol 0.3 fade 0.02 "$seconds" 0.05
  oggenc -Q -q 4 -o "$sounds/$name.ogg" "$tmp/$name.wav"
}

# The skip button, inside the top of the 768 units every view shows: a gold button (120 by 36
# units) blended by its alpha so that its ends are round.
for state in def sel down; do gold_button "$textures/skip_$state.tga" 240 72 "$state" 22; done
{
  echo "kind ZELM"
  for state in def sel down; do
    quad_alpha "BtnSkip_$state" "Story/skip_$state" 60 18
    echo "transform 1 0 0 0 0 1 0 0 0 0 1 0 603 0 354 1"
  done
} > "$tmp/Story_panel.txt"
"$zelmodel" "$tmp/Story_panel.txt" "$models/Story_panel.ZELM"
{
  echo "kind ZELT"
  pick_area BtnSkip_T 60 18 603 354
} > "$tmp/Story_panel_t.txt"
"$zelmodel" "$tmp/Story_panel_t.txt" "$models/Story_panel.ZELT"

# The story's subtitle box (the story panel's bubble style): a dark blue panel in a gold rim,
# which the panel draws at half its opacity over the night film, so that the light subtitles read
# on a dark ground. The bubble draws its tail cell with the frame's coordinates from the tail's
# picture: that picture is the frame's own, so the cell shows the rim's edge and no tail, since
# the narrator's subtitles point at no one (the bubble stands at the bottom of the view, and a
# tail would point off it).
convert -size 64x64 xc:none -fill '#101a34' -stroke '#d8b860' -strokewidth 3 -draw 'roundrectangle 5,5 58,58 9,9' \
  -type TrueColorAlpha "$textures/subtitle_frame.tga"
cp "$textures/subtitle_frame.tga" "$textures/subtitle_tail.tga"

# The final story's film and its track.
lantern_film "$video/Story_Final_Video.ogv" 3 arrival
tone Story_Final_Video 3.0 sine 440
# The crafting sounds: a placed part, the hint on the next part, the found items' fanfare.
tone Craft_Step 0.4 pluck 523
tone Klikaem_po_predmetu 0.3 sine 880
tone Tutorial 0.6 pluck 392

# The first island's craft object (Sea_Craft.ZELM and .ZELT), every model placed by its
# transform: the base "S_Default"; per step k (01 to 05) its whole piece "S_Step_k" on the base
# with its highlight "S_Step_k_Sel" (where the next piece goes), its broken piece
# "S_Step_k_broken" in the row below with its hover highlight "S_Step_k_broken_Sel"; the drop
# area "T_Push" over the base and the broken pieces' click areas "T_Step_k".
picture craft_base '#6a4a2a'
picture craft_sel '#f0e060'
picture craft_broken_sel '#ffffff'
whole_colours=('#d04040' '#40a0d0' '#e0c040' '#50c060' '#b060d0')
broken_colours=('#803030' '#306080' '#807030' '#307040' '#603080')
for k in 1 2 3 4 5; do
  picture "craft_whole_$k" "${whole_colours[$((k - 1))]}"
  picture "craft_broken_$k" "${broken_colours[$((k - 1))]}"
done
whole_x() { echo $(( -200 + 100 * ($1 - 1) )); }
broken_x() { echo $(( -260 + 130 * ($1 - 1) )); }
{
  echo "kind ZELM"
  placed S_Default Story/craft_base 260 80 0 0 120
  for k in 1 2 3 4 5; do
    n=$(printf '%02d' "$k")
    placed "S_Step_${n}_Sel" Story/craft_sel 44 44 "$(whole_x "$k")" 0 120
    placed "S_Step_$n" "Story/craft_whole_$k" 38 38 "$(whole_x "$k")" 0 120
    placed "S_Step_${n}_broken_Sel" Story/craft_broken_sel 46 32 "$(broken_x "$k")" 0 -200
    placed "S_Step_${n}_broken" "Story/craft_broken_$k" 40 26 "$(broken_x "$k")" 0 -200
  done
} > "$tmp/Sea_Craft.txt"
"$zelmodel" "$tmp/Sea_Craft.txt" "$models/Sea_Craft.ZELM"
{
  echo "kind ZELT"
  pick_area T_Push 260 80 0 120
  for k in 1 2 3 4 5; do pick_area "T_Step_$(printf '%02d' "$k")" 40 26 "$(broken_x "$k")" -200; done
} > "$tmp/Sea_Craft_t.txt"
"$zelmodel" "$tmp/Sea_Craft_t.txt" "$models/Sea_Craft.ZELT"

# The craft icon's background (CraftIco.ZELM "CraftIco"), at the form's origin: a round wooden
# badge in a gold rim, dark in the middle where the placed-parts counter stands.
convert -size 80x80 xc:none -fill '#d8a040' -draw 'circle 39.5,39.5 39.5,1' -fill '#6a4424' \
  -draw 'circle 39.5,39.5 39.5,6' -stroke '#80542c' -strokewidth 2 -draw 'line 12,30 67,30 line 9,50 70,50' \
  -stroke none -fill 'rgba(20,12,6,0.55)' -draw 'roundrectangle 16,26 63,53 8,8' -type TrueColorAlpha \
  "$textures/craft_ico.tga"
{
  echo "kind ZELM"
  quad_alpha CraftIco Story/craft_ico 40 40
} > "$tmp/CraftIco.txt"
"$zelmodel" "$tmp/CraftIco.txt" "$models/CraftIco.ZELM"
