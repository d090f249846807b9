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
own=Data/Models/Effects_Surface.ZELM
# A quad whose picture has transparent parts: drawn blended by its texture's alpha.
quad_alpha() { quad "$@" | sed '/^submesh$/a alphatexture 1'; }

tga() { convert "$@" -type TrueColorAlpha "${@: -1}"; }
# Water frames: a light band moving down the picture.
for i in 1 2 3; do
  convert -size 32x32 xc:'#2060c0' -fill '#a0e0ff' -draw "rectangle 0,$(( (i - 1) * 10 )) 31,$(( (i - 1) * 10 + 6 ))" \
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
# The scrolled texture: stripes, so that the offset shows.
convert -size 32x32 xc:'#204080' -fill '#80c0ff' -draw 'rectangle 0,0 7,31' -draw 'rectangle 16,0 23,31' \
  -type TrueColorAlpha "$textures/scroll.tga"
convert -size 16x64 gradient:'#c0f0ff-#2080c0' -type TrueColorAlpha "$textures/stream.tga"
convert -size 32x32 xc:none -fill '#ffc0f0c0' -draw 'circle 16,16 16,2' -type TrueColorAlpha "$textures/jelly.tga"
convert -size 16x16 xc:'#f0f0ff' -type TrueColorAlpha "$textures/bolt.tga"
convert -size 32x32 radial-gradient:'#ffffffff-#ffffff00' -type TrueColorAlpha "$textures/glow.tga"
convert -size 16x16 xc:'#ffffe0' -type TrueColorAlpha "$textures/flash.tga"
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
for i in $(seq 1 10); do
  convert -size 16x16 xc:"hsl($(( i * 36 )),80%,55%)" -type TrueColorAlpha "$textures/book$(printf %02d "$i").tga"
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
    quad "Book$n" "Effects/book$n" 30 40
    echo "transform 1 0 0 0 0 1 0 0 0 0 1 0 520 0 -280 1"
  done
  quad_alpha Idle_Still Effects/still 40 40
  quad_alpha Blink01 Effects/blink 40 40
  quad_alpha Blink02 Effects/still 44 36
  quad_alpha Swim01 Effects/jelly 30 30
  quad_alpha Swim02 Effects/jelly 34 26
  quad_alpha Glint Effects/glint 10 10
  quad_alpha TexLoop Effects/loop01 40 40
  echo "transform 1 0 0 0 0 1 0 0 0 0 1 0 560 0 300 1"
  quad Crackle_Bolt1 Effects/bolt 6 60
  echo "transform 1 0 0 0 0 1 0 0 0 0 1 0 380 0 200 1"
  quad Crackle_Bolt2 Effects/bolt 6 50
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
convert -size 16x16 xc:'#6a4a2a' -type TrueColorAlpha "$textures/bark.tga"
convert -size 16x16 xc:'#3a9a3a' -type TrueColorAlpha "$textures/leaf.tga"
convert -size 16x64 gradient:'#ffffff80-#ffffff00' -type TrueColorAlpha "$textures/reflection.tga"
convert -size 32x32 xc:none -fill white -draw 'polygon 16,0 19,13 32,16 19,19 16,32 13,19 0,16 13,13' \
  -type TrueColorAlpha "$textures/glint.tga"
convert -size 128x32 xc:none -fill '#ffffffc0' -draw 'circle 16,16 16,2' -draw 'circle 48,16 48,4' \
  -draw 'circle 80,16 80,3' -draw 'circle 112,16 112,5' -type TrueColorAlpha "$textures/clouds.tga"
convert -size 32x16 xc:'#8a5a2a' -fill white -draw 'polygon 16,0 30,12 16,12' -type TrueColorAlpha \
  "$textures/ship.tga"
convert -size 16x64 gradient:'#fff0c0c0-#fff0c000' -type TrueColorAlpha "$textures/rays.tga"
{
  echo "kind ZELP"
  echo "model Glints"
  echo "point -40 0 20"; echo "point 0 0 40"; echo "point 40 0 10"; echo "point 10 0 -30"
} > "$tmp/effects_points.txt"
"$zelmodel" "$tmp/effects_points.txt" "$models/Effects_Surface.ZELP"

# Island map 1: a texture sequence, a scrolled texture and a stream, in its lower left.
{
  quad Fx_Water Effects/water01 60 40
  echo "transform 1 0 0 0 0 1 0 0 0 0 1 0 -560 0 -300 1"
  quad Fx_Scroll Effects/scroll 90 30
  echo "transform 1 0 0 0 0 1 0 0 0 0 1 0 -560 0 -200 1"
  quad Fx_Stream Effects/stream 20 120
  echo "transform 1 0 0 0 0 1 0 0 0 0 1 0 -400 0 -260 1"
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

# Island map 2: a flip-book and a jellyfish.
{
  quad Fx_Book Effects/book01 30 40
  echo "transform 1 0 0 0 0 1 0 0 0 0 1 0 520 0 -280 1"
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
      <PropertiesCMeduza Step="100" PauseTime="3"/>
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
# whose name gives its swing (5 degrees), in its lower right.
{
  quad Fx_Tree_Trunk Effects/bark 8 60
  echo "transform 1 0 0 0 0 1 0 0 0 0 1 0 420 0 -320 1"
  quad_alpha Fx_Tree_Left Effects/leaf 40 20
  echo "transform 1 0 0 0 0 1 0 0 0 0 1 0 380 0 -250 1"
  quad_alpha Fx_Tree_Right Effects/leaf 40 20
  echo "transform 1 0 0 0 0 1 0 0 0 0 1 0 460 0 -230 1"
  quad Fx_Tree Effects/bark 2 2
  echo "transform 1 0 0 0 0 1 0 0 0 0 1 0 420 0 -320 1"
  quad_alpha Fx_Plant_A_5 Effects/leaf 20 40
  echo "transform 1 0 0 0 0 1 0 0 0 0 1 0 560 0 -320 1"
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

# Island map 2: a reflection rippling under the flip-book and glints over it.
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
  echo "transform 1 0 0 0 0 1 0 0 0 0 1 0 520 0 -330 1"
  quad Fx_Glints Effects/glint 2 2
  echo "transform 1 0 0 0 0 1 0 0 0 0 1 0 520 0 -200 1"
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

# The world map: a ship whose heading the map reads (it does not draw it), a boat circling in the
# sea's lower part, and point glints on the sea.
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
      <Model Model="Fx_Boat"/>
      <Move TimeMove="1.5" Loop="1" Rand="0" SmoothDir="1"/>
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
