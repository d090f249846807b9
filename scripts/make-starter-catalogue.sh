#!/usr/bin/env bash
# Makes the starter pack's demonstration data of the engine particle system into the data folder
# given: the four-frame strip Data/Particles/Catalogue/frames.tga (ImageMagick: a red, an
# orange, a yellow and a white dot), the shards' colours Data/Textures/Particles/shard_*.tga,
# and Data/Particles/Demo_System.ZELM (zelmodel: the quads whose boxes size the particles, and
# three shards for the model particles).
set -euo pipefail
data="${1:?usage: make-starter-catalogue.sh DATADIR ZELMODEL}"
zelmodel="${2:?usage: make-starter-catalogue.sh DATADIR ZELMODEL}"
out="$data/Data/Particles"
mkdir -p "$out/Catalogue" "$data/Data/Textures/Particles"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

frames=()
for colour in red orange yellow white; do
  convert -size 32x32 xc:none -fill "$colour" -draw "circle 16,16 16,3" -blur 0x1.5 "$tmp/$colour.png"
  frames+=("$tmp/$colour.png")
done
convert "${frames[@]}" +append -type TrueColorAlpha "$out/Catalogue/frames.tga"

for shard in green:'rgb(60,230,90)' blue:'rgb(80,140,255)' magenta:'rgb(230,80,230)'; do
  convert -size 8x8 "xc:${shard#*:}" -type TrueColorAlpha "$data/Data/Textures/Particles/shard_${shard%%:*}.tga"
done

# flat NAME HALF: an untextured square in the X/Z plane (its box sizes a quad particle).
flat() {
  cat <<MODEL
model $1
vertex -$2 0 -$2 0 1 0 0 0
vertex $2 0 -$2 0 1 0 1 0
vertex $2 0 $2 0 1 0 1 1
MODEL
}
# shard NAME COLOUR: an arrow-like sliver pointing along +X, so that its turning shows.
shard() {
  cat <<MODEL
model $1
submesh
texture Particles/shard_$2.tga
vertex -5 0 -2.5 0 1 0 0 0
vertex 7 0 0 0 1 0 1 0
vertex -5 0 2.5 0 1 0 0 1
vertex -5 0 -2.5 0 1 0 0 0
vertex -2 0 0 0 1 0 0.5 0.5
vertex -5 0 2.5 0 1 0 0 1
MODEL
}
{
  echo "kind ZELM"
  flat FountainQuad 3.5
  flat OrbitQuad 4
  shard Shard1 green
  shard Shard2 blue
  shard Shard3 magenta
} >"$tmp/demo.txt"
"$zelmodel" "$tmp/demo.txt" "$out/Demo_System.ZELM"
