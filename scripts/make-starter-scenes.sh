#!/usr/bin/env bash
# Makes the pictures and sounds of the starter data pack's scenes into the data folder given:
# the maps' backgrounds, plain pictures of the scene's own colour, the level scenes' own
# background, a night sea in the island's colour, and their decor,
# island 1's lanterns and effect markers, the island maps' parts (island-map.sh), the underlay
# "Podlojka" that the switch fade draws in black, the stories' backdrops about their films
# (ImageMagick, Data/Textures/Scenes). The scenes themselves are placed by data/SceneLayout
# (zelscene). The ambient loops are sox tones encoded
# by oggenc, entries of the sound table (data/DataUnpack/Sounds/Sounds.xml).
set -euo pipefail
data="${1:?usage: make-starter-scenes.sh DATADIR}"
textures="$data/Data/Textures/Scenes"
sounds="$data/DataUnpack/Sounds"
mkdir -p "$textures" "$sounds"
# Pictures an earlier pack made and nothing shows any more.
rm -f "$textures"/back[123].tga "$textures"/main_map.tga
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

. "$(dirname "$0")/island-map.sh"
. "$(dirname "$0")/night-sea.sh"
# lantern_at X Y: the draw commands of a paper lantern hanging from its cord at (X, Y).
lantern_at() {
  local x="$1" y="$2"
  printf "stroke #3a2410 stroke-width 2 line %d,%d %d,%d stroke none " "$x" $(( y - 26 )) "$x" $(( y - 16 ))
  printf "fill #4a2c12 rectangle %d,%d %d,%d rectangle %d,%d %d,%d " $(( x - 8 )) $(( y - 18 )) $(( x + 8 )) $(( y - 14 )) $(( x - 8 )) $(( y + 14 )) $(( x + 8 )) $(( y + 18 ))
  printf "fill #e85a28 ellipse %d,%d 14,16 0,360 fill #ffa040 ellipse %d,%d 9,13 0,360 fill #fff0b0 ellipse %d,%d 4,8 0,360 " "$x" "$y" "$x" "$y" "$x" "$y"
  printf "fill none stroke #b03a18 stroke-width 1 ellipse %d,%d 6,16 0,360 stroke none " "$x" "$y"
}
# The island maps' backgrounds, a plain picture of the scene's own colour
# (make-starter-worldmap.sh draws over them; the world map's sea is its own picture there).
while read -r name colour; do
  convert -size 16x16 "xc:$colour" -type TrueColorAlpha "$textures/${name,,}.tga"
done <<'SCENES'
Island_1 #c08030
Island_2 #40a040
Island_3 #a04070
SCENES
# The level scenes' own background under their three tables, shown where no table is chosen:
# the night sea washed in the island's colour (island 1's green, island 2's warm brown,
# island 3's violet), darker towards its edges.
night_sea "$tmp/level_sea.png" 1024 675 300 760
while read -r name colour; do
  convert "$tmp/level_sea.png" \( -size 1024x675 "xc:$colour" \) -compose soft-light -composite \
    \( -size 1024x675 radial-gradient:'rgba(0,0,0,0)-rgba(0,0,0,0.5)' \) -compose over -composite \
    -type TrueColorAlpha "$textures/${name,,}.tga"
done <<'SCENES'
Level_Island_1 #4a9a70
Level_Island_2 #a8844a
Level_Island_3 #8a56a8
SCENES
# The stories' backdrops, about their films: the night sea with its lanterns, and for the final
# story the same sea at dawn, its sky warm over the horizon.
night_sea "$tmp/story_sea.png" 1024 675 400
convert "$tmp/story_sea.png" -type TrueColorAlpha "$textures/story_opening.tga"
convert "$tmp/story_sea.png" \( -size 1024x400 gradient:'rgba(255,200,130,0.05)-rgba(255,170,90,0.75)' \
  -size 1024x275 gradient:'rgba(255,170,90,0.45)-rgba(255,170,90,0.05)' -append \) -compose screen -composite \
  -type TrueColorAlpha "$textures/story_final.tga"

# The level scenes' decor pictures. The decor models only carry their background's animation
# group (its effects are shown and hidden with it): their pictures are fully transparent, the
# table pictures (make-starter-tables.sh) hold the drawn decoration, and a coloured square there
# would lie on the table beside the stock.
for i in 1 2 3; do convert -size 16x16 xc:none -type TrueColorAlpha "$textures/decor$i.tga"; done

# The world map's underlay and buoy (make-starter-worldmap.sh draws the buoy over this one).
# The underlay is what the switch fade darkens the view with: opaque all over, a night sky that
# deepens towards its edges.
convert -size 512x256 radial-gradient:'#16244a-#02040c' -type TrueColorAlpha "$textures/podlojka.tga"
convert -size 16x16 xc:gold -type TrueColorAlpha "$textures/buoy.tga"

# Island 1's lanterns of exported animations (make-starter-animations.sh) and its particle
# effects' markers.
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
# The island maps' level points, stars, numbers, craft site and surf; their sounds.
island_map_textures
island_map_sounds "$sounds"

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
