#!/usr/bin/env bash
# Makes the starter data pack's card pictures and card models into the data folder given:
# pictures by ImageMagick with a DejaVu font (TGA, into Data/Textures/Cards), model
# descriptions written here and turned into model files by zelmodel (into Data/Models):
# Card.ZELM (faces, jokers, chain, lock, key, turnover sign, bomb gauge, digits),
# Greatings.ZELM (the greeting texts), DeckOfCards.ZELT (where the stock and the open card lie)
# and ISLAND_CardBack.ZELM for each island named (the island's card back and its shadow; Sea,
# Coral and Storm when none is named).
# Every card model lies in the table's X/Z plane, 90 by 130 units, centred on its origin.
set -euo pipefail
data="${1:?usage: make-starter-cards.sh DATADIR ZELMODEL [ISLAND...]}"
zelmodel="${2:?usage: make-starter-cards.sh DATADIR ZELMODEL [ISLAND...]}"
shift 2
islands="${*:-Sea Coral Storm}"
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
textures="$data/Data/Textures/Cards"
models="$data/Data/Models"
mkdir -p "$textures" "$models"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
. "$(dirname "$0")/draw-lines.sh"

# picture NAME SIZE BACKGROUND COLOUR TEXT [POINTSIZE]
# Opaque pictures get a thin frame; transparent ones (background none) keep their alpha.
# (Always written as colour with alpha: a grey picture would be saved as a grey TGA, which the
# game's texture loader refuses.)
picture() {
  local frame=(-shave 2x2 -bordercolor gray40 -border 2)
  if [ "$3" = none ]; then frame=(); fi
  convert -size "$2" "xc:$3" -fill "$4" -font "$font" -pointsize "${6:-28}" -gravity center \
    -annotate +0+0 "$5" "${frame[@]}" -type TrueColorAlpha "$textures/$1.tga"
}

# model NAME TEXTURE HALFWIDTH HALFHEIGHT: a textured rectangle in the X/Z plane, the picture's
# top row at +Z (texture rows count from the bottom).
model() {
  local w="$3" h="$4"
  cat <<MODEL
model $1
submesh
texture Cards/$2.tga
vertex -$w 0 $h 0 1 0 0 1
vertex $w 0 $h 0 1 0 1 1
vertex $w 0 -$h 0 1 0 1 0
vertex -$w 0 $h 0 1 0 0 1
vertex $w 0 -$h 0 1 0 1 0
vertex -$w 0 -$h 0 1 0 0 0
MODEL
}

# piece NAME COL ROW: one of the twelve pieces of the chain "Blocker" (3 by 4 cells of 30 by
# 32.5, counted from the top left), the chain's picture cut to its cell, centred on its origin
# and placed on its cell by its transform, where the chain-break animations start it.
piece() {
  awk -v name="$1" -v col="$2" -v row="$3" 'BEGIN {
    w = 15; h = 16.25; cx = (col - 1) * 30; cz = 48.75 - row * 32.5
    u0 = col / 3; u1 = (col + 1) / 3; v1 = 1 - row / 4; v0 = 1 - (row + 1) / 4
    print "model " name; print "submesh"; print "texture Cards/blocker.tga"; print "alphatexture 1"
    printf "vertex %g 0 %g 0 1 0 %g %g\n", -w, h, u0, v1
    printf "vertex %g 0 %g 0 1 0 %g %g\n", w, h, u1, v1
    printf "vertex %g 0 %g 0 1 0 %g %g\n", w, -h, u1, v0
    printf "vertex %g 0 %g 0 1 0 %g %g\n", -w, h, u0, v1
    printf "vertex %g 0 %g 0 1 0 %g %g\n", w, -h, u1, v0
    printf "vertex %g 0 %g 0 1 0 %g %g\n", -w, -h, u0, v0
    printf "transform 1 0 0 0 0 1 0 0 0 0 1 0 %g 0 %g 1\n", cx, cz
  }'
}

names=(Heart Diamond Club Spade)
marks=("♥" "♦" "♣" "♠")
colours=("#c8102e" "#c8102e" "#141414" "#141414")
values=(A 2 3 4 5 6 7 8 9 10 J Q K)

