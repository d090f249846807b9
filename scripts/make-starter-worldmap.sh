#!/usr/bin/env bash
# Makes the starter pack's world map over the plain one of make-starter-scenes.sh, into the data
# folder given: the scene file (Data/Scene/Main_Map.xml), its models (Data/Models/Main_Map.ZELM,
# with the switch fade's underlay "Podlojka" and the buoy), its pick areas (Main_Map.ZELT), the
# voyage paths (Main_Map.ZELP), its exported animations (zelanim: the tracks' reveals
# "A_Alfa_01"/"_02", the locks springing open "A_Zamok01"/"_02" with their shackles
# "A_ZamokDuga01"/"_02", and the island maps' surf, see island-map.sh), joined to its objects
# file; islands 2 and 3's craft objects (Coral_Craft and Storm_Craft .ZELM/.ZELT, made as
# make-starter-story.sh makes Sea_Craft), the pictures (ImageMagick, drawn twice their size at
# 1366 by 900, the titles in DejaVu Sans) and the map's sounds (sox, oggenc). The islands list
# and the sound table entries are hand-written (data/Data/Info/MainMapInfo.xml,
# data/DataUnpack/Sounds/Sounds.xml).
# The start view shows the world from X -1024 to 342 and Z -388 to 512 (Z up), its centre
# (-341, 62); a drag to the right end shows X up to 800. A view 768 high (1920 by 1080 full
# screen) drags in Z from -128 to 4 as well. The sea reaches past all of it.
set -euo pipefail
data="${1:?usage: make-starter-worldmap.sh DATADIR ZELMODEL ZELANIM}"
zelmodel="${2:?usage: make-starter-worldmap.sh DATADIR ZELMODEL ZELANIM}"
zelanim="${3:?usage: make-starter-worldmap.sh DATADIR ZELMODEL ZELANIM}"
scenes="$data/Data/Scene"
models="$data/Data/Models"
textures="$data/Data/Textures/Scenes"
animations="$data/Data/Animation"
tex="Scenes/map"
sounds="$data/DataUnpack/Sounds"
mkdir -p "$scenes" "$models" "$textures/map" "$sounds" "$animations" "$data/Data/Textures/Story"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

. "$(dirname "$0")/model-quad.sh"
. "$(dirname "$0")/island-map.sh"
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf

picture() { convert -size 16x16 "xc:$2" -type TrueColorAlpha "$textures/map/$1.tga"; }
picture sea "#2060a0"
picture reveal "#2060a0"
convert -size 16x16 xc:white -type TrueColorAlpha "$textures/podlojka.tga"
convert -size 16x16 xc:gold -type TrueColorAlpha "$textures/buoy.tga"

