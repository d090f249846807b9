#!/usr/bin/env bash
# Makes the level scenes' table backgrounds into the data folder given: for each island's level
# scene (Level_Island_1 to Level_Island_3) three pictures of 1366 by 900 pixels, one a design
# unit, as JPEG files Data/Textures/Scenes/level_island_N_backI.jpg, which the scene models'
# "Back1" to "Back3" show (ImageMagick). Each is a felt cloth lit in its middle inside a wooden
# rim, in the island's colours, with the island's decoration kept to the sides and corners where
# no layout place lies: waves and gulls by the sea, coral branches and shells on the coral
# island, clouds, rain and lightning on the storm island; the three backs of an island are its
# day, its evening and its night.
set -euo pipefail
data="${1:?usage: make-starter-tables.sh DATADIR}"
textures="$data/Data/Textures/Scenes"
mkdir -p "$textures"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
. "$(dirname "$0")/draw-lines.sh"

# sine X0 X1 Y AMPLITUDE PERIOD: the points of a wave line.
sine() {
  awk -v x0="$1" -v x1="$2" -v y="$3" -v a="$4" -v p="$5" \
    'BEGIN { for (x = x0; x <= x1; x += 8) printf "%d,%d ", x, y + a * sin(x / p * 6.2832); }'
}
# mirrored ARGS...: the same drawing commands on the left side and mirrored on the right side
# (x becomes 1366 - x; an ellipse's radii and angles stay), for decoration that frames the table
# on both sides.
mirrored() {
  local command
  for command in "$@"; do
    printf '%s\n' "$command"
    printf '%s\n' "$command" | awk '{
      out = $1
      for (i = 2; i <= NF; ++i) {
        n = split($i, xy, ",")
        if (n == 2 && xy[1] ~ /^-?[0-9]+$/ && ($1 != "ellipse" || i == 2)) out = out " " (1366 - xy[1]) "," xy[2]; else out = out " " $i
      }
      print out
    }'
  done
}

# table OUT CENTRE EDGE RIM DRAWFILE: the felt from CENTRE (middle) to EDGE (corners), a fine
# weave, the decoration drawn from DRAWFILE (one -draw primitive a line, each line a fill and
# stroke set by "fill COLOUR" and "stroke COLOUR WIDTH" lines), then the wooden rim.
table() {
  local out="$1" centre="$2" edge="$3" rim="$4" draws="$5"
  local args=() line
  while IFS= read -r line; do
    [ -n "$line" ] || continue
    case "$line" in
      fill\ *) args+=(-fill "${line#fill }") ;;
      stroke\ *) set -- $line; args+=(-stroke "$2" -strokewidth "$3") ;;
      nostroke) args+=(-stroke none) ;;
      *) args+=(-draw "$line") ;;
    esac
  done < "$draws"
  convert -size 1366x900 "radial-gradient:$centre-$edge" \
    \( -size 1366x900 xc:gray50 -attenuate 0.35 +noise Gaussian -colorspace gray -blur 0x0.6 \) \
    -compose softlight -composite -compose over "${args[@]}" \
    -fill none -stroke "$rim" -strokewidth 26 -draw 'rectangle 13,13 1352,886' \
    -stroke '#00000066' -strokewidth 3 -draw 'rectangle 27,27 1338,872' \
    -stroke '#ffffff33' -strokewidth 2 -draw 'rectangle 2,2 1363,897' \
    -quality 90 "$out"
}

