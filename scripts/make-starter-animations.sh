#!/usr/bin/env bash
# Makes the starter data pack's exported animations into the data folder given, with zelanim
# (readable texts written here, see tools/animation/AnimText.h):
#   Data/Animation/CardsBlocker.A_DetalBlocker_02.anim to _13: the twelve pieces of a broken
#     chain, each flying out from its place on the chain, spinning, shrinking and fading in
#     0.8 s (the pieces are models of Card.ZELM, made by make-starter-cards.sh);
#   Data/Animation/Start_screen.A_Alfa.anim: the start screen's title, at rest on frame 0, then
#     swelling and settling back in one second;
#   Data/Scene/Island_1_Lanterns.xml: the description of scene 1's two lanterns, "Lantern_Loop"
#     (its visibility and texture offset by controllers, looped) and "Lantern_Group" (its scale by
#     a controller, replayed by its animation group).
set -euo pipefail
data="${1:?usage: make-starter-animations.sh DATADIR ZELANIM}"
zelanim="${2:?usage: make-starter-animations.sh DATADIR ZELANIM}"
animations="$data/Data/Animation"
scenes="$data/Data/Scene"
mkdir -p "$animations" "$scenes"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# The chain's pieces: a grid of 3 by 4 cells over the 90 by 130 chain, piece k (2 to 13) in
# cell k - 2, counted along the rows from the top left.
for k in $(seq 2 13); do
  name=$(printf 'A_DetalBlocker_%.2d' "$k")
  awk -v i=$((k - 2)) 'BEGIN {
    col = i % 3; row = int(i / 3)
    cx = (col - 1) * 30; cz = 48.75 - row * 32.5
    dx = cx; dz = cz; len = sqrt(dx * dx + dz * dz); dx /= len; dz /= len
    spin = (i % 2 ? 1 : -1) * (2 + i % 3)
    print "kind anim"; print "rate 30"; print "duration 0.8"
    for (f = 0; f <= 24; ++f) {
      s = f / 24; a = spin * s
      printf "frame %.3f 0 %.3f  %.4f 0 %.4f  0 1 0  %.3f %.3f %.3f  %.3f  0 0\n",
             cx + dx * 110 * s, cz + dz * 110 * s, sin(a), cos(a), 1 - 0.4 * s, 1, 1 - 0.4 * s, 1 - s
    }
  }' > "$tmp/$name.txt"
  "$zelanim" "$tmp/$name.txt" "$animations/CardsBlocker.$name.anim"
done

# The title lies at (0, 0, 300) on the start screen, on the logo's plaque: it swells by a quarter
# and settles back.
awk 'BEGIN {
  print "kind anim"; print "rate 30"; print "duration 1"
  for (f = 0; f <= 30; ++f) {
    g = 1 + 0.25 * sin(3.14159265 * f / 30)
    printf "frame 0 0 300  0 0 1  0 1 0  %.4f 1 %.4f  1  0 0\n", g, g
  }
}' > "$tmp/A_Alfa.txt"
"$zelanim" "$tmp/A_Alfa.txt" "$animations/Start_screen.A_Alfa.anim"

# Scene 1's lanterns, placed where the scene's models lie (-250, 0, 150) and (250, 0, 150):
# each sample is the transform's rows x, z, y swapped back by the reader.
samples() {
  local count="$1" x="$2" z="$3"
  echo "samples $count"
  for _ in $(seq 1 "$count"); do echo "sample 1 0 0  0 1 0  0 0 1  $x $z 0"; done
}
{
  echo "kind description"
  echo "rate 30"
  echo "ticks 160"
  echo "node Lantern_Loop"
  echo "parent Scene Root"
  samples 61 -250 150
  echo "controller Lantern_Loop Visibility"
  echo "before constant"
  echo "after constant"
  echo "key 0 1"
  echo "key 4800 0.35"
  echo "key 9600 1"
  echo "controller Lantern_Loop U Offset"
  echo "key 0 0"
  echo "key 9600 1"
  echo "node Lantern_Group"
  samples 46 250 150
  echo "controller Lantern_Group Object Scale"
  echo "key 0 1 1 1"
  echo "key 3600 1.6 1.6 1"
  echo "key 7200 1 1 1"
} > "$tmp/Island_1_Lanterns.txt"
"$zelanim" "$tmp/Island_1_Lanterns.txt" "$scenes/Island_1_Lanterns.xml"
