#!/usr/bin/env bash
# Makes the starter data pack's animated scene effects into the data folder given: their
# pictures (ImageMagick, Data/Textures/Effects), their own models (Data/Models/Effects_Surface.ZELM
# by zelmodel: jellyfish frames Jelly01-04, flip-book frames Loop01-10 (a flame), a still and a blinking
# model, bolts, a glow, a stream, a mask), two model animations (Data/Animation/Effects_Anims.xml),
# the frame animation's own animation file and object list, and the glints' points
# (Data/Models/Effects_Surface.ZELP). The scenes place the effects themselves
# (data/SceneLayout, their objects in data/Data/Scene).
set -euo pipefail
data="${1:?usage: make-starter-surface-effects.sh DATADIR ZELMODEL}"
zelmodel="${2:?usage: make-starter-surface-effects.sh DATADIR ZELMODEL}"
textures="$data/Data/Textures/Effects"
models="$data/Data/Models"
mkdir -p "$textures" "$models" "$data/Data/Scene" "$data/Data/Animation"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
. "$(dirname "$0")/model-quad.sh"
. "$(dirname "$0")/art/boat.sh"
. "$(dirname "$0")/art/jellyfish.sh"
own=Data/Models/Effects_Surface.ZELM

tga() { convert "$@" -type TrueColorAlpha "${@: -1}"; }
# The pool's frames: a small pool in a ring of stones, a ripple ring widening from frame to frame.
for i in 1 2 3; do
  r=$(( 6 + i * 6 ))
  convert -size 64x48 xc:none -fill '#6a6050' -draw 'ellipse 32,24 31,23 0,360' -fill '#8a8070' \
    -draw 'ellipse 31,23 29,21 0,360' -fill '#2a6aa8' -draw 'ellipse 32,24 26,18 0,360' \
    -fill '#3a88c0' -draw 'ellipse 32,22 20,13 0,360' \
    -fill none -stroke 'rgba(200,236,255,0.8)' -strokewidth 2 -draw "ellipse 32,23 $r,$(( r * 2 / 3 )) 0,360" \
    -stroke 'rgba(255,240,190,0.7)' -strokewidth 1 -draw "ellipse 26,18 $(( 4 + i )),2 0,360" \
    -stroke none -fill '#5a5040' -draw 'circle 6,20 9,20 circle 58,28 61,28 circle 20,43 23,43 circle 46,5 49,5' \
    -type TrueColorAlpha "$textures/water0$i.tga"
done
# Texture loop frames: a lantern's warm halo at three strengths, so that it flickers.
i=1
for strength in 0.85 0.55 0.7; do
  convert -size 32x32 radial-gradient:"rgba(255,200,110,$strength)-rgba(255,150,40,0)" \
    -type TrueColorAlpha "$textures/loop0$i.tga"
  i=$(( i + 1 ))
done
# The level's flip-book: a lantern flame, its tongue taller and narrower from page to page and
# back again.
for i in $(seq 1 10); do
  h=$(( i <= 5 ? 18 + i * 2 : 38 - i * 2 )); w=$(( i <= 5 ? 12 - i / 2 : 7 + i / 2 ))
  convert -size 32x40 xc:none -fill 'rgba(255,170,60,0.9)' -draw "ellipse 16,24 $(( w / 2 + 2 )),$(( h / 2 )) 0,360" \
    -fill 'rgba(255,240,180,1)' -draw "ellipse 16,27 $(( w / 4 + 1 )),$(( h / 4 )) 0,360" -blur 0x1.5 \
    -type TrueColorAlpha "$textures/flame$(printf %02d "$i").tga"
done
# The scrolled texture: a water channel between sandy banks, its wave crests repeating across,
# so that the scroll shows as flowing water.
convert -size 128x48 xc:none -fill '#b89058' -draw 'rectangle 0,3 127,44' -fill '#8a6a40' -draw 'rectangle 0,6 127,41' \
  -fill '#2a70b0' -draw 'rectangle 0,9 127,38' -fill '#3a88c4' -draw 'rectangle 0,14 127,33' \
  -fill none -stroke 'rgba(210,240,255,0.85)' -strokewidth 2 \
  -draw "$(for x in 0 32 64 96; do printf 'bezier %d,18 %d,14 %d,22 %d,18 ' $x $(( x + 10 )) $(( x + 22 )) $(( x + 32 )); \
    printf 'bezier %d,29 %d,25 %d,33 %d,29 ' $(( x + 16 )) $(( x + 26 )) $(( x + 38 )) $(( x + 48 )); done)" \
  -stroke 'rgba(255,235,180,0.6)' -strokewidth 1 -draw 'line 4,24 18,24 line 70,23 84,23' \
  -type TrueColorAlpha "$textures/scroll.tga"