# The sea: waves along the bottom corners, gulls above, the sun, the low sun or the moon.
sea() {
  local i="$1" sky
  {
    echo "stroke #8cc8d0 4"
    echo "fill none"
    local y
    for y in 800 830 860; do mirrored "$(segments "$(sine 40 300 "$y" 8 90)")"; done
    echo "stroke #dceef2 3"
    mirrored "$(segments "80,120 95,108 110,120")" "$(segments "120,160 132,150 144,160")" "$(segments "60,200 70,192 80,200")"
    echo "nostroke"
    case "$i" in
      1) sky='#fff3b0' ;;
      2) sky='#ffb070' ;;
      3) sky='#e8eef8' ;;
    esac
    echo "fill $sky"
    echo "circle 180,330 180,290"
    if [ "$i" = 3 ]; then
      echo "fill #ffffffaa"
      mirrored "circle 90,420 90,417" "circle 200,500 200,498" "circle 130,600 130,597" "circle 240,680 240,678"
    fi
  } > "$tmp/draw.txt"
  case "$i" in
    1) table "$2" '#2f8f83' '#0f3d45' '#6b4423' "$tmp/draw.txt" ;;
    2) table "$2" '#3d6f86' '#2a1f3d' '#5a3620' "$tmp/draw.txt" ;;
    3) table "$2" '#1f4f6e' '#060f24' '#3e2a1c' "$tmp/draw.txt" ;;
  esac
}

# The coral island: branches rising from the bottom corners, shells and sand grains.
coral() {
  local i="$1" branch
  case "$i" in
    1) branch='#ff8a70' ;;
    2) branch='#ffb347' ;;
    3) branch='#d070c0' ;;
  esac
  {
    echo "fill none"
    echo "stroke $branch 12"
    mirrored "$(segments "120,880 130,760 100,680 110,600")" "$(segments "130,760 190,700 200,640")" \
      "$(segments "100,680 60,640")" "$(segments "190,700 240,690")"
    echo "stroke $branch 7"
    mirrored "$(segments "110,600 90,560")" "$(segments "110,600 140,570")" "$(segments "200,640 230,600")" "$(segments "200,640 180,610")"
    echo "nostroke"
    echo "fill #fbe3c8cc"
    mirrored "ellipse 260,850 22,14 180,360" "circle 60,820 60,812" "ellipse 200,120 16,10 0,360"
    echo "fill #fbe3c866"
    mirrored "circle 150,200 150,197" "circle 90,300 90,298" "circle 230,380 230,377" "circle 70,460 70,458"
  } > "$tmp/draw.txt"
  case "$i" in
    1) table "$2" '#e0876a' '#7a2e28' '#7a4a2a' "$tmp/draw.txt" ;;
    2) table "$2" '#c86a4e' '#4a1c2c' '#6a3a22' "$tmp/draw.txt" ;;
    3) table "$2" '#2f7f8a' '#0e2a3a' '#4a3222' "$tmp/draw.txt" ;;
  esac
}

# The storm: heavy clouds in the top corners, slanting rain and a lightning bolt at each side.
storm() {
  local i="$1" cloud bolt
  case "$i" in
    1) cloud='#8a93a6' bolt='#f4d03f' ;;
    2) cloud='#7a6a96' bolt='#ffe680' ;;
    3) cloud='#4a5366' bolt='#c0f0ff' ;;
  esac
  {
    echo "nostroke"
    echo "fill $cloud"
    mirrored "circle 90,90 90,30" "circle 170,70 170,10" "circle 250,100 250,50" "circle 140,130 140,90" \
      "rectangle 40,90 290,140"
    echo "fill $bolt"
    mirrored "polygon 150,170 100,320 140,320 110,450 200,280 160,280 190,170"
    echo "fill none"
    echo "stroke #8c98ac 2"
    local x
    for x in 60 120 180 240; do mirrored "line $x,500 $((x - 30)),580" "line $((x + 20)),640 $((x - 10)),720"; done
  } > "$tmp/draw.txt"
  case "$i" in
    1) table "$2" '#5b6b7c' '#1e2530' '#4a4a4a' "$tmp/draw.txt" ;;
    2) table "$2" '#5e4f78' '#1c1428' '#3f3548' "$tmp/draw.txt" ;;
    3) table "$2" '#2f4a44' '#080f10' '#2e2e2e' "$tmp/draw.txt" ;;
  esac
}

for i in 1 2 3; do
  sea "$i" "$textures/level_island_1_back$i.jpg"
  coral "$i" "$textures/level_island_2_back$i.jpg"
  storm "$i" "$textures/level_island_3_back$i.jpg"
done