# An island of half size W by H units: a beach ring round its ground of COLOUR, hills and trees
# of SHADE in its upper left; its dark overlay is the same outline, its highlight a soft glow
# 12 units wider each side. Pixels are twice the units.
island_pictures() {
  local name="$1" w="$2" h="$3" colour="$4" shade="$5"
  local pw=$(( 4 * w )) ph=$(( 4 * h )) cx=$(( 2 * w )) cy=$(( 2 * h ))
  convert -size "${pw}x${ph}" xc:none \
    -fill '#e6d49a' -draw "ellipse $cx,$cy $(( cx - 2 )),$(( cy - 2 )) 0,360" \
    -fill "$colour" -draw "ellipse $cx,$cy $(( cx - 16 )),$(( cy - 16 )) 0,360" \
    -fill "$shade" -draw "ellipse $(( cx * 6 / 10 )),$(( cy * 6 / 10 )) $(( cx / 5 )),$(( cy / 6 )) 0,360" \
    -draw "ellipse $(( cx * 9 / 10 )),$(( cy * 5 / 10 )) $(( cx / 7 )),$(( cy / 8 )) 0,360" \
    -draw "circle $(( cx * 4 / 10 )),$(( cy * 9 / 10 )) $(( cx * 4 / 10 + 10 )),$(( cy * 9 / 10 ))" \
    -draw "circle $(( cx * 5 / 10 )),$(( cy * 11 / 10 )) $(( cx * 5 / 10 + 8 )),$(( cy * 11 / 10 ))" \
    -type TrueColorAlpha "$textures/map/$name.tga"
  convert -size "${pw}x${ph}" xc:none -fill '#141a24' -draw "ellipse $cx,$cy $(( cx - 2 )),$(( cy - 2 )) 0,360" \
    -type TrueColorAlpha "$textures/map/${name}_dis.tga"
  local sw=$(( pw + 48 )) sh=$(( ph + 48 ))
  convert -size "${sw}x${sh}" xc:none -fill 'rgba(255,250,170,0.6)' \
    -draw "ellipse $(( sw / 2 )),$(( sh / 2 )) $(( sw / 2 - 6 )),$(( sh / 2 - 6 )) 0,360" -blur 0x6 \
    -type TrueColorAlpha "$textures/map/${name}_sel.tga"
}
island_pictures valley 130 100 '#3c9a3c' '#2c7a2c'
island_pictures floating 120 90 '#2aa8a0' '#1c8a84'
island_pictures forest 120 70 '#7a3c9a' '#5a2a78'
island_pictures soon 110 80 '#8a8a8a' '#6e6e6e'
# The island still to come, which the map never opens: a misty outline under its lock, its
# words on it.
convert -size 440x320 xc:none -fill 'rgba(190,200,214,0.55)' -draw 'ellipse 220,160 216,156 0,360' -blur 0x8 \
  -font "$font" -pointsize 40 -gravity center -stroke '#1a2a3a' -strokewidth 6 -annotate +0+70 'Coming soon' \
  -stroke none -fill '#fff6dc' -annotate +0+70 'Coming soon' -type TrueColorAlpha "$textures/map/soon_mist.tga"

# The padlock (36 by 44 units): its shackle above, its body below the middle with a keyhole;
# the body and the shackle apart for the lock's opening animations.
convert -size 72x88 xc:none -fill none -stroke '#9a9aac' -strokewidth 8 -draw 'arc 14,6 58,54 180,360' \
  -draw 'line 14,30 14,40' -draw 'line 58,30 58,40' -stroke none -fill '#c8c8d8' -draw 'roundrectangle 4,36 67,86 8,8' \
  -fill '#30303c' -draw 'circle 36,62 36,56' -draw 'rectangle 33,62 39,76' -type TrueColorAlpha "$textures/map/lock.tga"
convert -size 72x52 xc:none -fill '#c8c8d8' -draw 'roundrectangle 4,2 67,50 8,8' -fill '#30303c' \
  -draw 'circle 36,26 36,20' -draw 'rectangle 33,26 39,40' -type TrueColorAlpha "$textures/map/lock_body.tga"
convert -size 52x40 xc:none -fill none -stroke '#9a9aac' -strokewidth 8 -draw 'arc 4,4 48,52 180,360' \
  -draw 'line 4,28 4,40' -draw 'line 48,28 48,40' -type TrueColorAlpha "$textures/map/lock_arc.tga"
