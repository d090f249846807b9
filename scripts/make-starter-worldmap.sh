#!/usr/bin/env bash
# Makes the starter pack's world map over the plain one of make-starter-scenes.sh, into the data
# folder given: the scene file (Data/Scene/Main_Map.xml), its models (Data/Models/Main_Map.ZELM,
# with the switch fade's underlay "Podlojka" and the buoy), its pick areas (Main_Map.ZELT), the
# voyage paths (Main_Map.ZELP), the minimal maps of islands 2 and 3 with their craft models, the
# pictures (ImageMagick) and the map's sounds (sox, oggenc). The islands list and the sound table
# entries are hand-written (data/Data/Info/MainMapInfo.xml, data/DataUnpack/Sounds/Sounds.xml).
# The start view shows the world from X -1024 to 342 and Z -388 to 512 (Z up), its centre
# (-341, 62); a drag to the right end shows X up to 800.
set -euo pipefail
data="${1:?usage: make-starter-worldmap.sh DATADIR ZELMODEL}"
zelmodel="${2:?usage: make-starter-worldmap.sh DATADIR ZELMODEL}"
scenes="$data/Data/Scene"
models="$data/Data/Models"
textures="$data/Data/Textures/Scenes"
tex="Scenes/map"
sounds="$data/DataUnpack/Sounds"
mkdir -p "$scenes" "$models" "$textures/map" "$sounds"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

. "$(dirname "$0")/model-quad.sh"

picture() { convert -size 16x16 "xc:$2" -type TrueColorAlpha "$textures/map/$1.tga"; }
picture sea "#2060a0"
picture water "rgba(160,210,240,0.35)"
picture valley "#3c9a3c"
picture floating "#2aa8a0"
picture forest "#7a3c9a"
picture soon "#8a8a8a"
picture sel "rgba(255,250,170,0.6)"
picture dis "#141a24"
picture lock "#c8c8d8"
picture track "#c89050"
picture title "#f0f0f0"
picture cloud "rgba(255,255,255,0.8)"
picture storm "#404048"
picture craft "#ff6020"
convert -size 16x16 xc:white -type TrueColorAlpha "$textures/podlojka.tga"
convert -size 16x16 xc:gold -type TrueColorAlpha "$textures/buoy.tga"

# placed NAME TEXTURE X Z HALFWIDTH HALFHEIGHT: a quad about its own origin, placed at (X, Z), so
# that its position is its centre.
placed() {
  quad "$1" "$2" "$5" "$6"
  echo "transform 1 0 0 0 0 1 0 0 0 0 1 0 $3 0 $4 1"
}

list=()
add() { list+=("    <Object NameModel=\"$1\"/>"); }

# NAME X Z HALFWIDTH HALFHEIGHT PICTURE of the four islands.
islands=(
  "Valley -650 150 130 100 valley"
  "Floating_Island -270 130 120 90 floating"
  "Musterious_Forest 225 -30 120 70 forest"
  "Coming_Soon 600 250 110 80 soon"
)
{
  echo "kind ZELM"
  quad_at Background "$tex/sea" -112 62 912 450
  quad Podlojka Scenes/podlojka 683 225
  # The buoy floats in the middle of the start view.
  placed Buoy Scenes/buoy -341 62 20 20
  quad_at A_Water_01 "$tex/water" -250 -300 300 50
  quad_at Track_01 "$tex/track" -460 140 130 8
  quad_at Track_02 "$tex/track" -30 50 200 8
  quad_at Track_03 "$tex/track" 420 110 130 8
  for island in "${islands[@]}"; do
    set -- $island
    placed "$1" "$tex/$6" "$2" "$3" "$4" "$5"
    placed "${1}_sel" "$tex/sel" "$2" "$3" "$(( $4 + 12 ))" "$(( $5 + 12 ))"
    placed "${1}_dis" "$tex/dis" "$2" "$3" "$4" "$5"
    placed "${1}_Lock" "$tex/lock" "$2" "$3" 18 22
    placed "Tittle_$1" "$tex/title" "$2" "$(( $3 + $5 + 20 ))" 80 14
  done
  n=0
  for cloud in 37 36 35 34 33 32 31 30 29 27 26; do
    placed "A_Oblako_$cloud" "$tex/cloud" "$(( -950 + n * 170 ))" "$(( n % 2 ? 440 : -200 ))" 50 24
    n=$(( n + 1 ))
  done
  n=0
  for storm in A_TuchaGroza_09 A_TuchaGroza_08 A_TuchaGroza_07 A_TuchaGroza_06 A_ZasvetTucha_02 A_ZasvetTucha_01 \
      A_ZasvetMolniya03_02 A_Molniya_03 A_ZasvetMolniya03_01 A_ZasvetMolniya_02 A_Molniya_02 A_ZasvetMolniya_01 \
      A_Molniya_01 A_TuchaGroza_05 A_TuchaGroza_04 A_TuchaGroza_03 A_TuchaGroza_02 A_TuchaGroza_01; do
    # Three rows of storm clouds, the lowest over the third island's title.
    placed "$storm" "$tex/storm" "$(( 140 + (n % 6) * 30 ))" "$(( 50 + (n / 6) * 30 ))" 20 12
    n=$(( n + 1 ))
  done
  # What other starter-data steps give the map (make-starter-surface-effects.sh).
  if [ -f "$scenes/Extras/Main_Map.models" ]; then cat "$scenes/Extras/Main_Map.models"; fi
} > "$tmp/Main_Map.txt"
"$zelmodel" "$tmp/Main_Map.txt" "$models/Main_Map.ZELM"

