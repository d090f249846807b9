#!/usr/bin/env bash
# Makes the starter data pack's card pictures and card models into the data folder given:
# pictures by ImageMagick with a DejaVu font (TGA, into Data/Textures/Cards), model
# descriptions written here and turned into model files by zelmodel (into Data/Models):
# Card.ZELM (faces, jokers, chain, lock, key, turnover sign, bomb gauge, digits),
# Greatings.ZELM (the greeting texts), DeckOfCards.ZELT (where the stock and the open card lie)
# and ISLAND_CardBack.ZELM (the island's card back and its shadow).
# Every card model lies in the table's X/Z plane, 90 by 130 units, centred on its origin.
set -euo pipefail
data="${1:?usage: make-starter-cards.sh DATADIR ZELMODEL [ISLAND]}"
zelmodel="${2:?usage: make-starter-cards.sh DATADIR ZELMODEL [ISLAND]}"
island="${3:-Sea}"
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
textures="$data/Data/Textures/Cards"
models="$data/Data/Models"
mkdir -p "$textures" "$models"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# picture NAME SIZE BACKGROUND COLOUR TEXT [POINTSIZE]
# Opaque pictures get a thin frame; transparent ones (background none) keep their alpha.
picture() {
  local frame=(-shave 2x2 -bordercolor gray40 -border 2)
  if [ "$3" = none ]; then frame=(); fi
  convert -size "$2" "xc:$3" -fill "$4" -font "$font" -pointsize "${6:-28}" -gravity center \
    -annotate +0+0 "$5" "${frame[@]}" "$textures/$1.tga"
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
colours=(firebrick firebrick black black)
values=(A 2 3 4 5 6 7 8 9 10 J Q K)

{
  echo "kind ZELM"
  for s in 0 1 2 3; do
    for v in $(seq 1 13); do
      name="card_${names[$s],,}_$v"
      picture "$name" 90x130 white "${colours[$s]}" "${values[$((v - 1))]}${marks[$s]}" 30
      model "Card_${names[$s]}_$v" "$name" 45 65
    done
  done
  picture card_joker 90x130 white darkviolet "★" 48
  model Card_Joker_Red card_joker 45 65
  picture blocker 90x130 none gray25 "#" 80
  model Blocker blocker 45 65
  for k in $(seq 2 13); do piece "$(printf 'A_DetalBlocker_%.2d' "$k")" $(((k - 2) % 3)) $(((k - 2) / 3)); done
  picture card_lock 90x130 khaki black "LOCK" 20
  model Card_lock card_lock 45 65
  picture card_key 90x130 khaki black "KEY" 20
  model Card_key card_key 45 65
  picture turnover 40x40 none royalblue "⟳" 30
  model Turnover turnover 20 20
  picture card_bomb 90x130 gray20 orange "✹" 48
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
{
  echo "kind ZELM"
  for i in "${!greetings[@]}"; do
    name="greetings_${greetings[$i],,}"
    picture "$name" 400x80 none gold "${texts[$i]}" 44
    model "Greatings_${greetings[$i]}_text" "$name" 200 40
  done
} > "$tmp/Greatings.txt"
"$zelmodel" "$tmp/Greatings.txt" "$models/Greatings.ZELM"

picture "${island,,}_cardback" 90x130 steelblue white "~" 60
picture "${island,,}_cardback_shadow" 90x130 "rgba(0,0,0,0.4)" none " " 8
{
  echo "kind ZELM"
  model CardBack_Shadow "${island,,}_cardback_shadow" 47 67
  model CardBack "${island,,}_cardback" 45 65
} > "$tmp/CardBack.txt"
"$zelmodel" "$tmp/CardBack.txt" "$models/${island}_CardBack.ZELM"

# The stock lies left of the open card, both under the tableau.
cat > "$tmp/DeckOfCards.txt" <<'MODEL'
kind ZELT
model Deck
transform 1 0 0 0  0 1 0 0  0 0 1 0  -80 0 -330 1
point -45 0 -65
point 45 0 -65
point 45 0 65
point -45 0 65
triangle 0 2 1
triangle 0 3 2
model Card
transform 1 0 0 0  0 1 0 0  0 0 1 0  80 0 -330 1
point -45 0 -65
point 45 0 -65
point 45 0 65
point -45 0 65
triangle 0 2 1
triangle 0 3 2
MODEL
"$zelmodel" "$tmp/DeckOfCards.txt" "$models/DeckOfCards.ZELT"
