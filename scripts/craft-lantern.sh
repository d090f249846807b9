# Sourced by the starter-data scripts. Draws an island's craft object for the crafting window: a
# ship's lantern in five parts, assembled bottom up (1 the brass foot, 2 the glass cage, 3 the
# candle with its flame, 4 the roof, 5 the ring it hangs by), and writes its model and
# triangle descriptions:
#   craft_lantern TEXTURES STEM TITLE MODELS AREAS
# TEXTURES is the folder of the pictures (their names begin with STEM; the models name them as
# Story/STEM_...), TITLE the window's heading; MODELS and AREAS are the zelmodel descriptions
# written (kind ZELM and ZELT). The models, placed by their transforms (design units about the
# view's centre, z up):
#   S_Default             the window's picture: a night-blue plate in a gold rim with the
#                         heading, the line that says what to do, the lantern's faint outline
#                         where its parts go and the shelf of the found parts below it
#   S_Step_k              part k whole, at its place on the lantern (its pieces come together)
#   S_Step_k_Sel          a warm glow round part k's place: where the next part goes
#   S_Step_k_broken       part k broken in three shards, unlit, on the shelf (row z = -200)
#   S_Step_k_broken_Sel   the gold rim drawn over a broken part while the pointer is on it
#   T_Push                the drop area over the whole lantern; T_Step_k the broken parts'
#                         click areas
# Every picture is drawn at twice its size in design units (the plate at one and a half).
craft_lantern() {
  local textures="$1" stem="$2" title="$3" models="$4" areas="$5"
  local work k n x z w h
  work="$(mktemp -d)"
  local font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
  local bold=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
  local serif=/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf
  # Each part: HALFWIDTH HALFHEIGHT X Z of its place on the lantern.
  local parts=("90 20 0 -55" "70 70 0 35" "22 45 0 25" "95 32 0 135" "34 30 0 193")
  local brass='#d8a040' brass_dark='#6a4414' brass_light='#ffe08a'

  # 1 the foot: a brass plinth, wider at the bottom, with a bright band along its top.
  convert -size 360x80 xc:none -fill "$brass" -stroke "$brass_dark" -strokewidth 4 \
    -draw 'polygon 28,6 332,6 354,74 6,74' -stroke none -fill "$brass_light" -draw 'rectangle 30,10 330,20' \
    -fill "$brass_dark" -draw 'rectangle 20,52 340,58' "$work/part_1.png"
  # 2 the cage: warm glass between two posts, with a middle bar and bands at the top and bottom.
  convert -size 280x280 xc:none -fill 'rgba(255,214,140,0.45)' -draw 'rectangle 20,14 260,266' \
    -fill 'rgba(255,255,255,0.35)' -draw 'polygon 40,30 70,30 50,250 30,250' \
    -fill "$brass" -stroke "$brass_dark" -strokewidth 3 -draw 'rectangle 4,0 30,280' -draw 'rectangle 250,0 276,280' \
    -draw 'rectangle 4,0 276,18' -draw 'rectangle 4,262 276,280' -draw 'rectangle 134,18 146,262' "$work/part_2.png"
  # 3 the candle: a cream stick with its wick and a flame, in a glow of its own.
  convert -size 88x180 xc:none \( -size 88x110 radial-gradient:'rgba(255,200,90,0.85)'-'rgba(255,200,90,0)' \) \
    -geometry +0+0 -composite -fill '#f4ead0' -stroke '#a08860' -strokewidth 2 -draw 'roundrectangle 28,96 60,178 4,4' \
    -stroke '#3a2a18' -strokewidth 3 -draw 'line 44,96 44,84' -stroke none -fill '#ff9a30' \
    -draw 'path "M 44,14 C 58,40 62,62 44,86 C 26,62 30,40 44,14 Z"' -fill '#fff4c0' \
    -draw 'path "M 44,40 C 51,54 52,66 44,80 C 36,66 37,54 44,40 Z"' "$work/part_3.png"
  # 4 the roof: a brass hood curving up to a knob, its eaves a dark line.
  convert -size 380x128 xc:none -fill "$brass" -stroke "$brass_dark" -strokewidth 4 \
    -draw 'path "M 6,120 L 374,120 Q 300,56 214,34 L 166,34 Q 80,56 6,120 Z"' \
    -draw 'circle 190,22 190,6' -stroke none -fill "$brass_light" -draw 'polygon 60,100 150,50 170,50 90,104' \
    -fill "$brass_dark" -draw 'rectangle 6,112 374,122' "$work/part_4.png"
  # 5 the ring: a brass hoop on a short neck.
  convert -size 136x120 xc:none -fill none -stroke "$brass_dark" -strokewidth 16 -draw 'circle 68,50 68,14' \
    -stroke "$brass" -strokewidth 10 -draw 'circle 68,50 68,14' -stroke "$brass_dark" -strokewidth 3 \
    -fill "$brass" -draw 'rectangle 56,86 80,118' "$work/part_5.png"

  for k in 1 2 3 4 5; do
    read -r w h x z <<< "${parts[$((k - 1))]}"
    # The whole part, at its size.
    convert "$work/part_$k.png" -resize "$((4 * w))x$((4 * h))!" -type TrueColorAlpha "$textures/${stem}_whole_$k.tga"
    # Where it goes: its shape spread into a soft gold glow, 16 units larger.
    convert "$work/part_$k.png" -resize "$((4 * w))x$((4 * h))!" -bordercolor none -border 16 -alpha extract \
      -morphology Dilate Disk:6 -blur 0x6 \( +clone -fill '#ffd860' -colorize 100 \) +swap -alpha off \
      -compose copy_opacity -composite -type TrueColorAlpha "$textures/${stem}_sel_$k.tga"
    # Broken: the part made small and dim, cut in three shards pushed apart and tilted, on an
    # 80 by 52 unit card.
    local shard="$work/small_$k.png"
    convert "$work/part_$k.png" -resize 140x88 -modulate 75,80 -background none -gravity center -extent 140x88 "$shard"
    convert "$shard" -crop 46x88+0+0 +repage -background none -rotate -12 "$work/shard_a.png"
    convert "$shard" -crop 50x88+46+0 +repage -background none -rotate 6 "$work/shard_b.png"
    convert "$shard" -crop 44x88+96+0 +repage -background none -rotate 16 "$work/shard_c.png"
    convert -size 160x104 xc:none -gravity center "$work/shard_a.png" -geometry -52+3 -composite \
      "$work/shard_b.png" -geometry +0-3 -composite "$work/shard_c.png" -geometry +52+5 -composite \
      -type TrueColorAlpha "$textures/${stem}_broken_$k.tga"
  done
  # The hover rim over a broken part: gold, open in the middle.
  convert -size 184x128 xc:none -fill none -stroke 'rgba(255,216,96,0.45)' -strokewidth 10 \
    -draw 'roundrectangle 8,8 175,119 16,16' -stroke '#ffe080' -strokewidth 4 -draw 'roundrectangle 4,4 179,123 18,18' \
    -type TrueColorAlpha "$textures/${stem}_broken_sel.tga"

  # The plate: 700 by 570 units about (0, 15), drawn at 1050 by 855 pixels. Its heading and line
  # stand at its top, the lantern's outline where the parts go, the shelf round the broken row.
  local ghost="" px pz
  for k in 1 2 3 4 5; do
    read -r w h x z <<< "${parts[$((k - 1))]}"
    px=$(( (x - w + 350) * 3 / 2 )); pz=$(( (300 - z - h) * 3 / 2 ))
    ghost+=" ( $work/part_$k.png -resize $((3 * w))x$((3 * h))! -fill #8aa0d0 -colorize 100"
    ghost+=" -channel A -evaluate multiply 0.28 +channel ) -geometry +$px+$pz -composite"
  done
  # shellcheck disable=SC2086
  convert -size 1050x855 xc:none -fill '#0e1a36' -stroke '#d8b060' -strokewidth 5 \
    -draw 'roundrectangle 4,4 1045,850 30,30' \
    \( -size 560x560 radial-gradient:'rgba(255,190,100,0.22)'-'rgba(255,190,100,0)' \) -geometry +245+115 -composite \
    -stroke none -fill 'rgba(5,10,24,0.6)' -draw 'roundrectangle 40,660 1010,830 20,20' \
    -fill none -stroke 'rgba(216,176,96,0.6)' -strokewidth 2 -draw 'roundrectangle 40,660 1010,830 20,20' \
    $ghost \
    -stroke none -fill '#ffd878' -font "$serif" -pointsize 40 -gravity north -annotate +0+18 "$title" \
    -fill '#e8ecf8' -font "$font" -pointsize 24 -annotate +0+76 'Drag the parts you found onto the lantern, one by one.' \
    -fill '#b8c4e0' -font "$bold" -pointsize 20 -annotate +0+672 'Found parts' \
    -gravity none -type TrueColorAlpha "$textures/${stem}_base.tga"
  rm -rf "$work"

  {
    echo "kind ZELM"
    quad_alpha S_Default "Story/${stem}_base" 350 285
    echo "transform 1 0 0 0 0 1 0 0 0 0 1 0 0 0 15 1"
    for k in 1 2 3 4 5; do
      n=$(printf '%02d' "$k")
      read -r w h x z <<< "${parts[$((k - 1))]}"
      quad_alpha "S_Step_${n}_Sel" "Story/${stem}_sel_$k" $((w + 8)) $((h + 8))
      echo "transform 1 0 0 0 0 1 0 0 0 0 1 0 $x 0 $z 1"
      quad_alpha "S_Step_$n" "Story/${stem}_whole_$k" "$w" "$h"
      echo "transform 1 0 0 0 0 1 0 0 0 0 1 0 $x 0 $z 1"
      x=$(( -260 + 130 * (k - 1) ))
      quad_alpha "S_Step_${n}_broken_Sel" "Story/${stem}_broken_sel" 46 32
      echo "transform 1 0 0 0 0 1 0 0 0 0 1 0 $x 0 -200 1"
      quad_alpha "S_Step_${n}_broken" "Story/${stem}_broken_$k" 40 26
      echo "transform 1 0 0 0 0 1 0 0 0 0 1 0 $x 0 -200 1"
    done
  } > "$models"
  {
    echo "kind ZELT"
    pick_area T_Push 110 160 0 75
    for k in 1 2 3 4 5; do pick_area "T_Step_$(printf '%02d' "$k")" 40 26 $(( -260 + 130 * (k - 1) )) -200; done
  } > "$areas"
}
