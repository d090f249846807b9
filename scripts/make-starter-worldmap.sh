#!/usr/bin/env bash
# Makes the starter pack's world map pictures, animations and sounds into the data folder given
# (its scene, models, pick areas and voyage paths are placed by data/SceneLayout/Main_Map.txt):
# its exported animations (zelanim: the tracks' reveals "A_Alfa_01"/"_02", the locks springing
# open "A_Zamok01"/"_02" with their shackles "A_ZamokDuga01"/"_02", and the island maps' surf,
# see island-map.sh); islands 2 and 3's craft objects (Coral_Craft and Storm_Craft .ZELM/.ZELT,
# made as make-starter-story.sh makes Sea_Craft), the pictures (ImageMagick, drawn twice their
# size at 1366 by 900, the titles in DejaVu Sans) and the map's sounds (sox, oggenc). The islands
# list and the sound table entries are hand-written (data/Data/Info/MainMapInfo.xml,
# data/DataUnpack/Sounds/Sounds.xml).
set -euo pipefail
data="${1:?usage: make-starter-worldmap.sh DATADIR ZELMODEL ZELANIM}"
zelmodel="${2:?usage: make-starter-worldmap.sh DATADIR ZELMODEL ZELANIM}"
zelanim="${3:?usage: make-starter-worldmap.sh DATADIR ZELMODEL ZELANIM}"
models="$data/Data/Models"
textures="$data/Data/Textures/Scenes"
animations="$data/Data/Animation"
sounds="$data/DataUnpack/Sounds"
mkdir -p "$models" "$textures/map" "$sounds" "$animations" "$data/Data/Textures/Story"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

. "$(dirname "$0")/model-quad.sh"
. "$(dirname "$0")/island-map.sh"
. "$(dirname "$0")/art/island.sh"
. "$(dirname "$0")/art/cloud.sh"
. "$(dirname "$0")/art/fire.sh"
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf

. "$(dirname "$0")/art/map-sea.sh"
# The night sea (scripts/art/map-sea.sh) in its plain blue where the tracks' covers lie and where
# the tests read it: the two revealed tracks (track 1 from X -590 to -330 at Z 140, track 2 from
# -230 to 170 at Z 50), the three titles the map's tests read, and the spots of the views' edges
# and corners the scene switch's tests read. A track's cover is that plain blue, so that it
# does not show on the sea before it draws back.
sea_plain='#183668'
map_sea "$textures/map/sea.tga" "$sea_plain" -605,-315,124,156 -245,185,34,66 \
  -775,-525,238,302 -395,-145,208,272 60,310,-152,-88 \
  -1020,-988,46,78 300,332,46,78 -1030,-998,486,518 260,292,-354,-322
convert -size 16x16 "xc:$sea_plain" -type TrueColorAlpha "$textures/map/reveal.tga"
# The buoy, 40 by 40 units: a gold float with a red band on its own ripple, a small lantern on
# top with a warm glow.
convert -size 80x80 xc:none \
  -fill 'rgba(230,245,255,0.45)' -draw 'ellipse 40,64 34,9 0,360' -fill "$sea_plain" -draw 'ellipse 40,62 30,7 0,360' \
  -fill '#3a2a10' -draw 'ellipse 40,58 27,10 0,360' \
  -fill '#ffd700' -draw 'ellipse 40,56 25,9 0,360' -draw 'polygon 22,56 30,28 50,28 58,56' \
  -fill '#b02a20' -draw 'polygon 25,46 27,38 53,38 55,46' -fill '#fff4b0' -draw 'polygon 30,29 33,29 27,54 24,54' \
  -fill '#3a2a10' -draw 'rectangle 33,10 35,24' -draw 'rectangle 45,10 47,24' \
  \( -size 80x80 xc:none -fill 'rgba(255,190,80,0.8)' -draw 'circle 40,17 40,3' -blur 0x4 \) -compose over -composite \
  -fill '#fff0a0' -draw 'rectangle 36,12 44,23' -fill '#ffffff' -draw 'rectangle 38,14 42,20' \
  -fill '#3a2a10' -draw 'rectangle 31,24 49,28' -draw 'polygon 31,11 40,4 49,11' \
  -type TrueColorAlpha "$textures/buoy.tga"

