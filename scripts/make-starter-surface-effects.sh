#!/usr/bin/env bash
# Makes the starter data pack's animated scene effects into the data folder given: their
# pictures (ImageMagick, Data/Textures/Effects), their own models (Data/Models/Effects_Surface.ZELM
# by zelmodel: jellyfish frames Jelly01-04, flip-book frames Loop01-10 (a flame), a still and a blinking
# model, bolts, a glow, a stream, a mask), two model animations (Data/Animation/Effects_Anims.xml),
# the frame animation's own animation file and object list, and the scenes' share of them:
# for each scene NAME, Data/Scene/Extras/NAME.models (model text the scene's model file takes
# in), NAME.render (its RenderObject lines) and NAME.objects (its objects file's entries), which
# make-starter-scenes.sh reads.
set -euo pipefail
data="${1:?usage: make-starter-surface-effects.sh DATADIR ZELMODEL}"
zelmodel="${2:?usage: make-starter-surface-effects.sh DATADIR ZELMODEL}"
textures="$data/Data/Textures/Effects"
models="$data/Data/Models"
extras="$data/Data/Scene/Extras"
mkdir -p "$textures" "$models" "$extras" "$data/Data/Animation"
# The scenes' shares are made afresh; each scene's part is appended to by every block below.
rm -f "$extras"/*.models "$extras"/*.render "$extras"/*.objects "$extras"/*.points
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
convert -size 32x32 radial-gradient:'#ffffffff-#ffffff00' -type TrueColorAlpha "$textures/glow.tga"
# The storm's flash: the lit underside of a cloud, bright in its middle and fading out to its edges.
convert -size 128x64 radial-gradient:'#fffff0ff-#d0d8ff00' -type TrueColorAlpha "$textures/flash.tga"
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

# extras SCENE: the scene's share, from three here-documents on the standard input separated by
# lines "--": model text, RenderObject lines, objects.
extras() {
  awk -v m="$extras/$1.models" -v r="$extras/$1.render" -v o="$extras/$1.objects" \
    'BEGIN { out = m } /^--$/ { out = (out == m) ? r : o; next } { print >> out }'
}

# Pictures and models of the moving effects: a tree of three branches, a swaying plant, a
# reflection strip, glints, cloud puffs, a ship and light rays.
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

# Island map 1: a stream falling into a pool (a texture sequence) and a river (a scrolled
# texture) flowing out of it to the left, left of the lagoon and above the trail of level points.
{
  quad_alpha Fx_Water Effects/water01 60 40
  echo "transform 1 0 0 0 0 1 0 0 0 0 1 0 -350 0 -110 1"
  quad_alpha Fx_Scroll Effects/scroll 90 30
  echo "transform 1 0 0 0 0 1 0 0 0 0 1 0 -440 0 -160 1"
  quad_alpha Fx_Stream Effects/stream 20 120
  echo "transform 1 0 0 0 0 1 0 0 0 0 1 0 -350 0 50 1"
  echo "--"
  for n in Fx_Water Fx_Scroll Fx_Stream; do echo "    <Object NameModel=\"$n\"/>"; done
  echo "--"
  cat <<XML
  <Object Type="ANIMTEXTURE3D" NameObj="Fx_Water">
    <Properties NameModel="Fx_Water" BaseTexture="Effects/water" DeltaTime="0.25"/>
  </Object>
  <Object Type="MOVE_TEXTURE" NameObj="Fx_Scroll">
    <Properties NameModel="Fx_Scroll" Vx="0.5"/>
  </Object>
  <Object Type="STRUYA" NameObj="Fx_Stream">
    <Properties NameModel="Fx_Stream" TimeBegin="1" TimeScale="0.5" Time="4" TimeEnd="1" State="0">
      <Struya dv="0" Speed="0.6"/>
      <Struya dv="0.5" Speed="0.25"/>
    </Properties>
  </Object>
XML
} | extras Island_1

# Island map 2: a flip-book right of the lagoon, above the trail of level points, and a jellyfish
# that rises from the bottom of the view in a lane at its left edge, left of the trail's first
# point (whose pick area begins at X -586): the widest frame (22 units either side) with its
# sway (5) keeps clear of it.
{
  quad_alpha Fx_Book Effects/book01 30 40
  echo "transform 1 0 0 0 0 1 0 0 0 0 1 0 330 0 -20 1"
  quad Fx_Jelly Effects/jelly 4 4
  echo "--"
  for n in Fx_Book Fx_Jelly; do echo "    <Object NameModel=\"$n\"/>"; done
  echo "--"
  cat <<XML
  <Object Type="FRAME_ANIM" NameObj="Fx_Book">
    <Properties OnStart="PlayLoop" SetFactorSpeed="0.5" Smooth="1">
      <Frames FileName="$own">
$(for i in $(seq 1 10); do printf '        <Frame ModelName="Book%02d"/>\n' "$i"; done)
      </Frames>
    </Properties>
  </Object>
  <Object Type="MEDUZA_ANIM" NameObj="Fx_Jelly">
    <Properties OnStart="Play" SetFactorSpeed="0.8" Smooth="1">
      <Frames FileName="$own">
        <Frame ModelName="Jelly01"/><Frame ModelName="Jelly02"/><Frame ModelName="Jelly03"/><Frame ModelName="Jelly04"/>
      </Frames>
      <PropertiesCMeduza Step="100" PauseTime="3" ColumnLeft="-655" ColumnRight="-620"/>
    </Properties>
  </Object>
XML
} | extras Island_2

# Island map 3: crackling bolts and a storm whose flashes light two sky patches.
{
  quad Fx_Crackle Effects/bolt 4 4
  quad Fx_Storm Effects/bolt 4 4
  quad Fx_Storm1 Effects/flash 300 120
  echo "transform 1 0 0 0 0 1 0 0 0 0 1 0 -300 0 300 1"
  quad Fx_Storm2 Effects/flash 200 100
  echo "transform 1 0 0 0 0 1 0 0 0 0 1 0 250 0 320 1"
  echo "--"
  for n in Fx_Crackle Fx_Storm Fx_Storm1 Fx_Storm2; do echo "    <Object NameModel=\"$n\"/>"; done
  echo "--"
  cat <<XML
  <Object Type="MOLNII_ELEKTR" NameObj="Fx_Crackle">
    <Properties NameFile="$own" State="1" koef_rand="0.8" speed_unv="4" speed_unv_zasv="1.5" NameSound="Crackle">
      <Molniya NameModel="Crackle_Bolt1"/>
      <Molniya NameModel="Crackle_Bolt2"/>
      <Zasvet NameModel="Crackle_Glow" Render="MT_TEXTURE_ALPHA_OVERLAY_SR_SMOOTH" CountRender="1"/>
    </Properties>
  </Object>
  <Object Type="MOLNIA" NameObj="Fx_Storm">
    <Properties>
      <BaseProperties Time1="6" Time2="12" Alpha1="0.6" Alpha2="1" TimeKoef="1"/>
      <Sound File="Thunder"/>
      <Obj Model="Fx_Storm1" Type="Overlay" Alpha="0.8" IsMoln="1"/>
      <Obj Model="Fx_Storm2" Type="Overlay" Alpha="0.6"/>
    </Properties>
  </Object>
XML
} | extras Island_3

# Level scene 101: a swimming model animation and an idle model that blinks now and then.
{
  quad Fx_Anim Effects/jelly 4 4
  echo "transform 1 0 0 0 0 1 0 0 0 0 1 0 -560 0 330 1"
  quad_alpha Fx_Idle Effects/still 4 4
  echo "transform 1 0 0 0 0 1 0 0 0 0 1 0 560 0 330 1"
  echo "--"
  for n in Fx_Anim Fx_Idle; do echo "    <Object NameModel=\"$n\"/>"; done
  echo "--"
  cat <<XML
  <Object Type="ANIMATION3D" NameObj="Fx_Anim">
    <Properties NameModel="Fx_Anim" NameAnimXml="Effects_Anims.xml" NameAnim="Fx_Swim" Infinity="1"/>
  </Object>
  <Object Type="MODEL_ANIMATOIN_LIST" NameObj="Fx_Idle">
    <Properties>
      <Pos NameModel="Fx_Idle"/>
      <Model NameModel="Idle_Still" FileModel="$own" T1="2" T2="4"/>
      <Anim Name="Fx_Blink" File="Data/Animation/Effects_Anims.xml"/>
    </Properties>
  </Object>
XML
} | extras Level_Island_1

# Level scene 102: a flip-book of models and a texture loop.
{
  quad_alpha Fx_ModelLoop Effects/flame01 4 4
  echo "transform 1 0 0 0 0 1 0 0 0 0 1 0 -580 0 330 1"
  quad_alpha Fx_TexLoop Effects/loop01 4 4
  echo "transform 1 0 0 0 0 1 0 0 0 0 1 0 580 0 330 1"
  echo "--"
  for n in Fx_ModelLoop Fx_TexLoop; do echo "    <Object NameModel=\"$n\"/>"; done
  echo "--"
  cat <<XML
  <Object Type="ANIM_MODEL_LOOP" NameObj="Fx_ModelLoop">
    <Properties NameModel="Loop" FileModel="$own" CountKadr="10" CountKadrSek="10" TimeStop="1"/>
  </Object>
  <Object Type="ANIM_TEXTURE_LOOP" NameObj="Fx_TexLoop">
    <Properties NameModel="TexLoop" FileModel="$own" CountKadr="3" CountKadrSek="3" TextreName="Effects/loop"
                TextreName2=".tga"/>
  </Object>
XML
} | extras Level_Island_2

# Level scene 103: a mask that follows the mouse.
{
  quad_alpha Fx_Mask Effects/mask 80 80
  echo "transform 1 0 0 0 0 1 0 0 0 0 1 0 0 0 300 1"
  echo "--"
  echo "    <Object NameModel=\"Fx_Mask\"/>"
  echo "--"
  cat <<XML
  <Object Type="MOVE_MASK" NameObj="Fx_Mask">
    <Properties NameModel="Fx_Mask"/>
  </Object>
XML
} | extras Level_Island_3

# Island map 1: a tree whose trunk and two branches sway on their pivots, and a swaying plant
# whose name gives its swing (5 degrees), right of the lagoon and above the trail of level points.
{
  quad_alpha Fx_Tree_Trunk Effects/bark 8 60
  echo "transform 1 0 0 0 0 1 0 0 0 0 1 0 380 0 -120 1"
  quad_alpha Fx_Tree_Left Effects/leaf 40 20
  echo "transform 1 0 0 0 0 1 0 0 0 0 1 0 340 0 -50 1"
  quad_alpha Fx_Tree_Right Effects/leaf 40 20
  echo "transform 1 0 0 0 0 1 0 0 0 0 1 0 420 0 -30 1"
  quad Fx_Tree Effects/bark 2 2
  echo "transform 1 0 0 0 0 1 0 0 0 0 1 0 380 0 -120 1"
  quad_alpha Fx_Plant_A_5 Effects/fern 20 40
  echo "transform 1 0 0 0 0 1 0 0 0 0 1 0 640 0 -140 1"
  echo "--"
  for n in Fx_Tree Fx_Tree_Trunk Fx_Tree_Left Fx_Tree_Right Fx_Plant_A_5; do echo "    <Object NameModel=\"$n\"/>"; done
  echo "--"
  cat <<XML
  <Object Type="DEREVO" NameObj="Fx_Tree">
    <Properties KoefSopr="0.2">
      <Veter MinDTime="2" MaxDTime="4" MinTimeSila="1" MaxTimeSila="2" MinSila="0.5" MaxSila="1.5"><Dir x="1" y="0" z="0"/></Veter>
      <Korni>
        <Koren NameModel="Fx_Tree_Trunk" KoefUprugosti="0.6">
          <Child NameModel="Fx_Tree_Left" KoefUprugosti="0.3"/>
          <Child NameModel="Fx_Tree_Right" KoefUprugosti="0.3"/>
        </Koren>
      </Korni>
    </Properties>
  </Object>
  <Object Type="KACHANIE" NameObj="Fx_Plant_A_5">
    <Properties NameModel="Fx_Plant_A_5" Chastota="2"/>
  </Object>
XML
} | extras Island_1

# Island map 2: a reflection rippling under the flip-book (down to Z -170, clear of the level
# points' pick areas) and glints over it.
{
  echo "model Fx_Reflection"
  echo "submesh"
  echo "texture Effects/reflection.tga"
  echo "alphatexture 1"
  for row in $(seq 0 9); do
    z0=$(( -10 * row )); z1=$(( z0 - 10 ))
    for v in "-60 $z0 0 0" "60 $z0 1 0" "60 $z1 1 1" "-60 $z0 0 0" "60 $z1 1 1" "-60 $z1 0 1"; do
      set -- $v
      echo "vertex $1 0 $2 0 1 0 $3 $(awk -v r="$row" -v t="$4" 'BEGIN { print (r + t) / 10 }')"
    done
  done
  echo "transform 1 0 0 0 0 1 0 0 0 0 1 0 330 0 -70 1"
  quad Fx_Glints Effects/glint 2 2
  echo "transform 1 0 0 0 0 1 0 0 0 0 1 0 330 0 60 1"
  echo "--"
  for n in Fx_Reflection Fx_Glints; do echo "    <Object NameModel=\"$n\"/>"; done
  echo "--"
  cat <<XML
  <Object Type="OTRAGENIE" NameObj="Fx_Reflection">
    <Properties NameModel="Fx_Reflection" Amplituda="4" Skorost="4" Alpha="0.8"/>
  </Object>
  <Object Type="BLESK" NameObj="Fx_Glints">
    <Properties NameFile="$own" NameModel="Glint" NamePoint="Data/Models/Effects_Surface.ZELP" NameModelPoint="Glints">
      <Point BaseScale="0.1" MinScale="0.8" MaxScale="1.4" BaseAlpha="0" MinAlpha="0.7" MaxAlpha="1" MinDeltaTime="0.5" MaxDeltaTime="2"/>
      <Begin Scale="1" MinTime="0.2" MaxTime="0.4" MinSpeed="2" MaxSpeed="4"/>
      <Center MinTime="0.1" MaxTime="0.3" MinSpeed="1" MaxSpeed="2"/>
      <End Scale="-1" MinTime="0.3" MaxTime="0.5" MinSpeed="2" MaxSpeed="3"/>
    </Properties>
  </Object>
XML
} | extras Island_2

# Island map 3: clouds drifting across its upper half.
{
  quad Fx_Clouds Effects/clouds 500 80
  echo "transform 1 0 0 0 0 1 0 0 0 0 1 0 0 0 300 1"
  echo "--"
  echo "    <Object NameModel=\"Fx_Clouds\"/>"
  echo "--"
  cat <<XML
  <Object Type="OBLAKA" NameObj="Fx_Clouds">
    <Properties NameModel="Fx_Clouds" MaxCountOblaka="4" BeginCountOblaka="3" MinDeltaTime="4" MaxDeltaTime="8"
                Render="MT_TEXTURE_ALPHA_CULL_NONE" Texture="Effects/clouds.tga" CountCadr="4">
      <Veter MinSila="20" MaxSila="40"><Dir x="1" y="0" z="0"/></Veter>
      <Oblako W="160" H="60" MaxCountPart="10"/>
      <Particle W="50" H="50" MinAlpha="0.5" MaxAlpha="0.9" MinSpeedAngle="-0.2" MaxSpeedAngle="0.2"><Scale MinX="0.8" MaxX="1.4" MinY="0.8" MaxY="1.4"/></Particle>
    </Properties>
  </Object>
XML
} | extras Island_3

# Level scene 102: light rays over its upper middle.
{
  quad_alpha Fx_Rays Effects/rays 120 160
  echo "transform 1 0 0 0 0 1 0 0 0 0 1 0 0 0 250 1"
  echo "--"
  echo "    <Object NameModel=\"Fx_Rays\"/>"
  echo "--"
  cat <<XML
  <Object Type="LUCHI" NameObj="Fx_Rays">
    <Properties NameModel="Fx_Rays" Alpha1="0.2" Alpha2="0.8" Alpha1Overlay="0.1" Alpha2Overlay="0.3"/>
  </Object>
XML
} | extras Level_Island_2

# The world map: a ship whose heading the map reads (it does not draw it), a boat sailing to and
# fro in the sea's lower part, upright both ways while it rolls through its pictures, and point
# glints on the sea.
{
  quad_alpha A_Ship1_effect01 Effects/ship 30 15
  quad_alpha Fx_Boat Effects/ship 30 15
  quad_alpha B_Glint Effects/glint 8 8
  echo "--"
  for n in A_Ship1_effect01 Fx_Boat B_Glint; do echo "    <Object NameModel=\"$n\"/>"; done
  echo "--"
  cat <<XML
  <Object Type="MOVE_SPLINE" NameObj="A_Ship1_effect01">
    <Properties>
      <Model Model="A_Ship1_effect01" zEnable="0"/>
      <Move TimeMove="2" Loop="1" Rand="0" SmoothDir="1" MinScale="0.9" MaxScale="1.1"/>
    </Properties>
  </Object>
  <Object Type="MOVE_SPLINE" NameObj="Fx_Boat">
    <Properties>
      <Model Model="Fx_Boat" Texture="Effects/boat" CountKadr="12" TimeAnim="2.4"/>
      <Move TimeMove="1.5" Loop="1" Rand="0" SmoothDir="0"/>
    </Properties>
  </Object>
  <Object Type="ROBLIKI" NameObj="B_Glint">
    <Properties NameModel="B_Glint" T="0.6" ProcentVisible="60" Alpha="0.8"/>
  </Object>
XML
} | extras Main_Map
cat > "$extras/Main_Map.points" <<'POINTS'
model A_Ship1_effect01
point -700 0 -300
point -300 0 -350
point 100 0 -330
point 500 0 -300
point 100 0 -250
point -300 0 -260
model Fx_Boat
point -900 0 -280
point -600 0 -320
point -300 0 -290
point -600 0 -240
model P_Glint
point -800 0 -150
point -650 0 -200
point -500 0 -120
point -200 0 -220
point 0 0 -160
point 250 0 -240
point 450 0 -180
point 650 0 -260
point 300 0 -120
point -100 0 -300
POINTS
