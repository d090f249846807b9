# Sourced by make-starter-scenes.sh and make-starter-worldmap.sh: the island maps' pictures and
# sounds. Their models, pick areas and render lists are placed by data/SceneLayout/Island_N.txt
# and IslandMap.inc (zelscene), which the functions here read the places and sizes from:
#   island_map_place I       the place (X Z) of level point I (1 to 20)
#   island_map_surf_size N   the half width and height of island N's surf ring
#   island_map_textures      the pictures of the points, stars, numbers, craft site and surf
#   island_map_surf_animations DIR ZELANIM   the surf's key files
#   island_map_sounds DIR    the map's sounds (sox, oggenc), named in the sound table
# The surf "A_Priboy_01_anim" and "A_Priboy_02_anim" rings the lagoon's shore, so that the world
# map, which draws an island's surf about its island at half size or so, rings the island there.
# Needs ImageMagick's convert, and $textures and $tmp.
island_map_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
island_map_layout="$island_map_dir/data/SceneLayout"

# The place (X Z) of level point I (1 to 20).
island_map_place() {
  awk -v name="$(printf 'Point%02d' "$1")" '$1 == "place" && $2 == name { print $3, $4 }' "$island_map_layout/IslandMap.inc"
}
island_map_font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
# The half width and height of island N's surf ring, as its placement gives it.
island_map_surf_size() {
  awk '$1 == "quad" && $2 == "A_Priboy_01_anim" { print $4, $5 }' "$island_map_layout/Island_$1.txt"
}

island_map_textures() {
  # Made once a run, for all three islands.
  [ -n "${island_map_textures_made:-}" ] && return 0
  island_map_textures_made=1
  convert -size 32x32 xc:none -fill '#2050c0' -draw 'circle 15.5,15.5 15.5,1' -type TrueColorAlpha "$textures/map_point.tga"
  # A foam ring, drawn twice as large as it shows at 1366 by 900 on the island map.
  convert -size 256x256 xc:none -fill none -stroke 'rgba(236,248,255,0.85)' -strokewidth 10 \
    -draw 'ellipse 127.5,127.5 118,118 0,360' -stroke 'rgba(200,232,250,0.5)' -strokewidth 6 \
    -draw 'ellipse 127.5,127.5 104,104 0,360' -type TrueColorAlpha "$textures/map_surf.tga"
  convert -size 32x32 xc:none -fill '#606060' -draw 'circle 15.5,15.5 15.5,3' -type TrueColorAlpha "$textures/map_star_def.tga"
  convert -size 32x32 xc:none -fill '#ffd020' -draw 'circle 15.5,15.5 15.5,1' -type TrueColorAlpha "$textures/map_star_sel.tga"
  convert -size 32x32 xc:none -fill none -stroke '#fff080' -strokewidth 4 -draw 'rectangle 2,2 29,29' -type TrueColorAlpha "$textures/map_hover.tga"
  # The craft site's highlight, drawn over the site while the pointer is on it: a warm lantern
  # light pooled on the ground round the site, in a ring of cream light with a gold glow (the
  # ring's top, 43 units above the middle, is opaque), twice its 128 by 108 units.
  convert -size 256x216 xc:none \( -size 256x216 radial-gradient:'rgba(255,214,120,0.55)'-'rgba(255,214,120,0)' \) \
    -compose over -composite \( -size 256x216 xc:none -fill none -stroke 'rgba(255,200,80,0.8)' -strokewidth 18 \
    -draw 'ellipse 128,108 112,86 0,360' -blur 0x4 \) -compose over -composite -fill none -stroke '#fff8d0' \
    -strokewidth 10 -draw 'ellipse 128,108 112,86 0,360' -type TrueColorAlpha "$textures/map_craft_sel.tga"
  local i
  # The level numbers 1 to 60, dark on a light plate, twice their size at 1366 by 900.
  for i in $(seq 1 60); do
    convert -size 56x44 xc:none -fill '#f4f4f4' -draw 'roundrectangle 0,0 55,43 8,8' -font "$island_map_font" \
      -pointsize 28 -fill '#14284a' -gravity center -annotate +0+3 "$i" -type TrueColorAlpha \
      "$textures/map_number_$i.tga"
  done
  # The craft site: a plank platform (the base), and the pieces stacked on it as planks in
  # lighter woods, each with its grain.
  convert -size 120x60 xc:none -fill '#784628' -draw 'roundrectangle 0,0 119,59 4,4' -stroke '#4a2e16' -strokewidth 1 \
    -draw 'line 6,20 113,20 line 6,40 113,40 line 40,3 40,17 line 85,23 85,37 line 60,43 60,56' \
    -type TrueColorAlpha "$textures/map_craft_0.tga"
  for i in 1 2 3 4 5; do
    convert -size 20x60 xc:none -fill "rgb($(( 130 + 20 * i )),$(( 80 + 14 * i )),$(( 40 + 6 * i )))" \
      -draw 'roundrectangle 1,0 18,59 4,4' -stroke 'rgba(60,36,16,0.6)' -strokewidth 1 \
      -draw 'line 7,4 7,55 line 13,8 13,50' -type TrueColorAlpha "$textures/map_craft_$i.tga"
  done
}

# The surf's key files, Data/Animation/Island_N.A_Priboy_01_anim.anim and _02_, for islands 1
# to 3 into the animation folder given: a ring that swells out from the shore and fades in 2.5 s,
# the second a little wider and slower.
island_map_surf_animations() {
  local animations="$1" zelanim="$2" n k
  mkdir -p "$animations"
  for n in 1 2 3; do
    for k in 1 2; do
      awk -v k="$k" 'BEGIN {
        duration = 2.0 + 0.5 * k; frames = int(duration * 30)
        print "kind anim"; print "rate 30"; print "duration " duration
        for (f = 0; f <= frames; ++f) {
          s = f / frames; g = 0.96 + 0.08 * k * s
          a = s < 0.2 ? s / 0.2 : (1 - s) / 0.8
          printf "frame 0 0 0  0 0 1  0 1 0  %.4f 1 %.4f  %.3f  0 0\n", g, g, a
        }
      }' > "$tmp/surf_${n}_${k}.txt"
      "$zelanim" "$tmp/surf_${n}_${k}.txt" "$animations/Island_$n.A_Priboy_0${k}_anim.anim"
    done
  done
}

island_map_sounds() {
  local sounds="$1"
  mkdir -p "$sounds"
  island_map_sound() {
    local name="$1"; shift
    sox -n -r 44100 -c 1 -b 16 "$tmp/$name.wav" synth "$@"
    oggenc -Q -q 4 -o "$sounds/$name.ogg" "$tmp/$name.wav"
  }
  island_map_sound Zvezda_1_na_karte 0.2 sine 880 vol 0.4
  island_map_sound Zvezda_2_na_karte 0.2 sine 1047 vol 0.4
  island_map_sound Zvezda_3_na_karte 0.2 sine 1319 vol 0.4
  island_map_sound Poyavlyaetsya_tochka_urovnya 0.3 sine 440-880 vol 0.4
  island_map_sound Stavitsya_lokatciya 0.4 sine 660-330 vol 0.4
  island_map_sound Pereskakivaem_na_lokatciyu 0.3 sine 520-780 vol 0.4
}