# An island of half size W by H units, its ground of COLOUR and SHADE, its relief and plants of
# KIND (scripts/art/island.sh); SPOTS (units from its middle, Z up) keep its ground plain where
# the map's tests read it. Its dark overlay, drawn instead of it while it is locked, is the same
# island dimmed (with the two lines given, if any), its highlight a soft glow 24 units wider each
# side. Pixels are twice the units.
island_pictures() {
  local name="$1" w="$2" h="$3" colour="$4" shade="$5" kind="$6" seed="$7" spots=() x z
  local pw=$(( 4 * w )) ph=$(( 4 * h )) cx=$(( 2 * w )) cy=$(( 2 * h ))
  for x in ${8:-}; do
    z="${x#*,}"; x="${x%,*}"; spots+=("$(( cx + 2 * x ))" "$(( cy - 2 * z ))")
  done
  world_island "$textures/map/$name.tga" "$pw" "$ph" "$colour" "$shade" "$kind" "$seed" "${spots[@]}"
  # The dark overlay of a locked island says how it opens, above and below its padlock (the
  # lock stands 22 units either side of the middle), in light letters 13 units high.
  local words=()
  [ -n "${9:-}" ] && words=(-font "$font" -pointsize 26 -gravity center -stroke '#0a0e18' -strokewidth 5
    -annotate +0-72 "$9" -annotate +0+60 "${10}" -stroke none -fill '#f0e6c8' -annotate +0-72 "$9" -annotate +0+60 "${10}")
  world_island_shade "$textures/map/${name}_dis.tga" "$textures/map/$name.tga" '#080c1a' 62 "${words[@]}"
  # The halo's picture leaves room for the blur's whole fall-off (three times its radius), so
  # that no straight edge of the picture shows.
  local sw=$(( pw + 96 )) sh=$(( ph + 96 ))
  convert -size "${sw}x${sh}" xc:none -fill 'rgba(255,250,170,0.6)' \
    -draw "ellipse $(( sw / 2 )),$(( sh / 2 )) $(( sw / 2 - 30 )),$(( sh / 2 - 30 )) 0,360" -blur 0x6 \
    -type TrueColorAlpha "$textures/map/${name}_sel.tga"
}
island_pictures valley 130 100 '#3c9a3c' '#2c7a2c' valley 1 "0,-38"
island_pictures floating 120 90 '#2aa8a0' '#1c8a84' coral 2 "60,0" "To open, craft the" "object of Valley"
island_pictures forest 120 70 '#7a3c9a' '#5a2a78' forest 3 "51,-18" "To open, craft the" "object of Floating Isle"
island_pictures soon 110 80 '#8a8a8a' '#6e6e6e' bare 4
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
# Four clouds of their own shapes and sizes (scripts/art/cloud.sh); the storm's clouds dark, its
# lightning and its glows.
for k in 1 2 3 4; do world_cloud "$textures/map/cloud_$k.tga" "$k"; done
for k in 1 2; do storm_cloud "$textures/map/storm_$k.tga" "$k"; done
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
lock_opening 2 185 -30
island_map_surf_animations "$animations" "$zelanim"

