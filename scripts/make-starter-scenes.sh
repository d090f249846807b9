#!/usr/bin/env bash
# Makes the starter data pack's scenes into the data folder given: the scene list
# (Data/Scene/Scenes.xml), one scene file a scene with its objects and sound files, one model
# file a scene (Data/Models/Scene_NAME.ZELM) whose background is a plain picture of the scene's
# own colour (ImageMagick, Data/Textures/Scenes), and Main_Map.ZELM, which also holds the
# underlay "Podlojka" that the switch fade draws in black. Scene 1 is 300 units wider than the
# 1366 by 900 view on each side, so it can be dragged. The ambient loops are sox tones encoded
# by oggenc, entries of the sound table (data/DataUnpack/Sounds/Sounds.xml).
set -euo pipefail
data="${1:?usage: make-starter-scenes.sh DATADIR ZELMODEL}"
zelmodel="${2:?usage: make-starter-scenes.sh DATADIR ZELMODEL}"
scenes="$data/Data/Scene"
models="$data/Data/Models"
textures="$data/Data/Textures/Scenes"
sounds="$data/DataUnpack/Sounds"
mkdir -p "$scenes" "$models" "$textures" "$sounds"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

. "$(dirname "$0")/model-quad.sh"
. "$(dirname "$0")/island-map.sh"
# lantern_at X Y: the draw commands of a paper lantern hanging from its cord at (X, Y).
lantern_at() {
  local x="$1" y="$2"
  printf "stroke #3a2410 stroke-width 2 line %d,%d %d,%d stroke none " "$x" $(( y - 26 )) "$x" $(( y - 16 ))
  printf "fill #4a2c12 rectangle %d,%d %d,%d rectangle %d,%d %d,%d " $(( x - 8 )) $(( y - 18 )) $(( x + 8 )) $(( y - 14 )) $(( x - 8 )) $(( y + 14 )) $(( x + 8 )) $(( y + 18 ))
  printf "fill #e85a28 ellipse %d,%d 14,16 0,360 fill #ffa040 ellipse %d,%d 9,13 0,360 fill #fff0b0 ellipse %d,%d 4,8 0,360 " "$x" "$y" "$x" "$y" "$x" "$y"
  printf "fill none stroke #b03a18 stroke-width 1 ellipse %d,%d 6,16 0,360 stroke none " "$x" "$y"
}
# The islands whose scenes are island maps (level points, flag, craft site: island-map.sh).
island_maps="1 2 3"
is_island_map() { [ "${1#Island_}" != "$1" ] && case " $island_maps " in *" ${1#Island_} "*) true ;; *) false ;; esac; }

# The pictures of the level scenes' backgrounds and decor: one colour per background. The decor
# models only carry their background's animation group (its effects are shown and hidden with
# it): their pictures are fully transparent, the table pictures (make-starter-tables.sh) hold
# the drawn decoration, and a coloured square there would lie on the table beside the stock.
convert -size 16x16 xc:#2e6a4a -type TrueColorAlpha "$textures/back1.tga"
convert -size 16x16 xc:#6a4a2e -type TrueColorAlpha "$textures/back2.tga"
convert -size 16x16 xc:#4a2e6a -type TrueColorAlpha "$textures/back3.tga"
for i in 1 2 3; do convert -size 16x16 xc:none -type TrueColorAlpha "$textures/decor$i.tga"; done

# A level scene's sound file (one ambient loop per background) and objects file (one animation
# group per background, over its decor model).
level_extras() {
  cat > "$scenes/${1}_sound.xml" <<XML
<?xml version="1.0" encoding="utf-8"?>
<AmbientSounds>
  <Sound Name="Ambient_Level_1"/>
  <Sound Name="Ambient_Level_2"/>
  <Sound Name="Ambient_Level_3"/>
</AmbientSounds>
XML
  cat > "$scenes/${1}_anim.xml" <<XML
<?xml version="1.0" encoding="utf-8"?>
<Objects>
  <Object Type="AnimationGroups">
    <Group Name="Decor1" Time="4"><Animation Name="Decor1" Time1="0.5" Time2="1.5"/></Group>
    <Group Name="Decor2" Time="4"><Animation Name="Decor2" Time1="0.5" Time2="1.5"/></Group>
    <Group Name="Decor3" Time="4"><Animation Name="Decor3" Time1="0.5" Time2="1.5"/></Group>
  </Object>
  <Object Type="STATIC" NameObj="Decor1"/>
  <Object Type="STATIC" NameObj="Decor2"/>
  <Object Type="STATIC" NameObj="Decor3"/>
</Objects>
XML
}