# Face pictures are twice the model's size (180 by 260 pixels for 90 by 130 units), so that they
# stay sharp at 1920 by 1080. The rank and suit index stands in the top left corner, within
# 6 to 25 units from the left edge and 6 to 45 units from the top edge: the layouts leave that
# corner of every place uncovered (the level pack's tests check it). The pips keep to columns
# 66, 90 and 114 and never reach into the index.
condensed=/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf
serif=/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf
# at X Y [ROTATION]: the -annotate geometry of a text centred on pixel (X, Y) of a face.
at() { printf '%sx%s%+d%+d' "${3:-0}" "${3:-0}" $(($1 - 90)) $(($2 - 130)); }
# pips VALUE: the pip centres "X,Y" of a value of 2 to 10.
pips() {
  local l=66 c=90 r=114 t=52 b=208
  case "$1" in
    2) echo "$c,$t $c,$b" ;;
    3) echo "$c,$t $c,130 $c,$b" ;;
    4) echo "$l,$t $r,$t $l,$b $r,$b" ;;
    5) echo "$l,$t $r,$t $c,130 $l,$b $r,$b" ;;
    6) echo "$l,$t $r,$t $l,130 $r,130 $l,$b $r,$b" ;;
    7) echo "$l,$t $r,$t $c,91 $l,130 $r,130 $l,$b $r,$b" ;;
    8) echo "$l,$t $r,$t $c,91 $l,130 $r,130 $c,169 $l,$b $r,$b" ;;
    9) echo "$l,$t $r,$t $l,104 $r,104 $c,130 $l,156 $r,156 $l,$b $r,$b" ;;
    10) echo "$l,$t $r,$t $c,78 $l,104 $r,104 $l,156 $r,156 $c,182 $l,$b $r,$b" ;;
  esac
}
# face NAME SUIT VALUE: one face picture (SUIT 0 to 3, VALUE 1 to 13).
face() {
  local colour="${colours[$2]}" mark="${marks[$2]}" rank="${values[$(($3 - 1))]}"
  local args=(-size 180x260 xc:white -fill none -stroke '#8c8c8c' -strokewidth 2
              -draw 'roundrectangle 1,1 178,258 12,12' -stroke none -gravity center -fill "$colour")
  # The index, and the same turned over in the bottom right corner.
  local size=34; [ "$rank" = 10 ] && size=29
  args+=(-font "$condensed" -pointsize "$size" -annotate "$(at 30 36)" "$rank" -annotate "$(at 150 224 180)" "$rank")
  args+=(-font "$font" -pointsize 28 -annotate "$(at 30 70)" "$mark" -annotate "$(at 150 190 180)" "$mark")
  if [ "$3" = 1 ]; then
    args+=(-pointsize 120 -annotate "$(at 90 130)" "$mark")
  elif [ "$3" -le 10 ]; then
    local pip x y
    args+=(-pointsize 40)
    for pip in $(pips "$3"); do
      x="${pip%,*}" y="${pip#*,}"
      if [ "$y" -gt 130 ]; then args+=(-annotate "$(at "$x" "$y" 180)" "$mark"); else args+=(-annotate "$(at "$x" "$y")" "$mark"); fi
    done
  else
    # A court card: the rank's letter in a framed panel between the two indexes.
    args+=(-fill '#f7efd6' -stroke "$colour" -strokewidth 3 -draw 'roundrectangle 56,30 124,230 8,8' -stroke none
           -fill "$colour" -font "$serif" -pointsize 86 -annotate "$(at 90 132)" "$rank"
           -font "$font" -pointsize 26 -annotate "$(at 90 56)" "$mark" -annotate "$(at 90 204 180)" "$mark")
  fi
  convert "${args[@]}" "$textures/$1.tga"
}