# The island maps' grounds over the plain ones of make-starter-scenes.sh: the island's land with
# a lagoon in its middle, whose shore the surf rings (island-map.sh), and a trail that joins the
# twenty level points in their order (island_map_place), a clearing round each point. One pixel
# is two units. The land is its colour with grain, darker and lighter patches and the island's
# own plants and rocks; the trail, the clearings and a few spots the tests read at the view's
# edges keep the land's plain colour, so that a closed point shows on bare ground.
#   lagoon_picture N LAND WIDTH DARK LIGHT SHORE RIM KIND
lagoon_picture() {
  local n="$1" land="$2" w="$3" dark="$4" light="$5" shore="$6" rim="$7" kind="$8" sx sz i x z
  read -r sx sz <<< "$(island_map_surf_size "$n")"
  local cx="$(( w / 2 ))" rx=$(( sx * 40 / 100 )) rz=$(( sz * 40 / 100 ))
  local trail="" points=""
  for i in $(seq 1 20); do
    read -r x z <<< "$(island_map_place "$i")"
    trail+="${trail:+ L} $(( cx + x / 2 )),$(( 225 - z / 2 ))"; points+=" $(( cx + x / 2 )) $(( 225 - z / 2 ))"
  done
  # The spots kept plain besides the trail: the left and right edges and the view's sides at the
  # lagoon's height, above the lagoon in the middle, beside the flag flying in to the first
  # point, by the craft site and above it at the top of its highlight's ring (the highlight shows
  # over them), and where the world map's view shows this ground in its place.
  local spots="0 5 0 225 0 445 $(( w - 1 )) 5 $(( w - 1 )) 225 $(( w - 1 )) 445 $(( cx - 332 )) 225 $(( cx + 328 )) 225"
  spots+=" $cx 100 $(( cx - 169 )) 303 $(( cx + 212 )) 173 $(( cx + 240 )) 174 $(( cx - 312 )) 194"
  local g="$tmp/ground_$n"
  # Grain and patches over the land.
  convert -size "${w}x450" xc:gray50 -seed "$n" +noise Random -colorspace gray -blur 0x1 -auto-level +level 44%,56% \
    \( -size "${w}x450" xc:gray50 -seed "$(( n + 10 ))" +noise Random -colorspace gray -blur 0x5 -auto-level +level 35%,65% \) \
    -compose softlight -composite "$g.grain.png"
  awk -v w="$w" -v seed="$n" -v dark="$dark" -v light="$light" -v spots="$spots" 'BEGIN {
    srand(seed); ns = split(spots, s, " ")
    for (k = 0; k < 34; ++k) {
      x = rand() * w; y = rand() * 450; a = 20 + rand() * 60; b = 12 + rand() * 30
      near = 0
      for (i = 1; i < ns; i += 2) if (((x - s[i]) / (a + 50)) ^ 2 + ((y - s[i + 1]) / (b + 50)) ^ 2 < 1) near = 1
      if (!near) printf "fill %s ellipse %d,%d %d,%d 0,360 ", (k % 2 ? dark : light), x, y, a, b
    }
  }' > "$g.patches.mvg"
  convert -size "${w}x450" "xc:$land" "$g.grain.png" -compose softlight -composite \
    \( -size "${w}x450" xc:none -draw "$(cat "$g.patches.mvg")" -blur 0x16 \) -compose over -composite \
    -fill none -stroke "$rim" -strokewidth 22 -draw "stroke-linejoin round path 'M$trail'" -stroke none -fill "$rim" \
    -draw "$(printf 'circle %d,%d %d,%d ' $(for p in $points; do echo "$p"; done | paste - - | awk '{ print $1, $2, $1 + 19, $2 }'))" \
    "$g.land.png"
  # The plain parts: the trail's middle, the clearings, the spots.
  convert -size "${w}x450" xc:black -fill none -stroke white -strokewidth 14 -draw "stroke-linejoin round path 'M$trail'" -stroke none -fill white \
    -draw "$(printf 'circle %d,%d %d,%d ' $(for p in $points; do echo "$p"; done | paste - - | awk '{ print $1, $2, $1 + 15, $2 }'))" \
    -draw "$(printf 'circle %d,%d %d,%d ' $(for p in $spots; do echo "$p"; done | paste - - | awk '{ print $1, $2, $1 + 18, $2 }'))" \
    -blur 0x3 "$g.mask.png"
  # The island's plants and rocks, off the lagoon, the trail and the spots.
  awk -v w="$w" -v cx="$cx" -v rx="$rx" -v rz="$rz" -v seed="$n" -v kind="$kind" -v spots="$spots $points" 'BEGIN {
    srand(seed * 7 + 3); ns = split(spots, s, " ")
    placed = 0
    for (tries = 0; tries < 4000 && placed < 26; ++tries) {
      x = 16 + rand() * (w - 32); y = 20 + rand() * 410
      dx = (x - cx) / (rx + 40); dy = (y - 225) / (rz + 40)
      if (dx * dx + dy * dy < 1) continue
      if (y > 290 && x > cx - 320 && x < cx + 320) continue
      near = 0
      for (k = 1; k < ns; k += 2) if ((x - s[k]) ^ 2 + (y - s[k + 1]) ^ 2 < 40 * 40) near = 1
      for (k = 0; k < placed; ++k) if ((x - px[k]) ^ 2 + (y - py[k]) ^ 2 < 50 * 50) near = 1
      if (near) continue
      px[placed] = x; py[placed] = y; ++placed
      r = rand()
      if (kind == "sea") what = r < 0.45 ? "palm" : r < 0.7 ? "rock" : "tuft"
      else if (kind == "coral") what = r < 0.35 ? "bush" : r < 0.6 ? "palm" : r < 0.8 ? "coral" : "tuft"
      else what = r < 0.6 ? "rock" : r < 0.8 ? "crag" : "tuft"
      if (what == "palm") {
        printf "fill rgba(0,0,0,0.25) ellipse %d,%d 14,5 0,360 ", x + 4, y + 2
        printf "fill none stroke #6a4422 stroke-width 4 path \"M %d,%d Q %d,%d %d,%d\" ", x, y, x + 8, y - 14, x + 3, y - 28
        for (a = 0; a < 6; ++a) {
          t = a * 3.14159 / 3 + 0.3; ex = x + 3 + 18 * cos(t); ey = y - 28 + 10 * sin(t) + 4
          printf "stroke %s stroke-width 4 path \"M %d,%d Q %d,%d %d,%d\" ", (a % 2 ? "#2e7a2a" : "#3c9a34"), x + 3, y - 28,
            x + 3 + 10 * cos(t), y - 34 + 6 * sin(t), ex, ey
        }
        printf "stroke none fill #5a3a18 circle %d,%d %d,%d ", x + 3, y - 28, x + 6, y - 28
      } else if (what == "rock") {
        sz = 6 + rand() * 8
        printf "stroke none fill rgba(0,0,0,0.25) ellipse %d,%d %d,%d 0,360 ", x + 3, y + 3, sz + 2, sz * 0.6
        printf "fill %s ellipse %d,%d %d,%d 0,360 ", (kind == "storm" ? "#4a4450" : "#7a7060"), x, y, sz, sz * 0.7
        printf "fill %s ellipse %d,%d %d,%d 0,360 ", (kind == "storm" ? "#6a6474" : "#a09880"), x - sz / 3, y - sz / 4, sz / 2, sz / 3
      } else if (what == "crag") {
        printf "stroke none fill rgba(0,0,0,0.3) polygon %d,%d %d,%d %d,%d ", x - 14, y + 4, x + 18, y + 4, x + 4, y - 6
        printf "fill #3e3844 polygon %d,%d %d,%d %d,%d %d,%d ", x - 14, y + 2, x - 4, y - 22, x + 6, y - 12, x + 14, y + 2
        printf "fill #5e5868 polygon %d,%d %d,%d %d,%d ", x - 4, y - 22, x - 1, y + 2, x - 12, y + 2
      } else if (what == "bush") {
        printf "stroke none fill rgba(0,0,0,0.25) ellipse %d,%d 14,5 0,360 ", x + 3, y + 4
        printf "fill #2a7a2a circle %d,%d %d,%d fill #389638 circle %d,%d %d,%d fill #48aa44 circle %d,%d %d,%d ",
          x - 5, y, x + 3, y, x + 5, y - 2, x + 13, y - 2, x, y - 6, x + 6, y - 6
      } else if (what == "coral") {
        printf "fill none stroke #f08088 stroke-width 3 path \"M %d,%d L %d,%d L %d,%d M %d,%d L %d,%d M %d,%d L %d,%d\" ",
          x, y, x, y - 10, x - 6, y - 18, x, y - 10, x + 7, y - 17, x - 3, y - 14, x - 9, y - 12
        printf "stroke none fill #f8b0a8 circle %d,%d %d,%d circle %d,%d %d,%d ", x - 6, y - 18, x - 4, y - 18, x + 7, y - 17, x + 9, y - 17
      } else {
        c = kind == "storm" ? "#6a6a4a" : kind == "coral" ? "#2c802c" : "#7a8a30"
        printf "fill none stroke %s stroke-width 2 path \"M %d,%d L %d,%d M %d,%d L %d,%d M %d,%d L %d,%d\" stroke none ",
          c, x, y, x - 5, y - 10, x + 2, y, x + 2, y - 12, x + 4, y, x + 9, y - 9
      }
    }
  }' > "$g.plants.mvg"
  # Lantern glows between the points, warm on the trail.
  local lanterns
  lanterns="$(for p in $points; do echo "$p"; done | paste - - | awk 'NR > 1 {
      x = (px + $1) / 2; y = (py + $2) / 2
      printf "fill rgba(255,200,90,0.55) circle %d,%d %d,%d ", x, y, x + 6, y } { px = $1; py = $2 }')"
  local lantern_cores
  lantern_cores="$(for p in $points; do echo "$p"; done | paste - - | awk 'NR > 1 {
      x = (px + $1) / 2; y = (py + $2) / 2
      printf "fill #5a3a1a circle %d,%d %d,%d fill #ffe8a0 circle %d,%d %d,%d ", x, y, x + 3, y, x, y, x + 2, y } { px = $1; py = $2 }')"
  # Island 1's two fires burn on beds of logs in rings of stones (scripts/art/fire.sh), under
  # their flames' feet.
  local beds=""
  [ "$n" = 1 ] && beds="$(campfire_at $(( cx - 300 )) 313 52) $(campfire_at $(( cx + 260 )) 298 30)"
  convert "$g.land.png" \( -size "${w}x450" "xc:$land" \) "$g.mask.png" -compose over -composite \
    -draw "$(cat "$g.plants.mvg")" ${beds:+-draw "$beds"} \
    \( -size "${w}x450" xc:none -draw "$lanterns" -blur 0x4 \) -compose over -composite -draw "$lantern_cores" \
    \( -size "${w}x450" xc:none -fill "$shore" -draw "ellipse $cx,225 $(( rx + 10 )),$(( rz + 10 )) 0,360" \
       -fill "$rim" -draw "ellipse $cx,225 $(( rx + 2 )),$(( rz + 2 )) 0,360" \
       -fill '#7cc4e0' -draw "ellipse $cx,225 $rx,$rz 0,360" \
       -fill '#4a9ccc' -draw "ellipse $cx,225 $(( rx - 12 )),$(( rz - 10 )) 0,360" \
       -fill '#2a78b8' -draw "ellipse $cx,225 $(( rx - 24 )),$(( rz - 20 )) 0,360" -blur 0x3 \) -compose over -composite \
    -type TrueColorAlpha "$textures/island_$n.tga"
}
lagoon_picture 1 '#c08030' 983 '#9a6420' '#e0a858' '#f0dca0' '#d8b070' sea
lagoon_picture 2 '#40a040' 683 '#2a7a30' '#70c060' '#f4a8a0' '#d88878' coral
lagoon_picture 3 '#a04070' 683 '#5a2a48' '#b86890' '#8a8090' '#6a5868' storm