# The stream: a little waterfall, white streaks down blue water that repeat down the picture,
# its sides soft.
convert -size 32x128 xc:'#3a8cc8' -fill '#2a70b0' -draw 'rectangle 0,0 5,127 rectangle 26,0 31,127' \
  -fill none -stroke 'rgba(230,248,255,0.9)' -strokewidth 2 \
  -draw "$(for y in 0 32 64 96; do printf 'line 9,%d 9,%d line 16,%d 16,%d line 22,%d 22,%d ' $y $(( y + 14 )) $(( y + 10 )) $(( y + 28 )) $(( y + 20 )) $(( y + 34 )); done)" \
  \( -size 32x128 xc:black -fill white -draw 'rectangle 4,0 27,127' -blur 0x2 \) -alpha off -compose copy-opacity -composite \
  -type TrueColorAlpha "$textures/stream.tga"
jellyfish "$textures/jelly.tga"
# A bolt: a bright jagged stroke down a narrow picture, a pale halo round it.
convert -size 16x128 xc:none -fill none -stroke 'rgba(200,210,255,0.55)' -strokewidth 6 \
  -draw 'polyline 8,0 5,22 11,40 4,62 10,84 6,104 9,127' -blur 0x2 -stroke '#f4f4ff' -strokewidth 2 \
  -draw 'polyline 8,0 5,22 11,40 4,62 10,84 6,104 9,127' -type TrueColorAlpha "$textures/bolt.tga"
# The crackling bolts' glow: a cool light, soft to its edge, added over the ground.
convert -size 64x64 radial-gradient:'rgba(200,212,255,0.6)'-'rgba(170,190,255,0)' -type TrueColorAlpha "$textures/glow.tga"
# The storm's flash: the lit underside of a cloud, a soft cool light in a few heaps that fades
# out well inside the picture's edges (it is added over the ground as light: at its brightest it
# lifts the ground by less than half, never to white).
convert -size 256x128 xc:none -fill 'rgba(205,210,255,0.3)' \
  -draw 'ellipse 128,52 80,28 0,360 ellipse 84,50 40,22 0,360 ellipse 170,48 44,24 0,360' \
  -fill 'rgba(235,235,255,0.32)' -draw 'ellipse 126,42 36,16 0,360' -blur 0x12 \
  -channel A -fx 'a * min(1, min(j, h - 1 - j) / 24) * min(1, min(i, w - 1 - i) / 40)' +channel \
  -type TrueColorAlpha "$textures/flash.tga"
# The idle model: a hanging lantern, its glass glowing; it blinks to a dimmer glass now and then.
lantern_picture() {  # lantern_picture GLASS OUTPUT
  convert -size 32x32 xc:none -fill '#3a2a1a' -draw 'rectangle 14,1 17,5' -draw 'rectangle 9,5 22,8' \
    -fill "$1" -draw 'roundrectangle 10,8 21,25 3,3' -fill '#3a2a1a' -draw 'rectangle 9,25 22,28' \
    -draw 'line 15,8 15,25' -draw 'line 16,8 16,25' -type TrueColorAlpha "$2"
}
lantern_picture '#ffd070' "$textures/still.tga"
lantern_picture '#a06830' "$textures/blink.tga"
# The mask: a storm cloud that drifts a little with the pointer.
convert -size 64x64 xc:none -fill 'rgba(52,60,74,0.7)' -draw 'ellipse 22,38 16,11 0,360' -draw 'ellipse 38,32 18,14 0,360' \
  -draw 'ellipse 48,40 13,9 0,360' -blur 0x3 -type TrueColorAlpha "$textures/mask.tga"
