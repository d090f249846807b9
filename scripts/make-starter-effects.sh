#!/usr/bin/env bash
# Places the starter pack's fire, rain, leaves, lamp and light shafts into the scenes that
# make-starter-scenes.sh (or a later scene generator) wrote into the data folder given, and makes
# what they draw with: the pictures (ImageMagick, Data/Textures) and the models (zelmodel,
# Data/Models/Effects.ZELM). Each object gets a name in its scene's RenderObject list and an
# Object element in the scene's objects file ("_anim", made when missing):
#   island map 1   FIRE (palette image) and FIRE_PART with its own fire child
#   island map 2   RAIN
#   island map 3   LISTOPAD
#   level scene 101  LAMPA and LUCHIPIL in the first background's group
set -euo pipefail
data="${1:?usage: make-starter-effects.sh DATADIR ZELMODEL}"
zelmodel="${2:?usage: make-starter-effects.sh DATADIR ZELMODEL}"
scenes="$data/Data/Scene"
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

# The flame sheet, the glow round a flame and the fire's palette (scripts/art/fire.sh).
flame_sheet "$textures/FX_part_fire_x32_2.tga"
fire_glow "$textures/spot_part.tga"
fire_palette "$textures/Effects/fire_palette.tga"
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
see_through() { sed '/^texture /a alphatexture 1'; }
{
  echo "kind ZELM"
  quad FireRect Effects/fire_palette 80 110
  echo "transform 1 0 0 0  0 1 0 0  0 0 1 0  -600 0 -70 1"
  quad FirePartRect Effects/fire_palette 40 30
  echo "transform 1 0 0 0  0 1 0 0  0 0 1 0  520 0 -120 1"
  quad Lamp Effects/lamp_glow 70 70 | see_through
  echo "transform 1 0 0 0  0 1 0 0  0 0 1 0  -600 0 250 1"
  quad Shafts Effects/light_shafts 120 210 | see_through
  echo "transform 1 0 0 0  0 1 0 0  0 0 1 0  -380 0 130 1"
  for i in 1 2 3; do quad "Leaf$i" "Effects/leaf$i" 40 40 | see_through; done
} > "$tmp/effects.txt"
"$zelmodel" "$tmp/effects.txt" "$models/Effects.ZELM"

# add_names SCENE NAME...: the names join the scene file's RenderObject list (once, also when
# this step runs again over its own output).
add_names() {
  local file="$scenes/$1.xml"; shift
  [ -f "$file" ] || { echo "make-starter-effects: no scene $file" >&2; exit 1; }
  local lines=""
  for name in "$@"; do
    sed -i "/<Object NameModel=\"$name\"\/>/d" "$file"
    lines+="    <Object NameModel=\"$name\"/>\n"
  done
  # An island map's decorations go before its marker, under its points and flag.
  if grep -q '<!-- decorations end -->' "$file"; then
    sed -i "s|^\( *\)<!-- decorations end -->|${lines}\1<!-- decorations end -->|" "$file"
  else
    sed -i "s|^\( *\)</RenderObject>|${lines}\1</RenderObject>|" "$file"
  fi
}

# add_objects SCENE FILE: the objects in FILE join the scene's objects file, between markers
# that a later run replaces.
add_objects() {
  local file="$scenes/$1_anim.xml"
  if [ ! -f "$file" ]; then
    printf '<?xml version="1.0" encoding="utf-8"?>\n<Objects>\n</Objects>\n' > "$file"
  fi
  sed -i '/<!-- effects begin -->/,/<!-- effects end -->/d' "$file"
  { echo "  <!-- effects begin -->"; cat "$2"; echo "  <!-- effects end -->"; } > "$tmp/extra.xml"
  awk -v extra="$tmp/extra.xml" '/<\/Objects>/ { while ((getline line < extra) > 0) print line } 1' "$file" \
    > "$tmp/anim.xml"
  mv "$tmp/anim.xml" "$file"
}