# The special cards, each in its own colour and drawing.
special_pictures() {
  convert -size 180x260 xc:white -fill none -stroke '#6a1b9a' -strokewidth 8 -draw 'roundrectangle 5,5 174,254 12,12' \
    -stroke '#6a1b9a' -strokewidth 3 -fill '#ffc107' -font "$font" -pointsize 120 -gravity center \
    -annotate "$(at 90 118)" "★" -stroke none -fill '#6a1b9a' -pointsize 26 -annotate "$(at 90 214)" "JOKER" \
    -pointsize 30 -annotate "$(at 30 40)" "★" "$textures/card_joker.tga"
  convert -size 180x260 xc:'#34495e' -fill none -stroke '#d0d6de' -strokewidth 3 -draw 'roundrectangle 3,3 176,256 12,12' \
    -stroke '#c0c6ce' -strokewidth 14 -draw 'arc 56,52 124,124 180,360' -draw 'line 56,88 56,112' -draw 'line 124,88 124,112' \
    -stroke '#7a5a10' -strokewidth 3 -fill '#e6b422' -draw 'roundrectangle 40,106 140,196 12,12' \
    -stroke none -fill '#2b2b2b' -draw 'circle 90,140 90,128' -draw 'polygon 84,146 96,146 100,174 80,174' \
    -fill white -font "$font" -pointsize 26 -gravity center -annotate "$(at 90 226)" "LOCK" "$textures/card_lock.tga"
  convert -size 180x260 xc:'#2e6b3f' -fill none -stroke '#e8dcb0' -strokewidth 3 -draw 'roundrectangle 3,3 176,256 12,12' \
    -stroke '#f2c12e' -strokewidth 13 -draw 'circle 90,72 90,44' -draw 'line 90,100 90,196' \
    -draw 'line 90,176 118,176' -draw 'line 90,196 110,196' \
    -stroke none -fill white -font "$font" -pointsize 26 -gravity center -annotate "$(at 90 230)" "KEY" "$textures/card_key.tga"
  convert -size 180x260 xc:'#7b1e12' -fill none -stroke '#f0b090' -strokewidth 3 -draw 'roundrectangle 3,3 176,256 12,12' \
    -stroke '#d9a441' -strokewidth 5 -draw "$(segments "100,96 106,82 114,76 124,72 130,66 134,58")" \
    -stroke '#101010' -strokewidth 2 -fill '#1b1b1b' -draw 'circle 86,150 86,98' -fill '#444' -draw 'rectangle 80,90 104,106' \
    -stroke none -fill '#6a6a6a' -draw 'circle 68,130 68,120' \
    -fill '#ffb300' -font "$font" -pointsize 48 -gravity center -annotate "$(at 136 54)" "✹" "$textures/card_bomb.tga"
  # The chain over a chained card: links along both diagonals, the picture transparent between.
  local links="" i x y angle
  for i in $(seq 0 8); do
    x=$((14 + i * 19)) y=$((18 + i * 28))
    angle=$(( i % 2 == 0 ? 56 : -34 ))
    links+="push graphic-context translate $x,$y rotate $angle ellipse 0,0 20,10 0,360 pop graphic-context "
    angle=$(( i % 2 == 0 ? -56 : 34 ))
    links+="push graphic-context translate $((180 - x)),$y rotate $angle ellipse 0,0 20,10 0,360 pop graphic-context "
  done
  convert -size 180x260 xc:none -fill none -stroke '#1d1f24' -strokewidth 11 -draw "$links" \
    -stroke '#a7adb7' -strokewidth 6 -draw "$links" -type TrueColorAlpha "$textures/blocker.tga"
  convert -size 80x80 xc:none -fill royalblue -stroke white -strokewidth 2 -font "$font" -pointsize 64 -gravity center \
    -annotate +0+0 "⟳" -type TrueColorAlpha "$textures/turnover.tga"
}

{
  echo "kind ZELM"
  for s in 0 1 2 3; do
    for v in $(seq 1 13); do
      name="card_${names[$s],,}_$v"
      face "$name" "$s" "$v"
      model "Card_${names[$s]}_$v" "$name" 45 65
    done
  done
  special_pictures
  model Card_Joker_Red card_joker 45 65
  model Blocker blocker 45 65
  for k in $(seq 2 13); do piece "$(printf 'A_DetalBlocker_%.2d' "$k")" $(((k - 2) % 3)) $(((k - 2) / 3)); done
  model Card_lock card_lock 45 65
  model Card_key card_key 45 65
  model Turnover turnover 20 20
  model Card_bomb card_bomb 45 65
  picture podlojka_loader 60x16 gray30 gray30 " " 8
  model Podlojka_loader podlojka_loader 30 8
  for i in 1 2 3; do
    picture "loader_bomb_0$i" 56x12 white white " " 8
    model "Loader_bomb_0$i" "loader_bomb_0$i" 28 6
  done
  for d in $(seq 0 9); do
    picture "digit_$d" 40x56 none white "$d" 44
    model "digit_$d" "digit_$d" 20 28
  done
} > "$tmp/Card.txt"
"$zelmodel" "$tmp/Card.txt" "$models/Card.ZELM"

greetings=(Awesome Fantastic Godlike GoodJob Great Incredible Phenomenal Supernatural WellDone Wow
           LevelCompleted NoPossibleMoves TimeIsOver)
texts=("Awesome!" "Fantastic!" "Godlike!" "Good job!" "Great!" "Incredible!" "Phenomenal!"
       "Supernatural!" "Well done!" "Wow!" "Level completed" "No possible moves" "Time is over")
