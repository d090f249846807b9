# Sourced by the starter-data scripts. The crafting window's pictures and models of an island's
# craft object made of five parts, from the parts' own pictures:
#   craft_object TEXTURES STEM TITLE HINT DRAW MODELS AREAS PUSH PART1 .. PART5
# DRAW is the object's drawing function: DRAW FOLDER writes FOLDER/part_k.png (k 1 to 5), each
# part whole at any size (it is stretched to its place). PARTk is "HALFWIDTH HALFHEIGHT X Z" of
# part k's place on the object, PUSH the same of the drop area over the whole object (design
# units about the view's centre, z up). TEXTURES is the folder of the pictures (their names begin
# with STEM; the models name them as Story/STEM_...), TITLE the window's heading and HINT the
# line below it; MODELS and AREAS are the zelmodel descriptions written (kind ZELM and ZELT):
#   S_Default             the window's picture: a night-blue plate in a gold rim with the
#                         heading, the hint, the object's faint outline where its parts go and
#                         the shelf of the found parts below it
#   S_Step_k              part k whole, at its place on the object
#   S_Step_k_Sel          a warm glow round part k's place: where the next part goes
#   S_Step_k_broken       part k broken in three shards, unlit, on the shelf (row z = -200)
#   S_Step_k_broken_Sel   the gold rim drawn over a broken part while the pointer is on it
#   T_Push                the drop area; T_Step_k the broken parts' click areas
# Every picture is drawn at twice its size in design units (the plate at one and a half).
craft_object() {
  local textures="$1" stem="$2" title="$3" hint="$4" draw="$5" models="$6" areas="$7" push="$8"
  shift 8
  local parts=("$@")
  local work k n x z w h
  work="$(mktemp -d)"
  local font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
  local bold=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
  local serif=/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf
  "$draw" "$work"

  for k in 1 2 3 4 5; do
    read -r w h x z <<< "${parts[$((k - 1))]}"
    # The whole part, at its size.
    convert "$work/part_$k.png" -resize "$((4 * w))x$((4 * h))!" -type TrueColorAlpha "$textures/${stem}_whole_$k.tga"
    # Where it goes: its shape spread into a soft gold glow, 16 units larger.
    convert "$work/part_$k.png" -resize "$((4 * w))x$((4 * h))!" -bordercolor none -border 16 -alpha extract \
      -morphology Dilate Disk:6 -blur 0x6 \( +clone -fill '#ffd860' -colorize 100 \) +swap -alpha off \
      -compose copy_opacity -composite -type TrueColorAlpha "$textures/${stem}_sel_$k.tga"
    # Broken: the part made small and dim, cut in three shards pushed apart and tilted, on an
    # 80 by 52 unit card in a pool of warm light, so that the find reads on the shelf and in the
    # found part's window.
    local shard="$work/small_$k.png"
    convert "$work/part_$k.png" -resize 140x88 -modulate 75,80 -background none -gravity center -extent 140x88 "$shard"
    convert "$shard" -crop 46x88+0+0 +repage -background none -rotate -12 "$work/shard_a.png"
    convert "$shard" -crop 50x88+46+0 +repage -background none -rotate 6 "$work/shard_b.png"
    convert "$shard" -crop 44x88+96+0 +repage -background none -rotate 16 "$work/shard_c.png"
    convert \( -size 104x104 radial-gradient:'rgba(255,196,110,0.5)'-'rgba(255,196,110,0)' -resize '160x104!' \) \
      -gravity center "$work/shard_a.png" -geometry -52+3 -composite \
      "$work/shard_b.png" -geometry +0-3 -composite "$work/shard_c.png" -geometry +52+5 -composite \
      -type TrueColorAlpha "$textures/${stem}_broken_$k.tga"
  done
  # The hover rim over a broken part: gold, open in the middle.
  convert -size 184x128 xc:none -fill none -stroke 'rgba(255,216,96,0.45)' -strokewidth 10 \
    -draw 'roundrectangle 8,8 175,119 16,16' -stroke '#ffe080' -strokewidth 4 -draw 'roundrectangle 4,4 179,123 18,18' \
    -type TrueColorAlpha "$textures/${stem}_broken_sel.tga"

  # The plate: 700 by 570 units about (0, 15), drawn at 1050 by 855 pixels. Its heading and hint
  # stand at its top, the object's outline where the parts go, the shelf round the broken row.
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
    -fill '#e8ecf8' -font "$font" -pointsize 24 -annotate +0+76 "$hint" \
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
    read -r w h x z <<< "$push"
    pick_area T_Push "$w" "$h" "$x" "$z"
    for k in 1 2 3 4 5; do pick_area "T_Step_$(printf '%02d' "$k")" 40 26 $(( -260 + 130 * (k - 1) )) -200; done
  } > "$areas"
}