# Island 2's flip-book: a lantern on its post whose flame flickers taller and lower from page to
# page, its glow with it.
for i in $(seq 1 10); do
  h=$(( i <= 5 ? 8 + i * 2 : 28 - i * 2 )); g=$(( 14 + h ))
  convert -size 60x80 xc:none \
    \( -size 60x80 xc:none -fill 'rgba(255,190,90,0.7)' -draw "circle 30,30 30,$(( 30 - g ))" -blur 0x6 \) -compose over -composite \
    -fill '#4a2c12' -draw 'rectangle 28,44 32,79 rectangle 20,76 40,79 rectangle 20,16 40,19 rectangle 22,42 38,45' \
    -fill 'rgba(255,220,150,0.35)' -draw 'rectangle 22,19 38,42' -fill none -stroke '#4a2c12' -strokewidth 2 \
    -draw 'line 22,19 22,42 line 38,19 38,42' -stroke none -fill '#4a2c12' -draw 'polygon 18,16 30,8 42,16' \
    -fill 'rgba(255,160,50,0.95)' -draw "ellipse 30,$(( 40 - h / 2 )) 5,$(( h / 2 )) 0,360" \
    -fill '#fff4c0' -draw "ellipse 30,$(( 41 - h / 4 )) 2,$(( h / 4 + 1 )) 0,360" \
    -type TrueColorAlpha "$textures/book$(printf %02d "$i").tga"
done

# The effects' own models, each at the origin (the objects place them).
{
  echo "kind ZELM"
  for i in 1 2 3 4; do quad_alpha "Jelly0$i" Effects/jelly $(( 14 + i * 2 )) $(( 18 - i )); done
  # Level scene 102's flip-book of models, a flame in its upper left corner.
  for i in $(seq 1 10); do
    n="$(printf %02d "$i")"
    quad_alpha "Loop$n" "Effects/flame$n" 30 40
    echo "transform 1 0 0 0 0 1 0 0 0 0 1 0 -560 0 300 1"
  done
  # The island's flip-book: the same pages where island map 2 shows them.
  for i in $(seq 1 10); do
    n="$(printf %02d "$i")"
    quad_alpha "Book$n" "Effects/book$n" 30 40
    echo "transform 1 0 0 0 0 1 0 0 0 0 1 0 330 0 -20 1"
  done
  quad_alpha Idle_Still Effects/still 40 40
  quad_alpha Blink01 Effects/blink 40 40
  quad_alpha Blink02 Effects/still 44 36
  quad_alpha Swim01 Effects/jelly 30 30
  quad_alpha Swim02 Effects/jelly 34 26
  quad_alpha Glint Effects/glint 10 10
  quad_alpha TexLoop Effects/loop01 40 40
  echo "transform 1 0 0 0 0 1 0 0 0 0 1 0 560 0 300 1"
  quad_alpha Crackle_Bolt1 Effects/bolt 6 60
  echo "transform 1 0 0 0 0 1 0 0 0 0 1 0 380 0 200 1"
  quad_alpha Crackle_Bolt2 Effects/bolt 6 50
  echo "transform 1 0 0 0 0 1 0 0 0 0 1 0 440 0 180 1"
  quad_alpha Crackle_Glow Effects/glow 90 90
  echo "transform 1 0 0 0 0 1 0 0 0 0 1 0 410 0 190 1"
} > "$tmp/effects.txt"
"$zelmodel" "$tmp/effects.txt" "$models/Effects_Surface.ZELM"

cat > "$data/Data/Animation/Effects_Anims.xml" <<XML
<?xml version="1.0" encoding="utf-8"?>
<Animations>
  <Animation Name="Fx_Swim" FileModel="$own">
    <Cadr NameModel="Swim01" MinTime="0.3"/>
    <Cadr NameModel="Swim02" MinTime="0.3"/>
  </Animation>
  <Animation Name="Fx_Blink" FileModel="$own">
    <Cadr NameModel="Blink01" MinTime="0.15"/>
    <Cadr NameModel="Blink02" MinTime="0.15"/>
    <Cadr NameModel="Blink01" MinTime="0.15"/>
  </Animation>
