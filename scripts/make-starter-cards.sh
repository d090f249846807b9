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
. "$(dirname "$0")/model-quad.sh"
# alpha: a model description read on stdin, blended by its picture's alpha.
alpha() { sed '/^submesh$/a alphatexture 1'; }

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
# court RANK COLOUR: the drawing of a court card's figure in the panel's upper half, in the
# suit's colour with warm gold light, as arguments in court_args: the jack a festival mask on its
# stick with a gold plume, the queen a hooded lantern-bearer holding out her lit lantern, the king
# a crown with gold jewels.
court() {
  local c="$2" gold='#e0a028' cream='#f7efd6'
  case "$1" in
    J) court_args=(-fill none -stroke "$gold" -strokewidth 3
                   -draw "path 'M 108,80 C 110,66 114,58 119,52' path 'M 104,80 C 102,64 106,54 110,46' path 'M 112,82 C 116,74 119,72 121,66'"
                   -stroke "$c" -strokewidth 4 -draw 'line 66,100 62,140' -stroke none -fill "$c"
                   -draw "path 'M 60,86 C 66,70 82,74 90,82 C 98,74 114,70 120,86 C 118,104 104,112 96,104 C 93,100 87,100 84,104 C 76,112 62,104 60,86 Z'"
                   -fill "$cream" -draw 'ellipse 76,89 8,5 0,360' -draw 'ellipse 104,89 8,5 0,360'
                   -fill "$gold" -draw 'circle 90,86 90,83' -draw 'circle 62,142 62,139') ;;
    Q) court_args=(\( -size 180x260 xc:none -fill '#ffc040' -draw 'circle 112,112 112,92' -blur 0x6 \) -composite
                   -fill "$c" -draw 'circle 82,68 82,58'
                   -draw "path 'M 70,64 C 70,50 94,50 94,64 L 96,84 C 104,100 106,124 108,146 L 58,146 C 60,120 62,98 70,84 Z'"
                   -stroke "$c" -strokewidth 4 -draw 'line 92,94 108,98' -strokewidth 2 -draw 'line 108,98 112,104'
                   -fill "$gold" -stroke "$c" -strokewidth 2 -draw 'roundrectangle 106,104 118,122 2,2'
                   -stroke none -fill '#fff2b0' -draw 'rectangle 109,107 115,119') ;;
    K) court_args=(-fill "$c" -draw 'polygon 62,114 60,70 75,94 90,62 105,94 120,70 118,114'
                   -draw 'roundrectangle 60,112 120,132 3,3'
                   -draw 'circle 60,68 60,62' -draw 'circle 90,59 90,53' -draw 'circle 120,68 120,62'
                   -fill "$gold" -draw 'circle 75,122 75,118' -draw 'circle 90,122 90,117' -draw 'circle 105,122 105,118'
                   -draw 'polygon 90,84 96,96 90,108 84,96'
                   -fill "$cream" -draw 'circle 90,59 90,57') ;;
  esac
}
# face NAME SUIT VALUE: one face picture (SUIT 0 to 3, VALUE 1 to 13).
face() {
  local colour="${colours[$2]}" mark="${marks[$2]}" rank="${values[$(($3 - 1))]}"
  local args=(-size 180x260 xc:white -fill none -stroke '#8c8c8c' -strokewidth 2
              -draw 'roundrectangle 1,1 178,258 12,12')
  # A court card's framed panel between the two indexes, drawn first: a turned text leaves its
  # turn on the drawings after it.
  if [ "$3" -gt 10 ]; then args+=(-fill '#f7efd6' -stroke "$colour" -strokewidth 3 -draw 'roundrectangle 56,30 124,230 8,8'); fi
  args+=(-stroke none -gravity center -fill "$colour")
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
    # A court card: its figure over its rank in the panel.
    args+=(-font "$font" -pointsize 22 -annotate "$(at 90 48)" "$mark" -annotate "$(at 90 212 180)" "$mark")
    args+=(-font "$serif" -pointsize 50 -annotate "$(at 90 176)" "$rank")
    court "$rank" "$colour"
    args+=("${court_args[@]}")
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
  # The bomb over an armed card's face, see-through but for the bomb right of the index (its
  # cap where the burning fuse, the gauge, ends) and a glowing red rim round the card.
  convert -size 180x260 xc:none \
    \( -size 180x260 xc:none -fill none -stroke '#ff5a1e' -strokewidth 6 -draw 'roundrectangle 4,4 175,255 12,12' -blur 0x3 \) \
    -composite -fill none -stroke '#ffb060' -strokewidth 2 -draw 'roundrectangle 3,3 176,256 12,12' \
    \( -size 180x260 xc:none -fill 'rgba(0,0,0,0.5)' -draw 'circle 115,111 115,89' -blur 0x3 \) -composite \
    -stroke '#0c0c10' -strokewidth 2 -fill '#24262e' -draw 'circle 112,108 112,88' \
    -stroke none -fill '#4a4e5a' -draw 'ellipse 105,100 7,5 -30,330' -fill '#9aa0ae' -draw 'ellipse 104,98 3,2 0,360' \
    -stroke '#0c0c10' -strokewidth 1.5 -fill '#6a6e7a' -draw 'roundrectangle 105,83 119,91 2,2' \
    -type TrueColorAlpha "$textures/card_bomb.tga"
  # The gauge's pictures: its dark backing in a gold rim, its bar and its outline (white: the card
  # colours them as the time runs out).
  convert -size 24x60 xc:none -fill '#302818' -stroke '#e8b040' -strokewidth 2 -draw 'roundrectangle 1,1 22,58 5,5' \
    -type TrueColorAlpha "$textures/podlojka_loader.tga"
  convert -size 12x48 xc:white -type TrueColorAlpha "$textures/loader_bomb_02.tga"
  convert -size 16x52 xc:none -fill none -stroke white -strokewidth 2 -draw 'roundrectangle 1,1 14,50 3,3' \
    -type TrueColorAlpha "$textures/loader_bomb_01.tga"
  convert -size 12x48 xc:white -type TrueColorAlpha "$textures/loader_bomb_03.tga"
  # The chain over a chained card: two chains crossing over the middle, the picture transparent
  # between the links and clear of both indexes (the upper left and the turned lower right), so
  # that the card under it shows which card it is. Links alternate: one seen flat (a ring), the
  # next edge on (a bar).
  local links="" bars="" i x y angle
  for i in $(seq 0 10); do
    x=$((i * 18))
    for line in down up; do
      if [ "$line" = down ]; then y=$((104 + i * 52 / 10)) angle=16; else y=$((156 - i * 52 / 10)) angle=-16; fi
      if [ $((i % 2)) = 0 ]; then
        links+="push graphic-context translate $x,$y rotate $angle ellipse 0,0 12,6.5 0,360 pop graphic-context "
      else
        bars+="push graphic-context translate $x,$y rotate $angle line -11,0 11,0 pop graphic-context "
      fi
    done
  done
  convert -size 180x260 xc:none \
    \( -size 180x260 xc:none -fill none -stroke 'rgba(0,0,0,0.55)' -strokewidth 8 -draw "$links" -strokewidth 9 -draw "$bars" \
       -blur 0x2 -geometry +2+3 \) -composite \
    -fill none -stroke '#1d1f24' -strokewidth 7 -draw "$links" -strokewidth 8 -draw "$bars" \
    -stroke '#a7adb7' -strokewidth 4 -draw "$links" -strokewidth 4 -draw "$bars" \
    -stroke '#e6eaf0' -strokewidth 1 -draw "$links" \
    -type TrueColorAlpha "$textures/blocker.tga"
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
  model Blocker blocker 45 65 | alpha
  for k in $(seq 2 13); do piece "$(printf 'A_DetalBlocker_%.2d' "$k")" $(((k - 2) % 3)) $(((k - 2) / 3)); done
  model Card_lock card_lock 45 65
  model Card_key card_key 45 65
  model Turnover turnover 20 20 | alpha
  model Card_bomb card_bomb 45 65 | alpha
  # The gauge stands on its point 11 right of and 23 above the card's centre, where the bomb's cap
  # is: a fuse rising 24 units from it, which its bar shrinks down to as the time runs out. The
  # backing is drawn at the card's centre, so its corners are moved there.
  quad_at Podlojka_loader Cards/podlojka_loader 11 35 6 15 | alpha
  quad_at Loader_bomb_01 Cards/loader_bomb_01 0 12 4 13 | alpha
  quad_at Loader_bomb_02 Cards/loader_bomb_02 0 12 3 12
  quad_at Loader_bomb_03 Cards/loader_bomb_03 0 12 3 12
  # The flying points' digits: the greetings' gold with their dark rim, on a clear ground.
  for d in $(seq 0 9); do
    convert -size 80x112 xc:none -font "$font" -pointsize 84 -gravity center -stroke '#3a1c00' -strokewidth 10 \
      -annotate +0+0 "$d" -stroke none -fill '#ffe14a' -annotate +0+0 "$d" -type TrueColorAlpha "$textures/digit_$d.tga"
    model "digit_$d" "digit_$d" 20 28 | alpha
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
  # The back's shadow (47 by 67 units round a back of 45 by 65): a soft rounded shade, darkest
  # under the card's middle and clear at its own edges.
  convert -size 180x260 xc:none -fill 'rgba(0,0,0,0.4)' -draw 'roundrectangle 12,12 167,247 14,14' \
    -channel RGBA -blur 0x4 +channel -type TrueColorAlpha "$textures/${island,,}_cardback_shadow.tga"
  {
    echo "kind ZELM"
    model CardBack_Shadow "${island,,}_cardback_shadow" 47 67 | sed '/^submesh$/a alphatexture 1'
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