# Islands 2 and 3's craft objects (Coral_Craft and Storm_Craft .ZELM/.ZELT), laid out as the first
# island's lantern (art/craft-object.sh): Floating Isle's shell lamp and Mystic Forest's star lamp.
. "$(dirname "$0")/art/craft-shell-lamp.sh"
. "$(dirname "$0")/art/craft-star-lamp.sh"
story="$data/Data/Textures/Story"
craft_shell_lamp "$story" coral "The shell lamp of Floating Isle" "$tmp/Coral_Craft.txt" "$tmp/Coral_Craft_t.txt"
craft_star_lamp "$story" storm "The star lamp of Mystic Forest" "$tmp/Storm_Craft.txt" "$tmp/Storm_Craft_t.txt"
for name in Coral Storm; do
  "$zelmodel" "$tmp/${name}_Craft.txt" "$models/${name}_Craft.ZELM"
  "$zelmodel" "$tmp/${name}_Craft_t.txt" "$models/${name}_Craft.ZELT"
done

# The map's sounds: a lock rattle, a lock springing open and the move to a new island.
sound() {
  local name="$1" seconds="$2"; shift 2
  sox -n -r 44100 -c 1 -b 16 "$tmp/$name.wav" synth "$seconds" "$@"
  oggenc -Q -q 4 -o "$sounds/$name.ogg" "$tmp/$name.wav"
}
sound Zamochek_1 0.6 square 220 vol 0.3
sound Zamochek_2 0.8 sine 600-1200 vol 0.4
sound Peremeschaemsya 1.0 sine 300-500 vol 0.3