</Animations>
XML
cat > "$data/Data/Animation/Jelly_Frames.xml" <<XML
<?xml version="1.0" encoding="utf-8"?>
<Animation>
  <Frames FileName="$own">
    <Frame ModelName="Jelly01"/><Frame ModelName="Jelly02"/><Frame ModelName="Jelly03"/><Frame ModelName="Jelly04"/>
  </Frames>
</Animation>
XML
cat > "$data/Data/Scene/Effects_Objects.xml" <<XML
<?xml version="1.0" encoding="utf-8"?>
<Objects>
  <Object Type="FRAME_ANIM" NameObj="Jelly">
    <Properties OnStart="PlayLoopUpDown" SetFactorSpeed="1.2">
      <Frames FileName="$own">
        <Frame ModelName="Jelly01"/><Frame ModelName="Jelly02"/><Frame ModelName="Jelly03"/><Frame ModelName="Jelly04"/>
      </Frames>
    </Properties>
  </Object>
</Objects>
XML

# Pictures of the moving effects: a tree of three branches, a swaying plant, a reflection
# strip, glints, cloud puffs, a ship and light rays; the glints' points.
# The palm's trunk, ringed, on a transparent ground; its fronds and the swaying fern.
convert -size 16x64 xc:none -fill '#7a5028' -draw 'polygon 1,63 15,63 12,0 4,0' -fill none -stroke '#4a2c10' -strokewidth 1 \
  -draw "$(for y in 4 12 20 28 36 44 52 60; do printf 'line %d,%d %d,%d ' $(( 4 - y / 22 )) $y $(( 12 + y / 22 )) $(( y - 2 )); done)" \
  -stroke '#a07040' -draw 'line 6,1 5,62' -type TrueColorAlpha "$textures/bark.tga"
convert -size 64x32 xc:none -fill none -stroke '#2e7a2a' -strokewidth 2 \
  -draw "$(awk 'BEGIN { for (x = 5; x <= 59; x += 3) { u = (x - 32) / 30; y = 22 - 12 * (1 - u * u)
    l = 9 - 5 * u * u; printf "line %d,%d %d,%d line %d,%d %d,%d ", x, y, x - 3, y - l, x, y, x - 3, y + l } }')" \
  -stroke '#58b048' -strokewidth 2 -draw 'bezier 2,22 20,4 44,4 62,22' -type TrueColorAlpha "$textures/leaf.tga"
convert -size 32x64 xc:none -fill none -stroke '#3c9a34' -strokewidth 3 \
  -draw 'bezier 16,63 14,40 6,24 2,10 bezier 16,63 16,40 18,20 16,2 bezier 16,63 18,40 26,26 30,12' \
  -stroke '#5ab848' -strokewidth 2 -draw 'bezier 16,63 12,48 6,40 4,30 bezier 16,63 20,48 26,42 28,34' \
  -stroke none -fill '#f0d060' -draw 'circle 16,4 18,4' -type TrueColorAlpha "$textures/fern.tga"
convert -size 16x64 gradient:'#ffffff80-#ffffff00' -type TrueColorAlpha "$textures/reflection.tga"
convert -size 32x32 xc:none -fill white -draw 'polygon 16,0 19,13 32,16 19,19 16,32 13,19 0,16 13,13' \
  -type TrueColorAlpha "$textures/glint.tga"
convert -size 128x32 xc:none -fill '#ffffffc0' -draw 'circle 16,16 16,2' -draw 'circle 48,16 48,4' \
  -draw 'circle 80,16 80,3' -draw 'circle 112,16 112,5' -type TrueColorAlpha "$textures/clouds.tga"
# The boat (scripts/art/boat.sh): at rest, and the twelve pictures of its roll.
boat_picture "$textures/ship.tga" 0 1
boat_frames "$textures/boat" 12
convert -size 16x64 gradient:'#fff0c0c0-#fff0c000' -type TrueColorAlpha "$textures/rays.tga"
{
  echo "kind ZELP"
  echo "model Glints"
  echo "point -40 0 20"; echo "point 0 0 40"; echo "point 40 0 10"; echo "point 10 0 -30"
} > "$tmp/effects_points.txt"
"$zelmodel" "$tmp/effects_points.txt" "$models/Effects_Surface.ZELP"