# A track: a sandy band with dark edges and stepping marks off its middle row.
track_picture() {
  local name="$1" w=$(( 4 * $2 ))
  convert -size "${w}x32" xc:none -fill '#8a5a28' -draw "rectangle 0,5 $(( w - 1 )),26" -fill '#c89050' \
    -draw "rectangle 0,8 $(( w - 1 )),23" -fill '#e0b070' \
    -draw "$(for x in $(seq 8 40 $(( w - 16 ))); do printf 'rectangle %d,10 %d,12 ' "$x" $(( x + 14 )); done)" \
    -type TrueColorAlpha "$textures/map/$name.tga"
}
track_picture track_01 130
track_picture track_02 200
track_picture track_03 130
# The titles, light letters with a dark rim, 220 by 44 units (drawn at 0.7 of that).
title_picture() {
  convert -size 440x88 xc:none -font "$font" -pointsize 54 -gravity center -stroke '#1a2a3a' -strokewidth 8 \
    -annotate +0+0 "$2" -stroke none -fill '#fff6dc' -annotate +0+0 "$2" -type TrueColorAlpha "$textures/map/title_$1.tga"
}
title_picture Valley "Valley"
title_picture Floating_Island "Floating Isle"
title_picture Musterious_Forest "Mystic Forest"
title_picture Coming_Soon "Coming soon"
# A cloud of puffs; the storm's clouds dark, its lightning and its glows.
convert -size 200x96 xc:none -fill 'rgba(255,255,255,0.85)' -draw 'ellipse 60,60 48,30 0,360' \
  -draw 'ellipse 110,44 56,38 0,360' -draw 'ellipse 150,62 44,28 0,360' -blur 0x2 -type TrueColorAlpha \
  "$textures/map/cloud.tga"
convert -size 80x48 xc:none -fill '#404048' -draw 'ellipse 40,24 38,22 0,360' -fill '#56565e' \
  -draw 'ellipse 28,14 14,8 0,360' -type TrueColorAlpha "$textures/map/storm.tga"
convert -size 80x48 xc:none -fill none -stroke '#fff070' -strokewidth 4 -draw 'polyline 44,0 32,22 46,22 30,47' \
  -type TrueColorAlpha "$textures/map/bolt.tga"
convert -size 80x48 xc:none -fill 'rgba(255,240,160,0.35)' -draw 'ellipse 40,24 36,20 0,360' -blur 0x4 \
  -type TrueColorAlpha "$textures/map/glow.tga"
