#!/usr/bin/env bash
# Makes the starter data pack's story and crafting data into the data folder given:
#   Data/Models/Story_panel.ZELM/ZELT   the story panel's skip button (pictures and pick area
#                                       placed by their transforms at the upper right)
#   Data/Video/Story_Final_Video.ogv    the final story's film (3 s, the boat's arrival, film.sh)
#   Data/Textures/Story/subtitle_*.tga  the story panel's subtitle box and its tail cell (no tail)
#   DataUnpack/Sounds/*.ogg             its sound track and the crafting sounds (sox, oggenc)
#   Data/Models/Sea_Craft.ZELM/ZELT     the first island's craft object (art/craft-lantern.sh)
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
. "$(dirname "$0")/art/craft-lantern.sh"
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

# The first island's craft object (Sea_Craft.ZELM and .ZELT): the lantern of art/craft-lantern.sh.
craft_lantern "$textures" craft "The lantern of Valley" "$tmp/Sea_Craft.txt" "$tmp/Sea_Craft_t.txt"
"$zelmodel" "$tmp/Sea_Craft.txt" "$models/Sea_Craft.ZELM"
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

# The found items window's panel (FoundItem.ZELM "FoundBack", at the form's origin, 640 by 390,
# from 140 above the centre, over the title, to 250 below it, under the bonus items): the start
# screen's plaque, a gold frame round a deep blue night field, with a small lantern glowing warm
# in each upper corner and a gold line under the title's band.
found_lantern() {  # found_lantern X: a lantern hanging at X in the field's top
  local x="$1"
  printf '%s\n' -fill '#8c5a1e' -draw "line $x,0 $x,14" -draw "polygon $((x - 5)),14 $((x + 5)),14 $((x + 10)),22 $((x - 10)),22" \
    -draw "rectangle $((x - 11)),50 $((x + 11)),55" -fill '#ffa030' -draw "rectangle $((x - 8)),22 $((x + 8)),50" \
    -fill '#8c5a1e' -draw "rectangle $((x - 1)),22 $((x + 1)),50"
}
mapfile -t found_lanterns < <(found_lantern 34; found_lantern 578)
convert -size 612x362 gradient:'#1c3a6e'-'#0a1830' \
  \( -size 612x362 xc:none -fill 'rgba(255,154,48,0.7)' -draw 'circle 34,36 84,36' -draw 'circle 578,36 628,36' -blur 0x18 \) \
  -compose screen -composite -compose over "${found_lanterns[@]}" "$tmp/found_field.png"
convert -size 640x390 xc:none -fill '#b07a20' -stroke '#e8b040' -strokewidth 4 -draw 'roundrectangle 2,2 637,387 18,18' \
  "$tmp/found_field.png" -geometry +14+14 -composite \
  -fill none -stroke '#c8a050' -strokewidth 2 -draw 'roundrectangle 22,22 617,367 10,10' \
  -stroke '#c8a050' -strokewidth 1.5 -draw 'line 120,82 520,82' -stroke none -fill '#e8b040' -draw 'circle 320,82 320,78' \
  -type TrueColorAlpha "$textures/found_back.tga"
{
  echo "kind ZELM"
  quad_alpha FoundBack Story/found_back 320 195 | awk '$1 == "vertex" { $4 -= 55 } 1'
} > "$tmp/FoundItem.txt"
"$zelmodel" "$tmp/FoundItem.txt" "$models/FoundItem.ZELM"