# scene ID NAME COLOUR HALFWIDTH AMBIENT: the scene file, its model file and its sound file.
list=""
scene() {
  local id="$1" name="$2" colour="$3" half="$4" ambient="$5"
  convert -size 16x16 "xc:$colour" -type TrueColorAlpha "$textures/${name,,}.tga"
  {
    echo "kind ZELM"
    quad Background "Scenes/${name,,}" "$half" 450
    if is_island_map "$name"; then island_map_models "${name#Island_}"; fi
    if [ "${name#Level_}" != "$name" ]; then
      # A level scene's three backgrounds, one per level of three, and a decor model each.
      local i
      for i in 1 2 3; do
        # The table pictures of the island's level scene (make-starter-tables.sh): JPEG rows
        # run top down, so the picture's v counts from the top.
        quad "Back$i" "Scenes/${name,,}_back$i" 683 450 |
          awk '$1 == "texture" { sub(/\.tga$/, ".jpg") } $1 == "vertex" { $9 = 1 - $9 } 1'
        quad "Decor$i" "Scenes/decor$i" 30 30
        echo "alphatexture 1"
        echo "transform 1 0 0 0 0 1 0 0 0 0 1 0 $(( (i - 2) * 500 )) 0 -330 1"
      done
    fi
    if [ "$name" = Main_Map ]; then
      convert -size 16x16 xc:white -type TrueColorAlpha "$textures/podlojka.tga"
      quad Podlojka Scenes/podlojka 683 225
      convert -size 16x16 xc:gold -type TrueColorAlpha "$textures/buoy.tga"
      quad Buoy Scenes/buoy 20 20
    fi
    # Island 1's particle effects stand on small markers, little lamps; the torch's carries its
    # place.
    if [ "$name" = Island_1 ]; then
      # Lantern_Loop's picture: a cord of lanterns across it, repeating across, so that the texture's
      # offset shows as the lanterns drifting along the cord.
      convert -size 160x160 xc:none \
        \( -size 160x160 xc:none -fill 'rgba(255,180,80,0.8)' -draw 'circle 40,92 40,44 circle 120,92 120,44' -blur 0x12 \) -compose over -composite \
        -fill none -stroke '#3a2410' -strokewidth 3 -draw 'bezier 0,40 20,58 60,58 80,40 bezier 80,40 100,58 140,58 160,40' \
        -draw "$(for x in 40 120; do lantern_at "$x" 92 | sed 's/14,16/22,26/; s/9,13/15,21/; s/4,8/6,13/; s/6,16/10,26/' |
          sed "s/rectangle $(( x - 8 )),74 $(( x + 8 )),78/rectangle $(( x - 12 )),62 $(( x + 12 )),67/;
               s/rectangle $(( x - 8 )),106 $(( x + 8 )),110/rectangle $(( x - 12 )),117 $(( x + 12 )),122/;
               s/line $x,66 $x,76/line $x,52 $x,64/"; done)" \
        -type TrueColorAlpha "$textures/lantern.tga"
      # Lantern_Group's: one lantern on its hook, its glow round it.
      convert -size 160x160 xc:none \
        \( -size 160x160 xc:none -fill 'rgba(255,190,90,0.8)' -draw 'circle 80,92 80,40' -blur 0x14 \) -compose over -composite \
        -fill none -stroke '#3a2410' -strokewidth 3 -draw 'line 80,20 80,52 line 70,20 90,20' \
        -draw "$(lantern_at 80 92 | sed 's/14,16/28,32/; s/9,13/18,26/; s/4,8/8,16/; s/6,16/12,32/')" \
        -fill '#4a2c12' -draw 'rectangle 64,54 96,62 rectangle 64,122 96,130' -type TrueColorAlpha "$textures/lantern_one.tga"
      # The particle effects' markers: a small lamp, warm in a dark ring.
      convert -size 32x32 xc:none -fill 'rgba(255,190,90,0.6)' -draw 'circle 16,16 16,1' -blur 0x3 -fill '#4a2c12' \
        -draw 'circle 16,16 16,7' -fill '#ffd080' -draw 'circle 16,16 16,10' -type TrueColorAlpha "$textures/fxmarker.tga"
      quad FxTorch Scenes/fxmarker 8 8 | sed '2i transform 1 0 0 0  0 1 0 0  0 0 1 0  300 0 150 1'; echo "alphatexture 1"
      quad FxGlow Scenes/fxmarker 8 8; echo "alphatexture 1"
      quad FxGroup Scenes/fxmarker 8 8; echo "alphatexture 1"
      # Two lanterns of exported animations (make-starter-animations.sh): a cord of lanterns that
      # drifts along with the texture's offset, and one lantern that swells.
      quad Lantern_Loop Scenes/lantern 40 40; echo "alphatexture 1"
      echo "transform 1 0 0 0 0 1 0 0 0 0 1 0 -250 0 150 1"
      quad Lantern_Group Scenes/lantern_one 40 40; echo "alphatexture 1"
      echo "transform 1 0 0 0 0 1 0 0 0 0 1 0 250 0 150 1"
      quad DemoModifiers Scenes/fxmarker 8 8; echo "alphatexture 1"
      quad DemoLine Scenes/fxmarker 8 8; echo "alphatexture 1"
      quad DemoSpline Scenes/fxmarker 8 8; echo "alphatexture 1"
    fi
    # What other starter-data steps give the scene (make-starter-surface-effects.sh).
    if [ -f "$scenes/Extras/$name.models" ]; then cat "$scenes/Extras/$name.models"; fi
  } > "$tmp/$name.txt"
  if [ "$name" = Main_Map ]; then
    "$zelmodel" "$tmp/$name.txt" "$models/Main_Map.ZELM"
    render=Main_Map.ZELM
  else
    "$zelmodel" "$tmp/$name.txt" "$models/Scene_$name.ZELM"
    render="Scene_$name.ZELM"
  fi
  local extra="" triangles=""
  [ "$name" = Main_Map ] && extra+='    <Object NameModel="Buoy"/>'$'\n'
  [ "$name" = Island_1 ] && extra+='    <Object NameModel="FxTorch"/>'$'\n''    <Object NameModel="FxGlow"/>'$'\n''    <Object NameModel="FxGroup"/>'$'\n''    <Object NameModel="Lantern_Loop"/>'$'\n''    <Object NameModel="Lantern_Group"/>'$'\n'
  [ "$name" = Island_1 ] && extra+='    <Object NameModel="DemoModifiers"/>'$'\n''    <Object NameModel="DemoLine"/>'$'\n''    <Object NameModel="DemoSpline"/>'$'\n'
  if [ "${name#Level_}" != "$name" ]; then
    for i in 1 2 3; do extra="$extra    <Object NameModel=\"Back$i\"/>"$'\n'; done
    for i in 1 2 3; do extra="$extra    <Object NameModel=\"Decor$i\"/>"$'\n'; done
    level_extras "$name"
  fi
  if [ -f "$scenes/Extras/$name.render" ]; then extra+="$(cat "$scenes/Extras/$name.render")"$'\n'; fi
  # An island map draws its decorations over its surf and under its own parts (craft, points, flag).
  if is_island_map "$name"; then
    island_map_picks "${name#Island_}" > "$tmp/${name}_t.txt"
    "$zelmodel" "$tmp/${name}_t.txt" "$models/Scene_$name.ZELT"
    triangles="Scene_$name.ZELT"
    extra="$(island_map_render "${name#Island_}" "$extra")"$'\n'
  fi
  cat > "$scenes/$name.xml" <<XML
<?xml version="1.0" encoding="utf-8"?>
<Level FileRender="$render" FileTriangle="$triangles">
  <RenderObject>
    <Object NameModel="Background"/>
${extra}  </RenderObject>
</Level>
XML
  if [ -n "$ambient" ]; then
    cat > "$scenes/${name}_sound.xml" <<XML
<?xml version="1.0" encoding="utf-8"?>
<AmbientSounds>
  <Sound Name="$ambient"/>
</AmbientSounds>
XML
  fi
  list="$list  <Scene FileName=\"$name.xml\" ID=\"$id\"/>"$'\n'
}

scene 0 Main_Map "#2060a0" 683 Ambient_Sea
scene 1 Island_1 "#c08030" 983 Ambient_Island
scene 2 Island_2 "#40a040" 683 ""
scene 3 Island_3 "#a04070" 683 ""
scene 101 Level_Island_1 "#306050" 683 ""
scene 102 Level_Island_2 "#605030" 683 ""
scene 103 Level_Island_3 "#503060" 683 ""
scene 1001 Story_Opening "#202020" 683 ""
scene 1002 Story_Final "#e0e0c0" 683 ""

# The world map's objects file: one animation group over the buoy, which floats on the sea
# (a floating model bobbing along X and Z about its place in the model file).
cat > "$scenes/Main_Map_anim.xml" <<'XML'
<?xml version="1.0" encoding="utf-8"?>
<Objects>
  <Object Type="AnimationGroups">
    <Group Name="Sea" Time="4">
      <Animation Name="Buoy" Time1="0.5" Time2="1.5"/>
    </Group>
  </Object>
  <Object Type="PLAVAET" NameObj="Buoy">
    <Properties NameModel="Buoy">
      <PropertiesX Amplituda="30" Chastota="1.5"/>
      <PropertiesZ Amplituda="12" Chastota="1.1"/>
    </Properties>
  </Object>
</Objects>
XML

# Island 1's objects file: a torch placed at its marker's transform (fPosT), a glow that reads
# its own properties, and sparks replayed by a group, at least 2 s after each period starts; the
# lanterns' exported animations (Data/Scene/Island_1_Lanterns.xml), one looping from the start,
# the other replayed by its group.
cat > "$scenes/Island_1_anim.xml" <<'XML'
<?xml version="1.0" encoding="utf-8"?>
<Objects>
  <Object Type="AnimationGroups">
    <Group Name="Sparks" Time="4">
      <Animation Name="FxGroup" Time1="2" Time2="3"/>
    </Group>
    <Group Name="Lanterns" Time="4">
      <Animation Name="Lantern_Loop" Time1="0" Time2="0"/>
      <Animation Name="Lantern_Group" Time1="2" Time2="3"/>
    </Group>
  </Object>
  <Object Type="MAX_ANIM" NameObj="Lantern_Loop">
    <Properties NameModel="Lantern_Loop">
      <Anim FileAnim="Data/Scene/Island_1_Lanterns.xml" NameAnim="Lantern_Loop"/>
    </Properties>
  </Object>
  <Object Type="MAX_ANIM" NameObj="Lantern_Group">
    <Properties NameModel="Lantern_Group">
      <Anim FileAnim="Data/Scene/Island_1_Lanterns.xml" NameAnim="Lantern_Group"/>
    </Properties>
  </Object>
  <Object Type="PARTICLE_EFFECT" NameObj="FxTorch">
    <Properties fPosT="1" Infinity="1" Path="Data/Particles/Zadezuved_Map_Flag"/>
  </Object>
  <Object Type="PARTICLE_EFFECT" NameObj="FxGlow">
    <Properties Infinity="1" Path="Data/Particles/Zadezuved_Map_Level"/>
  </Object>
  <Object Type="PARTICLE_EFFECT" NameObj="FxGroup">
    <Properties fPosT="0" Path="Data/Particles/Match"/>
  </Object>
  <Object Type="PARTICLE_EFFECT" NameObj="DemoModifiers">
    <Properties Infinity="1" Path="Data/Particles/Demo_Modifiers"/>
  </Object>
  <Object Type="PARTICLE_EFFECT" NameObj="DemoLine">
    <Properties Infinity="1" Path="Data/Particles/Demo_Line"/>
  </Object>
  <Object Type="PARTICLE_EFFECT" NameObj="DemoSpline">
    <Properties Infinity="1" Path="Data/Particles/Demo_Spline"/>
  </Object>
</Objects>
XML

# The island maps' flags join their objects files.
for n in $island_maps; do
  anim="$scenes/Island_${n}_anim.xml"
  [ -f "$anim" ] || printf '<?xml version="1.0" encoding="utf-8"?>\n<Objects>\n</Objects>\n' > "$anim"
  sed -i '/<\/Objects>/d' "$anim"
  island_map_objects "$n" >> "$anim"
  echo '</Objects>' >> "$anim"
done
island_map_sounds "$sounds"

# The objects other starter-data steps give a scene join its objects file (made here when the
# scene has none).
for objects in "$scenes"/Extras/*.objects; do
  [ -f "$objects" ] || continue
  file="$scenes/$(basename "$objects" .objects)_anim.xml"
  [ -f "$file" ] || printf '<?xml version="1.0" encoding="utf-8"?>\n<Objects>\n</Objects>\n' > "$file"
  awk -v add="$objects" '/<\/Objects>/ { while ((getline line < add) > 0) print line } { print }' "$file" > "$tmp/objects.xml"
  mv "$tmp/objects.xml" "$file"
done

{
  echo '<?xml version="1.0" encoding="utf-8"?>'
  echo '<Scenes>'
  printf '%s' "$list"
  echo '</Scenes>'
} > "$scenes/Scenes.xml"

# Ambient loops: a low sea hum and a higher island tone, 2 s each.
sox -n -r 44100 -c 1 -b 16 "$tmp/Ambient_Sea.wav" synth 2.0 sine 220 vol 0.3
oggenc -Q -q 4 -o "$sounds/Ambient_Sea.ogg" "$tmp/Ambient_Sea.wav"
sox -n -r 44100 -c 1 -b 16 "$tmp/Ambient_Island.wav" synth 2.0 sine 330 vol 0.3
oggenc -Q -q 4 -o "$sounds/Ambient_Island.ogg" "$tmp/Ambient_Island.wav"
# The level scenes' three ambient loops, one per background.
for i in 1 2 3; do
  sox -n -r 44100 -c 1 -b 16 "$tmp/Ambient_Level_$i.wav" synth 2.0 sine $(( 150 + 50 * i )) vol 0.2
  oggenc -Q -q 4 -o "$sounds/Ambient_Level_$i.ogg" "$tmp/Ambient_Level_$i.wav"
done