# The water over the sea creatures: light wave lines that fade out towards their ends and edges,
# so that no rectangle shows on the sea.
convert -size 600x100 xc:none -fill none -stroke 'rgba(230,245,255,0.6)' -strokewidth 3 \
  -draw "$(for y in 20 50 80; do printf 'bezier 0,%d 75,%d 150,%d bezier 150,%d 225,%d 300,%d bezier 300,%d 375,%d 450,%d bezier 450,%d 525,%d 600,%d ' \
    $y $(( y - 10 )) $y $y $(( y + 10 )) $y $y $(( y - 10 )) $y $y $(( y + 10 )) $y; done)" \
  -channel A -fx 'a * min(1, min(i, w - 1 - i) / 150) * min(1, min(j, h - 1 - j) / 12)' +channel \
  -type TrueColorAlpha "$textures/map/water.tga"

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
  # The sea: 48 units past every place a drag or a view shows.
  quad_at Background "$tex/sea" -112 62 960 498
  quad Podlojka Scenes/podlojka 683 225
  # The buoy floats in the middle of the start view.
  placed Buoy Scenes/buoy -341 62 20 20
  quad_at A_Water_01 "$tex/water" -250 -300 300 50; echo "alphatexture 1"
  quad_at Track_01 "$tex/track_01" -460 140 130 8; echo "alphatexture 1"
  quad_at Track_02 "$tex/track_02" -30 50 200 8; echo "alphatexture 1"
  quad_at Track_03 "$tex/track_03" 420 110 130 8; echo "alphatexture 1"
  placed Coming_Soon_Mist "$tex/soon_mist" 600 250 110 80; echo "alphatexture 1"
  # The reveal covers over tracks 1 and 2, placed by their animations.
  quad A_Alfa_01 "$tex/reveal" 130 16
  quad A_Alfa_02 "$tex/reveal" 200 16
  for island in "${islands[@]}"; do
    set -- $island
    placed "$1" "$tex/$6" "$2" "$3" "$4" "$5"; echo "alphatexture 1"
    placed "${1}_sel" "$tex/${6}_sel" "$2" "$3" "$(( $4 + 12 ))" "$(( $5 + 12 ))"; echo "alphatexture 1"
    placed "${1}_dis" "$tex/${6}_dis" "$2" "$3" "$4" "$5"; echo "alphatexture 1"
    placed "${1}_Lock" "$tex/lock" "$2" "$3" 18 22; echo "alphatexture 1"
    # Each title above its island; the third island's below it, clear of its track and storm.
    title_z=$(( $3 + $5 + 20 )); [ "$1" = Musterious_Forest ] && title_z=$(( $3 - $5 - 20 ))
    placed "Tittle_$1" "$tex/title_$1" "$2" "$title_z" 110 22; echo "alphatexture 1"
  done
  # The locks' opening: body and shackle apart, placed by their animations.
  for k in 1 2; do
    quad "A_Zamok0$k" "$tex/lock_body" 18 13; echo "alphatexture 1"
    quad "A_ZamokDuga0$k" "$tex/lock_arc" 13 10; echo "alphatexture 1"
  done
  n=0
  for cloud in 37 36 35 34 33 32 31 30 29 27 26; do
    placed "A_Oblako_$cloud" "$tex/cloud" "$(( -950 + n * 170 ))" "$(( n % 2 ? 440 : -200 ))" 50 24; echo "alphatexture 1"
    n=$(( n + 1 ))
  done
  n=0
  for storm in A_TuchaGroza_09 A_TuchaGroza_08 A_TuchaGroza_07 A_TuchaGroza_06 A_ZasvetTucha_02 A_ZasvetTucha_01 \
      A_ZasvetMolniya03_02 A_Molniya_03 A_ZasvetMolniya03_01 A_ZasvetMolniya_02 A_Molniya_02 A_ZasvetMolniya_01 \
      A_Molniya_01 A_TuchaGroza_05 A_TuchaGroza_04 A_TuchaGroza_03 A_TuchaGroza_02 A_TuchaGroza_01; do
    # Three rows of storm clouds, lightning and glows over the third island, above its title.
    case "$storm" in A_Molniya*) picture_of=bolt ;; A_Zasvet*) picture_of=glow ;; *) picture_of=storm ;; esac
    placed "$storm" "$tex/$picture_of" "$(( 140 + (n % 6) * 30 ))" "$(( 200 - (n / 6) * 30 ))" 20 12; echo "alphatexture 1"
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
add Background; add A_Water_01; add Track_01; add Track_02; add Track_03; add Coming_Soon_Mist
for island in "${islands[@]}"; do set -- $island; add "$1"; done
add Floating_Island
for island in "${islands[@]}"; do set -- $island; add "${1}_dis"; done
for island in "${islands[@]}"; do set -- $island; add "${1}_sel"; done
for island in "${islands[@]}"; do set -- $island; add "${1}_Lock"; add "Tittle_$1"; done
add A_Alfa_01; add A_Alfa_02
for k in 1 2; do add "A_Zamok0$k"; add "A_ZamokDuga0$k"; done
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

