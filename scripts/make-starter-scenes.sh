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

# The pictures of the level scenes' backgrounds and decor: one colour per background.
convert -size 16x16 xc:#2e6a4a -type TrueColorAlpha "$textures/back1.tga"
convert -size 16x16 xc:#6a4a2e -type TrueColorAlpha "$textures/back2.tga"
convert -size 16x16 xc:#4a2e6a -type TrueColorAlpha "$textures/back3.tga"
convert -size 16x16 xc:#e0c040 -type TrueColorAlpha "$textures/decor1.tga"
convert -size 16x16 xc:#40e0c0 -type TrueColorAlpha "$textures/decor2.tga"
convert -size 16x16 xc:#e040c0 -type TrueColorAlpha "$textures/decor3.tga"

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
    if [ "${name#Level_}" != "$name" ]; then
      # A level scene's three backgrounds, one per level of three, and a decor model each.
      local i
      for i in 1 2 3; do
        quad "Back$i" "Scenes/back$i" 683 450
        quad "Decor$i" "Scenes/decor$i" 30 30
        echo "transform 1 0 0 0 0 1 0 0 0 0 1 0 $(( (i - 2) * 500 )) 0 -330 1"
      done
    fi
    if [ "$name" = Main_Map ]; then
      convert -size 16x16 xc:white -type TrueColorAlpha "$textures/podlojka.tga"
      quad Podlojka Scenes/podlojka 683 225
      convert -size 16x16 xc:gold -type TrueColorAlpha "$textures/buoy.tga"
      quad Buoy Scenes/buoy 20 20
    fi
  } > "$tmp/$name.txt"
  if [ "$name" = Main_Map ]; then
    "$zelmodel" "$tmp/$name.txt" "$models/Main_Map.ZELM"
    render=Main_Map.ZELM
  else
    "$zelmodel" "$tmp/$name.txt" "$models/Scene_$name.ZELM"
    render="Scene_$name.ZELM"
  fi
  local extra=""
  [ "$name" = Main_Map ] && extra='    <Object NameModel="Buoy"/>'$'\n'
  if [ "${name#Level_}" != "$name" ]; then
    for i in 1 2 3; do extra="$extra    <Object NameModel=\"Back$i\"/>"$'\n'; done
    for i in 1 2 3; do extra="$extra    <Object NameModel=\"Decor$i\"/>"$'\n'; done
    level_extras "$name"
  fi
  cat > "$scenes/$name.xml" <<XML
<?xml version="1.0" encoding="utf-8"?>
<Level FileRender="$render" FileTriangle="">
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

# The world map's objects file: one animation group over the buoy.
cat > "$scenes/Main_Map_anim.xml" <<'XML'
<?xml version="1.0" encoding="utf-8"?>
<Objects>
  <Object Type="AnimationGroups">
    <Group Name="Sea" Time="4">
      <Animation Name="Buoy" Time1="0.5" Time2="1.5"/>
    </Group>
  </Object>
</Objects>
XML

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
