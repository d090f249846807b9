#!/usr/bin/env bash
# Makes what the starter pack's fire, rain, leaves, lamp and light shafts draw with into the
# data folder given: the pictures (ImageMagick, Data/Textures) and the models (zelmodel,
# Data/Models/Effects.ZELM). The scenes place the effects (data/SceneLayout, their objects in
# data/Data/Scene):
#   island map 1   FIRE (palette image) and FIRE_PART with its own fire child
#   island map 2   RAIN
#   island map 3   LISTOPAD
#   level scene 101  LAMPA and LUCHIPIL in the first background's group
set -euo pipefail
data="${1:?usage: make-starter-effects.sh DATADIR ZELMODEL}"
zelmodel="${2:?usage: make-starter-effects.sh DATADIR ZELMODEL}"
models="$data/Data/Models"
textures="$data/Data/Textures"
mkdir -p "$models" "$textures/Effects"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

. "$(dirname "$0")/model-quad.sh"
. "$(dirname "$0")/art/fire.sh"
. "$(dirname "$0")/art/lamp.sh"

# png32 OUTPUT ARGS...: the picture ARGS make, as 32-bit TGA.
png32() {
  local out="$1"; shift
  convert "$@" -depth 8 -type TrueColorAlpha "$out"
}

# The flame sheet, the glow round a flame, the fire's palette and its embers' (scripts/art/fire.sh).
flame_sheet "$textures/FX_part_fire_x32_2.tga"
fire_glow "$textures/spot_part.tga"
fire_palette "$textures/Effects/fire_palette.tga"
ember_palette "$textures/Effects/ember_palette.tga"
# A rain streak: a thin line down the middle, fading out at both ends.
convert -size 16x64 xc:black -fill white -draw 'rectangle 7,0 8,63' \
  \( -size 16x64 gradient:white-black \( +clone -flip \) -compose multiply -composite \) \
  -compose multiply -composite -evaluate multiply 3 "$tmp/streak_mask.png"
png32 "$textures/Effects/rain_streak.tga" -size 16x64 xc:white "$tmp/streak_mask.png" -alpha off \
  -compose copyopacity -composite
# Dust: sparse bright specks on nothing.
png32 "$textures/Effects/luchi_dust.tga" -size 64x64 xc:gray50 -seed 7 +noise Random -colorspace gray -threshold 93% \
  \( +clone \) -alpha off -compose copyopacity -composite -fill white -colorize 100
# The lamp (scripts/art/lamp.sh), the shafts, the leaves.
hanging_lamp "$textures/Effects/lamp_glow.tga"
png32 "$textures/Effects/light_shafts.tga" -size 64x128 xc:none -fill 'rgba(255,250,220,0.55)' \
  -draw 'polygon 8,0 20,0 44,127 28,127' -draw 'polygon 36,0 46,0 62,127 52,127' -blur 0x2
leaf_colours=(darkorange firebrick gold)
for i in 1 2 3; do
  png32 "$textures/Effects/leaf$i.tga" -size 32x32 xc:none -fill "${leaf_colours[$((i - 1))]}" -draw 'ellipse 16,16 14,8 0,360' \
    -stroke saddlebrown -draw 'line 2,16 30,16'
done

# The models. The fires' rectangles stand where they burn: the island's fire at the left, the
# flame particles' fire at the right, both above the trail of level points (which runs from
# Z -368 to -204 with their pick areas) and clear of the lagoon; the lamp and the shafts in the
# level scene's upper left, clear of the panel and the table.
# The lamp, the shafts and the leaves are see-through where their pictures are.
{
  echo "kind ZELM"
  quad FireRect Effects/fire_palette 80 110
  echo "transform 1 0 0 0  0 1 0 0  0 0 1 0  -600 0 -70 1"
  quad FirePartRect Effects/fire_palette 40 30
  echo "transform 1 0 0 0  0 1 0 0  0 0 1 0  520 0 -120 1"
  quad_alpha Lamp Effects/lamp_glow 70 70
  echo "transform 1 0 0 0  0 1 0 0  0 0 1 0  -600 0 250 1"
  quad_alpha Shafts Effects/light_shafts 120 210
  echo "transform 1 0 0 0  0 1 0 0  0 0 1 0  -380 0 130 1"
  for i in 1 2 3; do quad_alpha "Leaf$i" "Effects/leaf$i" 40 40; done
} > "$tmp/effects.txt"
"$zelmodel" "$tmp/effects.txt" "$models/Effects.ZELM"
