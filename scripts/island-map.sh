# Sourced by make-starter-scenes.sh: the island maps' parts of an island scene, for the island
# number given, from the list of names data/IslandMaps/Names.txt and the island's craft models
# in data/Data/Info/IslandsInfo.xml:
#   island_map_models N      model-tool text of the map's models (craft models at the origin,
#                            so that they stand on "T_Craft"; the shared point models at the
#                            origin; each number model at its point)
#   island_map_render N [DECOR]  the render list entries and the pick areas of the scene file,
#                            the decorations' entries DECOR over the surf and under the map
#   island_map_picks N       model-tool text of the triangle file
#   island_map_objects N     the objects file entries (the flag, a looping video)
#   island_map_sounds DIR    the map's sounds (sox, oggenc), named in the sound table
# The twenty level points lie along a path in two rows across the lower third of the view, below
# the lagoon in the island's middle (make-starter-worldmap.sh draws it); each
# number model shows its level's number (island N counts 20 (N - 1) + 1 to 20 N). The surf
# "A_Priboy_01_anim" and "A_Priboy_02_anim" rings the lagoon's shore, so that the world map,
# which draws an island's surf about its island at half size or so, rings the island there; its
# animations are made by island_map_surf_animations (with zelanim, from make-starter-worldmap.sh).
# Needs quad and quad_at (model-quad.sh), ImageMagick's convert, and $textures and $tmp.
island_map_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
island_map_names="$island_map_dir/data/IslandMaps/Names.txt"
island_map_info="$island_map_dir/data/Data/Info/IslandsInfo.xml"
# Each island flies its own flag (island_flag_name: the clips of make-starter-videos.sh).
. "$island_map_dir/scripts/art/flag.sh"

# The names of one kind of the list, with "%.2d" expanded for the twenty points.
island_map_list() {
  local kind="$1" name i
  while read -r k name; do
    [ "$k" = "$kind" ] || continue
    if [ "${name/\%.2d/}" != "$name" ]; then
      for i in $(seq 1 20); do printf "${name/\%.2d/%02d}\n" "$i"; done
    else
      echo "$name"
    fi
  done < <(grep -v '^#' "$island_map_names")
}

# The place (X Z) of level point I (1 to 20).
island_map_place() {
  local i=$(( $1 - 1 )) col row
  row=$(( i / 10 )); col=$(( i % 10 ))
  if [ "$row" -eq 0 ]; then
    echo "$(( -558 + 124 * col )) $(( -340 + (col % 2) * 30 ))"
  else
    echo "$(( 558 - 124 * col )) $(( -232 - (col % 2) * 30 ))"
  fi
}
island_map_craft_x=480
island_map_craft_z=60
island_map_font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
# The island map's render list line that ends its decorations (see island_map_render).
island_map_decorations_end='<!-- decorations end -->'

# The half width and height of island N's surf ring: about 1.1 times its island's half size on
# the world map divided by the world map's surf scale of that island (0.47, 0.55, 0.5).
island_map_surf_size() {
  case "$1" in
    1) echo "304 234" ;;
    2) echo "240 180" ;;
    *) echo "264 154" ;;
  esac
}

# The island's craft models, as the islands file names them, in order of appearance.
island_map_craft_models() {
  awk -v id="$1" '
    /<Island / { inside = ($0 ~ "Id=\"" id "\"") }
    /<\/Island>/ { inside = 0 }
    inside && match($0, /Model Name="[^"]*"/) {
      name = substr($0, RSTART + 12, RLENGTH - 13)
      if (!(name in seen)) { seen[name] = 1; print name }
    }' "$island_map_info"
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
  convert -size 16x16 xc:'#fff8d0' -type TrueColorAlpha "$textures/map_craft_sel.tga"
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