# Each greeting's picture is as wide as its text measured with the font, with a margin of 24
# pixels at either end, so that no greeting is cut or touches its edges; bright gold with a dark
# rim, readable over the table and the panel. One picture pixel is one design unit.
greeting_picture() {
  local width
  width=$(convert -font "$font" -pointsize 48 -strokewidth 4 label:"$2" -format '%w' info:)
  width=$(( (width + 48 + 1) / 2 * 2 ))
  convert -size "${width}x96" xc:none -font "$font" -pointsize 48 -gravity center \
    -stroke '#3a1c00' -strokewidth 8 -annotate +0+0 "$2" -stroke none -fill '#ffe14a' -annotate +0+0 "$2" \
    -type TrueColorAlpha "$textures/$1.tga"
  echo "$(( width / 2 ))"
}
{
  echo "kind ZELM"
  for i in "${!greetings[@]}"; do
    name="greetings_${greetings[$i],,}"
    half=$(greeting_picture "$name" "${texts[$i]}")
    # Blended by the picture's alpha: only the words and their rim show.
    model "Greatings_${greetings[$i]}_text" "$name" "$half" 48 | sed '/^submesh$/a alphatexture 1'
  done
} > "$tmp/Greatings.txt"
"$zelmodel" "$tmp/Greatings.txt" "$models/Greatings.ZELM"

# The islands' card backs, twice the model's size: a field of the island's colour with a light
# frame line, and a panel of its own drawing in the middle (the sea's waves, the coral's
# branches, the storm's clouds and lightning). The field stays plain between the frame and the
# panel, where a back half covered in the stock still shows its colour.
# wave Y: a wave line across the sea panel at height Y.
wave() { awk -v y="$1" 'BEGIN { for (x = 44; x <= 136; x += 4) printf "%d,%d ", x, y + 6 * sin((x - 44) / 14.6); }'; }
card_back() {
  local island="$1" base frame panel art
  case "$island" in
    Coral) base='#d8644e' frame='#fbe3c8' panel='#a9412f'
           art=(-stroke '#ffb9a3' -strokewidth 6 -draw "$(segments "90,200 90,150 70,120 62,86")"
                -draw "$(segments "90,150 112,118 118,80")" -draw "$(segments "70,120 52,104")" -draw "$(segments "112,118 130,106")"
                -draw "$(segments "90,176 120,160")" -strokewidth 4 -draw "$(segments "62,86 56,66")" -draw "$(segments "118,80 126,62")"
                -stroke none -fill '#fbe3c8' -draw 'circle 58,190 58,184' -draw 'circle 124,196 124,191') ;;
    Storm) base='#3a4150' frame='#c9d1e0' panel='#232833'
           art=(-stroke none -fill '#6b7488' -draw 'circle 70,96 70,74' -draw 'circle 102,88 102,60' -draw 'circle 124,104 124,86'
                -draw 'rectangle 52,96 138,120' -fill '#f4d03f' -draw 'polygon 98,122 74,170 92,170 80,206 118,152 98,152 110,122') ;;
    *) base='#4682b4' frame='#d8ecf8' panel='#2c5f8a'
       art=(-stroke '#a8d4f0' -strokewidth 4 -fill none)
       local y
       for y in 74 104 134 164 194; do art+=(-draw "$(segments "$(wave "$y")")"); done
       art+=(-stroke none -fill '#f4e8b0' -draw 'circle 90,74 90,64') ;;
  esac
  convert -size 180x260 "xc:$base" -fill none -stroke '#101820' -strokewidth 4 -draw 'rectangle 2,2 177,257' \
    -stroke "$frame" -strokewidth 2 -draw 'roundrectangle 10,10 169,249 8,8' \
    -fill "$panel" -draw 'roundrectangle 40,50 140,210 10,10' "${art[@]}" "$textures/${island,,}_cardback.tga"
  convert -size 180x260 "xc:rgba(0,0,0,0.4)" "$textures/${island,,}_cardback_shadow.tga"
  {
    echo "kind ZELM"
    model CardBack_Shadow "${island,,}_cardback_shadow" 47 67
    model CardBack "${island,,}_cardback" 45 65
  } > "$tmp/CardBack.txt"
  "$zelmodel" "$tmp/CardBack.txt" "$models/${island}_CardBack.ZELM"
}
for island in $islands; do card_back "$island"; done

# The stock lies left of the open card, both under the tableau: at 1366 by 900 (the screen offset
# 66 lowers them) and full screen at 1920 by 1080 (a view 768 high) both 39 units above the bottom.
cat > "$tmp/DeckOfCards.txt" <<'MODEL'
kind ZELT
model Deck
transform 1 0 0 0  0 1 0 0  0 0 1 0  -80 0 -280 1
point -45 0 -65
point 45 0 -65
point 45 0 65
point -45 0 65
triangle 0 2 1
triangle 0 3 2
model Card
transform 1 0 0 0  0 1 0 0  0 0 1 0  80 0 -280 1
point -45 0 -65
point 45 0 -65
point 45 0 65
point -45 0 65
triangle 0 2 1
triangle 0 3 2
MODEL
"$zelmodel" "$tmp/DeckOfCards.txt" "$models/DeckOfCards.ZELT"