cat > "$tmp/island1.xml" <<'XML'
  <Object Type="FIRE" NameObj="FxFire">
    <Properties NameFile="Data/Models/Effects.ZELM" NameModel="FireRect" TSizeX="32" TSizeY="32"
                DeltaTime="0.04" KoefRand="0.6" KoefUgasanie="3" TexturePalitra="Effects/fire_palette.tga"/>
  </Object>
  <Object Type="FIRE_PART" NameObj="FxFirePart">
    <Properties Scale="1.6">
      <Fire NameFile="Data/Models/Effects.ZELM" NameModel="FirePartRect" DeltaTime="0.05" KoefRand="0.5"
            KoefUgasanie="4" TexturePalitra="Effects/fire_palette.tga"/>
      <FirePart>
        <F x="0" y="0" z="40" Ks="0.01"/>
        <Fire Texture="FX_part_fire_x32_2.tga" Dx="20" Dz="10" DVx="5" DVz="20" DTime="0.1"/>
        <Overlay Texture="spot_part.tga" Dx="12" Dz="0" DVx="20" DVz="50" DTime="0.15"/>
      </FirePart>
    </Properties>
  </Object>
XML
add_names Island_1 FxFire FxFirePart
add_objects Island_1 "$tmp/island1.xml"

# Island 2's rain falls from the top of the view (Z 450) over the sky and the lagoon and ends
# above the trail of level points: a streak lives 0.45 s, so that even the fastest (1200 units a
# second) ends near Z -90, clear of the points' pick areas (from Z -204 down).
cat > "$tmp/island2.xml" <<'XML'
  <Object Type="RAIN" NameObj="FxRain">
    <Properties Texture="Effects/rain_streak.tga" T="0.45" dt="0.005" VzMin="-1200" VzMax="-800" VxMin="-450"
                VxMax="450" Size="14" Alpha="0.6" Xmin="-700" Xmax="700"/>
  </Object>
XML
add_names Island_2 FxRain
add_objects Island_2 "$tmp/island2.xml"

# Island 3's leaves fall straight down from the trees' crowns in the upper half, swinging: with
# the margin -300 a leaf starts near Z 144 and falls 168 units, so that none reaches the trail of
# level points (its pick areas from Z -204 down).
cat > "$tmp/island3.xml" <<'XML'
  <Object Type="LISTOPAD" NameObj="FxLeaves" Priority="Normal">
    <Properties File="Data/Models/Effects.ZELM" M1="Leaf1" M2="Leaf2" M3="Leaf3" Num="30" Scale="0.8"
                AddScale="0.5" vx="0" vy="-90" dAngle="0" R="60" AddR="20" Razmah="0.6" Margin="-300"/>
  </Object>
XML
add_names Island_3 FxLeaves
add_objects Island_3 "$tmp/island3.xml"

cat > "$tmp/level101.xml" <<'XML'
  <Object Type="LAMPA" NameObj="FxLamp">
    <Properties NameFile="Data/Models/Effects.ZELM" NameModel="Lamp" TVisible="1" TimeVis="0.7" TimeUnVis="0.4"
                MinAlpha="0.15" MaxAlpha="1" MinTimeVis="0.2" MaxTimeVis="0.3" MinTimeUnVis="0.15" fRandTVis="1"/>
  </Object>
  <Object Type="LUCHIPIL" NameObj="FxShafts" Priority="Normal">
    <Properties NameFile="Data/Models/Effects.ZELM" NameModel="Shafts" TexturePil="Effects/luchi_dust.tga">
      <Pil du="0" su="1" sv="1" Speed="0.4"/>
      <Pil du="0.5" su="2" sv="2" Speed="0.15"/>
      <Luchi MinDTime="0.3" MaxDTime="1.2" MinAlpha="0.4" MaxAlpha="1" Speed="1.5"/>
    </Properties>
  </Object>
XML
add_names Level_Island_1 FxLamp FxShafts
add_objects Level_Island_1 "$tmp/level101.xml"
# The lamp and the shafts belong to the first background's group, which the level scene shows
# with that background.
group='<Animation Name="FxLamp" Time1="0" Time2="0"/><Animation Name="FxShafts" Time1="0" Time2="0"/>'
sed -i -e "s|$group||" -e "s|<Group Name=\"Decor1\"[^>]*>|&$group|" "$scenes/Level_Island_1_anim.xml"