# The exported animations. A track's reveal is a cover in the sea's colour over the part of the
# track still to come, drawn just above the track (Y 10) into the depth buffer, so that the
# track shows only where the cover has drawn back: it shrinks towards the track's far end, then
# stays a sliver past the opening's end (so the track shows while the lock opens). The map
# advances a reveal twice a frame, by its own opening and by the scene's update of every
# object, so its 3 s are 6 s of the animation's time, and 10.4 s in all. A lock's body drops
# and fades, its shackle springs up and fades, in 0.8 s.
reveal() {  # reveal NAME RIGHT Z HALFWIDTH
  awk -v right="$2" -v z="$3" -v w="$4" 'BEGIN {
    print "kind anim"; print "rate 30"; print "duration 10.4"
    for (f = 0; f <= 312; ++f) {
      s = 1 - f / 180; if (s < 0.004) s = 0.004
      printf "frame %.3f 10 %.3f  0 0 1  0 1 0  %.4f 1 1  1  0 0\n", right - w * s, z, s
    }
  }' > "$tmp/$1.txt"
  "$zelanim" "$tmp/$1.txt" "$animations/Main_Map.$1.anim"
}
reveal A_Alfa_01 -330 140 130
reveal A_Alfa_02 170 50 200
lock_opening() {  # lock_opening K X Z
  awk -v x="$2" -v z="$3" 'BEGIN {
    print "kind anim"; print "rate 30"; print "duration 0.8"
    for (f = 0; f <= 24; ++f) {
      s = f / 24
      printf "frame %.3f 0 %.3f  0 0 1  0 1 0  1 1 1  %.3f  0 0\n", x, z - 9 - 24 * s * s, 1 - s
    }
  }' > "$tmp/A_Zamok0$1.txt"
  "$zelanim" "$tmp/A_Zamok0$1.txt" "$animations/Main_Map.A_Zamok0$1.anim"
  awk -v x="$2" -v z="$3" 'BEGIN {
    print "kind anim"; print "rate 30"; print "duration 0.8"
    for (f = 0; f <= 24; ++f) {
      s = f / 24; a = 0.9 * s
      printf "frame %.3f 0 %.3f  %.4f 0 %.4f  0 1 0  1 1 1  %.3f  0 0\n", x + 10 * s, z + 12 + 30 * s, sin(a), cos(a), 1 - s
    }
  }' > "$tmp/A_ZamokDuga0$1.txt"
  "$zelanim" "$tmp/A_ZamokDuga0$1.txt" "$animations/Main_Map.A_ZamokDuga0$1.anim"
}
lock_opening 1 -270 130
lock_opening 2 225 -30
island_map_surf_animations "$animations" "$zelanim"
anim_objects="$scenes/Main_Map_anim.xml"
[ -f "$anim_objects" ] || printf '<?xml version="1.0" encoding="utf-8"?>\n<Objects>\n</Objects>\n' > "$anim_objects"
if ! grep -q '"A_Alfa_01"' "$anim_objects"; then
  {
    for name in A_Alfa_01 A_Alfa_02 A_Zamok01 A_ZamokDuga01 A_Zamok02 A_ZamokDuga02; do
      printf '  <Object Type="MAX_ANIM" NameObj="%s">\n    <Properties NameModel="%s">\n' "$name" "$name"
      printf '      <Anim FileAnim="Main_Map" NameAnim="%s"/>\n    </Properties>\n  </Object>\n' "$name"
    done
  } > "$tmp/anim_objects.xml"
  awk -v add="$tmp/anim_objects.xml" '/<\/Objects>/ { while ((getline line < add) > 0) print line } { print }' \
    "$anim_objects" > "$tmp/objects.xml"
  mv "$tmp/objects.xml" "$anim_objects"
fi

# The island maps' grounds over the plain ones of make-starter-scenes.sh: the island's land with
# a lagoon in its middle, whose shore the surf rings (island-map.sh), the shore sandy. One pixel
# is two units.
lagoon_picture() {  # lagoon_picture N LAND HALFWIDTH
  local n="$1" land="$2" w="$3" sx sz
  read -r sx sz <<< "$(island_map_surf_size "$n")"
  local cx="$(( w / 2 ))" rx=$(( sx * 40 / 100 )) rz=$(( sz * 40 / 100 ))
  convert -size "${w}x450" "xc:$land" -fill '#e6d49a' -draw "ellipse $cx,225 $(( rx + 8 )),$(( rz + 8 )) 0,360" \
    -fill '#2a78b8' -draw "ellipse $cx,225 $rx,$rz 0,360" -type TrueColorAlpha "$textures/island_$n.tga"
}
lagoon_picture 1 '#c08030' 983
lagoon_picture 2 '#40a040' 683
lagoon_picture 3 '#a04070' 683

