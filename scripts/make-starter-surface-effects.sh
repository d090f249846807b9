#!/usr/bin/env bash
# Makes the starter data pack's animated scene effects into the data folder given: their
# pictures (ImageMagick, Data/Textures/Effects), their own models (Data/Models/Effects_Surface.ZELM
# by zelmodel: jellyfish frames Jelly01-04, flip-book frames Loop01-10, a still and a blinking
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
# Texture loop frames: three colours.
convert -size 16x16 xc:'#e04040' -type TrueColorAlpha "$textures/loop01.tga"
convert -size 16x16 xc:'#40e040' -type TrueColorAlpha "$textures/loop02.tga"
convert -size 16x16 xc:'#4040e0' -type TrueColorAlpha "$textures/loop03.tga"
# The scrolled texture: stripes, so that the offset shows.
convert -size 32x32 xc:'#204080' -fill '#80c0ff' -draw 'rectangle 0,0 7,31' -draw 'rectangle 16,0 23,31' \
  -type TrueColorAlpha "$textures/scroll.tga"
convert -size 16x64 gradient:'#c0f0ff-#2080c0' -type TrueColorAlpha "$textures/stream.tga"
convert -size 32x32 xc:none -fill '#ffc0f0c0' -draw 'circle 16,16 16,2' -type TrueColorAlpha "$textures/jelly.tga"
convert -size 16x16 xc:'#f0f0ff' -type TrueColorAlpha "$textures/bolt.tga"
convert -size 32x32 radial-gradient:'#ffffffff-#ffffff00' -type TrueColorAlpha "$textures/glow.tga"
convert -size 16x16 xc:'#ffffe0' -type TrueColorAlpha "$textures/flash.tga"
convert -size 16x16 xc:'#c09060' -type TrueColorAlpha "$textures/still.tga"
convert -size 16x16 xc:'#603010' -type TrueColorAlpha "$textures/blink.tga"
convert -size 32x32 xc:none -fill '#000000a0' -draw 'rectangle 0,0 31,31' -fill none -draw 'circle 16,16 16,4' \
  -type TrueColorAlpha "$textures/mask.tga"
for i in $(seq 1 10); do
  convert -size 16x16 xc:"hsl($(( i * 36 )),80%,55%)" -type TrueColorAlpha "$textures/book$(printf %02d "$i").tga"
done

# The effects' own models, each at the origin (the objects place them).
{
  echo "kind ZELM"
  for i in 1 2 3 4; do quad_alpha "Jelly0$i" Effects/jelly $(( 14 + i * 2 )) $(( 18 - i )); done
  # Level scene 102's flip-book of models, in its upper left corner.
  for i in $(seq 1 10); do
    n="$(printf %02d "$i")"
    quad "Loop$n" "Effects/book$n" 30 40
    echo "transform 1 0 0 0 0 1 0 0 0 0 1 0 -560 0 300 1"
  done
  # The island's flip-book: the same pages where island map 2 shows them.
  for i in $(seq 1 10); do
    n="$(printf %02d "$i")"
    quad "Book$n" "Effects/book$n" 30 40
    echo "transform 1 0 0 0 0 1 0 0 0 0 1 0 520 0 -280 1"
  done
  quad Idle_Still Effects/still 40 40
  quad Blink01 Effects/blink 40 40
  quad Blink02 Effects/still 44 36
  quad_alpha Swim01 Effects/jelly 30 30
  quad_alpha Swim02 Effects/jelly 34 26
  quad TexLoop Effects/loop01 40 40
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
    'BEGIN { out = m } /^--$/ { out = (out == m) ? r : o; next } { print > out }'
}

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
  quad Fx_Idle Effects/still 4 4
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
  quad Fx_ModelLoop Effects/book01 4 4
  echo "transform 1 0 0 0 0 1 0 0 0 0 1 0 -580 0 330 1"
  quad Fx_TexLoop Effects/loop01 4 4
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