# The pick areas: one rectangle of two triangles an island, about its place.
{
  echo "kind ZELT"
  for island in "${islands[@]}"; do
    set -- $island
    echo "model T_$1"
    echo "transform 1 0 0 0 0 1 0 0 0 0 1 0 $2 0 $3 1"
    echo "point -$4 0 -$5"; echo "point $4 0 -$5"; echo "point $4 0 $5"; echo "point -$4 0 $5"
    echo "triangle 0 2 1"; echo "triangle 0 3 2"
  done
} > "$tmp/Main_Map_T.txt"
"$zelmodel" "$tmp/Main_Map_T.txt" "$models/Main_Map.ZELT"

# The voyage paths: island 1 to 2 (4 points), 2 to 3 (5 points), and the final one from island 3
# (3 points).
cat > "$tmp/Main_Map_P.txt" <<'POINTS'
kind ZELP
model P_Craft1_01
point -600 0 60
point -500 0 40
point -380 0 60
point -300 0 110
model P_Craft2_01
point -230 0 60
point -120 0 10
point 0 0 -10
point 120 0 -40
point 200 0 -60
model P_Craft3_01
point 260 0 -90
point 420 0 60
point 580 0 200
POINTS
if [ -f "$scenes/Extras/Main_Map.points" ]; then cat "$scenes/Extras/Main_Map.points" >> "$tmp/Main_Map_P.txt"; fi
"$zelmodel" "$tmp/Main_Map_P.txt" "$models/Main_Map.ZELP"

# The render list: the sea and the water, the tracks, the islands (the second "Floating_Island"
# is the entry that draws them all), their overlays, locks and titles, the clouds, the storm.
add Background; add A_Water_01; add Track_01; add Track_02; add Track_03
for island in "${islands[@]}"; do set -- $island; add "$1"; done
add Floating_Island
for island in "${islands[@]}"; do set -- $island; add "${1}_dis"; done
for island in "${islands[@]}"; do set -- $island; add "${1}_sel"; done
for island in "${islands[@]}"; do set -- $island; add "${1}_Lock"; add "Tittle_$1"; done
for cloud in 37 36 35 34 33 32 31 30 29 27 26; do add "A_Oblako_$cloud"; done
for storm in A_TuchaGroza_09 A_TuchaGroza_08 A_TuchaGroza_07 A_TuchaGroza_06 A_ZasvetTucha_02 A_ZasvetTucha_01 \
    A_ZasvetMolniya03_02 A_Molniya_03 A_ZasvetMolniya03_01 A_ZasvetMolniya_02 A_Molniya_02 A_ZasvetMolniya_01 \
    A_Molniya_01 A_TuchaGroza_05 A_TuchaGroza_04 A_TuchaGroza_03 A_TuchaGroza_02 A_TuchaGroza_01; do add "$storm"; done
add Buoy
if [ -f "$scenes/Extras/Main_Map.render" ]; then
  while IFS= read -r line; do list+=("$line"); done < "$scenes/Extras/Main_Map.render"
fi
{
  echo '<?xml version="1.0" encoding="utf-8"?>'
  echo '<Level FileRender="Main_Map.ZELM" FileTriangle="Main_Map.ZELT">'
  echo '  <RenderObject>'
  printf '%s\n' "${list[@]}"
  for island in "${islands[@]}"; do set -- $island; echo "    <Object TriangleModel=\"T_$1\"/>"; done
  echo '  </RenderObject>'
  echo '</Level>'
} > "$scenes/Main_Map.xml"

# Islands 2 and 3: a plain island with its craft site's start model (shown) and one part still to
# come (hidden), as Data/Info/IslandsInfo.xml lists them.
island_map() {
  local n="$1" colour="$2"
  picture "island$n" "$colour"
  {
    echo "kind ZELM"
    # Wider than the view, so that it fills the world map's start view as well where a test
    # puts this model in the world map's place.
    quad Background "$tex/island$n" 1400 520
    placed "Craft${n}_Part_00" "$tex/craft" 120 -60 40 30
    placed "Craft${n}_Part_01" "$tex/craft" 170 -40 20 20
    # What other starter-data steps give the map (make-starter-surface-effects.sh).
    if [ -f "$scenes/Extras/Island_$n.models" ]; then cat "$scenes/Extras/Island_$n.models"; fi
  } > "$tmp/Island_$n.txt"
  local extra=""
  if [ -f "$scenes/Extras/Island_$n.render" ]; then extra="$(cat "$scenes/Extras/Island_$n.render")"$'\n'; fi
  "$zelmodel" "$tmp/Island_$n.txt" "$models/Scene_Island_$n.ZELM"
  cat > "$scenes/Island_$n.xml" <<XML
<?xml version="1.0" encoding="utf-8"?>
<Level FileRender="Scene_Island_$n.ZELM" FileTriangle="">
  <RenderObject>
    <Object NameModel="Background"/>
    <Object NameModel="Craft${n}_Part_00"/>
    <Object NameModel="Craft${n}_Part_01"/>
${extra}  </RenderObject>
</Level>
XML
}
island_map 2 "#40a040"
island_map 3 "#a04070"

# The map's sounds: a lock rattle, a lock springing open and the move to a new island.
sound() {
  local name="$1" seconds="$2"; shift 2
  sox -n -r 44100 -c 1 -b 16 "$tmp/$name.wav" synth "$seconds" "$@"
  oggenc -Q -q 4 -o "$sounds/$name.ogg" "$tmp/$name.wav"
}
sound Zamochek_1 0.6 square 220 vol 0.3
sound Zamochek_2 0.8 sine 600-1200 vol 0.4
sound Peremeschaemsya 1.0 sine 300-500 vol 0.3