# Islands 2 and 3's craft objects, laid out as the first island's (make-starter-story.sh): the
# base "S_Default"; per step k (01 to 05) its whole piece "S_Step_k" on the base with its
# highlight "S_Step_k_Sel", its broken piece "S_Step_k_broken" in the row below with its hover
# highlight "S_Step_k_broken_Sel"; the drop area "T_Push" and the broken pieces' click areas
# "T_Step_k". Coral's pieces are warm, Storm's cold.
story="$data/Data/Textures/Story"
craft_object() {  # craft_object NAME BASE WHOLE1..5 BROKEN1..5
  local name="$1" stem k n wx bx
  stem="$(echo "$1" | tr '[:upper:]' '[:lower:]')"
  convert -size 16x16 "xc:$2" -type TrueColorAlpha "$story/${stem}_base.tga"
  convert -size 16x16 xc:'#f0e060' -type TrueColorAlpha "$story/${stem}_sel.tga"
  convert -size 16x16 xc:'#ffffff' -type TrueColorAlpha "$story/${stem}_broken_sel.tga"
  shift 2
  for k in 1 2 3 4 5; do
    convert -size 16x16 "xc:${!k}" -type TrueColorAlpha "$story/${stem}_whole_$k.tga"
    n=$(( k + 5 ))
    convert -size 16x16 "xc:${!n}" -type TrueColorAlpha "$story/${stem}_broken_$k.tga"
  done
  {
    echo "kind ZELM"
    quad S_Default "Story/${stem}_base" 260 80; echo "transform 1 0 0 0 0 1 0 0 0 0 1 0 0 0 120 1"
    for k in 1 2 3 4 5; do
      n=$(printf '%02d' "$k"); wx=$(( -200 + 100 * (k - 1) )); bx=$(( -260 + 130 * (k - 1) ))
      quad "S_Step_${n}_Sel" "Story/${stem}_sel" 44 44; echo "transform 1 0 0 0 0 1 0 0 0 0 1 0 $wx 0 120 1"
      quad "S_Step_$n" "Story/${stem}_whole_$k" 38 38; echo "transform 1 0 0 0 0 1 0 0 0 0 1 0 $wx 0 120 1"
      quad "S_Step_${n}_broken_Sel" "Story/${stem}_broken_sel" 46 32; echo "transform 1 0 0 0 0 1 0 0 0 0 1 0 $bx 0 -200 1"
      quad "S_Step_${n}_broken" "Story/${stem}_broken_$k" 40 26; echo "transform 1 0 0 0 0 1 0 0 0 0 1 0 $bx 0 -200 1"
    done
  } > "$tmp/${name}_Craft.txt"
  "$zelmodel" "$tmp/${name}_Craft.txt" "$models/${name}_Craft.ZELM"
  {
    echo "kind ZELT"
    pick_area T_Push 260 80 0 120
    for k in 1 2 3 4 5; do pick_area "T_Step_$(printf '%02d' "$k")" 40 26 $(( -260 + 130 * (k - 1) )) -200; done
  } > "$tmp/${name}_Craft_t.txt"
  "$zelmodel" "$tmp/${name}_Craft_t.txt" "$models/${name}_Craft.ZELT"
}
craft_object Coral '#7a4a3a' '#f07050' '#f0a040' '#e05080' '#f0d060' '#c06040' \
  '#904030' '#906020' '#803050' '#908030' '#703020'
craft_object Storm '#3a4a5a' '#6080d0' '#40b0d0' '#8090a0' '#a070e0' '#50d0b0' \
  '#304070' '#206070' '#505860' '#604080' '#307060'

# The map's sounds: a lock rattle, a lock springing open and the move to a new island.
sound() {
  local name="$1" seconds="$2"; shift 2
  sox -n -r 44100 -c 1 -b 16 "$tmp/$name.wav" synth "$seconds" "$@"
  oggenc -Q -q 4 -o "$sounds/$name.ogg" "$tmp/$name.wav"
}
sound Zamochek_1 0.6 square 220 vol 0.3
sound Zamochek_2 0.8 sine 600-1200 vol 0.4
sound Peremeschaemsya 1.0 sine 300-500 vol 0.3