island_map_models() {
  local island="$1" name i k x z
  island_map_textures
  i=0
  while read -r name; do
    # Part 0 is the site's base, the others stack on it; all stand at the origin.
    if [ "$i" -eq 0 ]; then quad_at "$name" "Scenes/map_craft_0" 0 -10 60 30
    else quad_at "$name" "Scenes/map_craft_$(( i > 5 ? 5 : i ))" $(( -60 + 24 * i )) $(( -10 + 8 * i )) 10 $(( 8 + 4 * i )); fi
    echo "alphatexture 1"
    i=$(( i + 1 ))
  done < <(island_map_craft_models "$island")
  while read -r name; do
    case "$name" in
      craf_sel)
        quad craf_sel Scenes/map_craft_sel 64 54
        echo "transform 1 0 0 0 0 1 0 0 0 0 1 0 $island_map_craft_x 0 $island_map_craft_z 1" ;;
      Level_sel) quad Level_sel Scenes/map_point 26 26; echo "alphatexture 1" ;;
      Stars_sel) quad Stars_sel Scenes/map_hover 34 34; echo "alphatexture 1" ;;
      Star?_def|Star?_sel)
        k="${name:4:1}"
        quad_at "$name" "Scenes/map_star_${name:6}" $(( -60 + 30 * k )) 40 10 10; echo "alphatexture 1" ;;
    esac
  done < <(island_map_list model)
  i=1
  while read -r name; do
    read -r x z <<< "$(island_map_place "$i")"
    quad "$name" "Scenes/map_number_$(( 20 * (island - 1) + i ))" 14 11
    echo "alphatexture 1"
    echo "transform 1 0 0 0 0 1 0 0 0 0 1 0 $x 0 $z 1"
    i=$(( i + 1 ))
  done < <(island_map_list point)
  read -r x z <<< "$(island_map_surf_size "$island")"
  for name in A_Priboy_01_anim A_Priboy_02_anim; do
    quad "$name" Scenes/map_surf "$x" "$z"
    echo "alphatexture 1"
  done
}


island_map_picks() {
  local name i=1 x z
  echo "kind ZELT"
  while read -r name; do
    case "$name" in
      T_Level_*)
        read -r x z <<< "$(island_map_place "$i")"
        pick_area "$name" 28 28 "$x" "$z"
        i=$(( i + 1 )) ;;
      T_Craft) pick_area T_Craft 64 54 "$island_map_craft_x" "$island_map_craft_z" ;;
      Marker_Craft_ico) pick_area Marker_Craft_ico 8 8 "$island_map_craft_x" $(( island_map_craft_z + 90 )) ;;
    esac
  done < <(island_map_list pick)
}

island_map_render() {
  local name
  # The surf first, under everything else of the map but its background; then the scene's
  # decorations (render list lines given, and those a later step puts before the marker), so that
  # the craft site, the level points and the flag are drawn over them.
  for name in A_Priboy_01_anim A_Priboy_02_anim; do echo "    <Object NameModel=\"$name\"/>"; done
  [ -n "${2:-}" ] && printf '%s\n' "${2%$'\n'}"
  echo "    $island_map_decorations_end"
  { island_map_craft_models "$1"; island_map_list model; island_map_list point; island_map_list object; } |
    while read -r name; do echo "    <Object NameModel=\"$name\"/>"; done
  island_map_list pick | while read -r name; do echo "    <Object TriangleModel=\"$name\"/>"; done
}

island_map_objects() {
  cat <<XML
  <Object Type="MAX_ANIM" NameObj="A_Priboy_01_anim">
    <Properties NameModel="A_Priboy_01_anim">
      <Anim FileAnim="Island_$1" NameAnim="A_Priboy_01_anim"/>
    </Properties>
  </Object>
  <Object Type="MAX_ANIM" NameObj="A_Priboy_02_anim">
    <Properties NameModel="A_Priboy_02_anim">
      <Anim FileAnim="Island_$1" NameAnim="A_Priboy_02_anim"/>
    </Properties>
  </Object>
  <Object Type="VIDEO_OBJ" NameObj="A_VideoFlag">
    <Properties>
      <Video Name="Flag_$1" File="Data/Video/$(island_flag_name "$1").ogv" FileAlpha="Data/Video/$(island_flag_name "$1")_alpha.ogv" Width="128" Height="80"/>
    </Properties>
  </Object>
XML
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
