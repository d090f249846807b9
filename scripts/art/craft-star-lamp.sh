# Sourced by the starter-data scripts. Island 3's craft object (craft-object.sh): a star lamp in
# five parts, assembled bottom up (1 a carved dish on three feet, 2 the violet crystal, 3 the light
# inside it, 4 the crescent hood, 5 the star on top):
#   craft_star_lamp TEXTURES STEM TITLE MODELS AREAS
. "$(dirname "${BASH_SOURCE[0]}")/craft-object.sh"

# The parts' pictures into the folder given.
craft_star_lamp_parts() {
  local violet='#9a5ad8' violet_dark='#3a1a5e' violet_light='#e0c4ff' storm='#4a6ab8' storm_dark='#1a2a52'
  local storm_light='#b8ccf4'
  # 1 the dish: dark carved wood with a violet inlay along its rim, on three short feet.
  convert -size 340x96 xc:none -fill "$storm_dark" -stroke '#0c1430' -strokewidth 3 \
    -draw 'roundrectangle 60,60 84,94 4,4' -draw 'roundrectangle 158,62 182,94 4,4' -draw 'roundrectangle 256,60 280,94 4,4' \
    -fill "$storm" -stroke "$storm_dark" -strokewidth 4 -draw 'path "M 6,8 L 334,8 C 320,60 250,72 170,72 C 90,72 20,60 6,8 Z"' \
    -stroke none -fill "$violet" -draw 'rectangle 8,6 332,18' -fill "$violet_light" \
    -draw 'circle 60,12 60,8' -draw 'circle 120,12 120,8' -draw 'circle 170,12 170,8' -draw 'circle 220,12 220,8' \
    -draw 'circle 280,12 280,8' -fill 'rgba(184,204,244,0.45)' -draw 'path "M 40,28 C 90,44 160,46 230,42 C 160,54 90,52 40,36 Z"' \
    "$1/part_1.png"
  # 2 the crystal: a tall violet crystal of six faces, pointed at both ends, its left faces lit.
  convert -size 248x288 xc:none -fill '#7040b0' -stroke "$violet_light" -strokewidth 4 \
    -draw 'polygon 124,4 236,70 236,218 124,284 12,218 12,70' -stroke 'rgba(224,196,255,0.7)' -strokewidth 2 \
    -draw 'line 124,4 88,70 line 88,70 88,218 line 88,218 124,284 line 124,4 160,70 line 160,70 160,218 line 160,218 124,284' \
    -stroke none -fill 'rgba(224,196,255,0.35)' -draw 'polygon 124,4 88,70 88,218 124,284 12,218 12,70' \
    -fill 'rgba(255,255,255,0.4)' -draw 'polygon 34,84 52,78 52,206 34,200' "$1/part_2.png"
  # 3 the light: a warm core in a storm-blue halo, with four rays.
  convert -size 136x136 xc:none \( -size 136x136 radial-gradient:'rgba(150,190,255,0.9)'-'rgba(150,190,255,0)' \) \
    -geometry +0+0 -composite -fill '#fff4c8' -draw 'polygon 68,6 78,58 130,68 78,78 68,130 58,78 6,68 58,58' \
    -fill '#ffd878' -draw 'circle 68,68 68,50' -fill white -draw 'circle 68,68 68,58' "$1/part_3.png"
  # 4 the hood: a crescent of storm-blue metal bowed over the crystal, its rim violet.
  convert -size 368x136 xc:none -fill "$storm" -stroke "$storm_dark" -strokewidth 4 \
    -draw 'path "M 4,130 C 40,40 120,6 184,6 C 248,6 328,40 364,130 C 320,80 250,60 184,60 C 118,60 48,80 4,130 Z"' \
    -stroke none -fill "$storm_light" -draw 'path "M 60,70 C 90,40 130,24 170,20 C 130,34 96,52 70,80 Z"' \
    -fill none -stroke "$violet" -strokewidth 5 -draw 'path "M 10,124 C 52,82 120,64 184,64 C 248,64 316,82 358,124"' \
    "$1/part_4.png"
  # 5 the star: five points of pale gold on a violet glow, on a short rod.
  local star
  star="$(awk 'BEGIN { for (i = 0; i < 10; ++i) { a = -3.14159265 / 2 + i * 3.14159265 / 5; r = i % 2 ? 26 : 62
    printf "%.1f,%.1f ", 72 + r * cos(a), 76 + r * sin(a) } }')"
  convert -size 144x144 xc:none \( -size 144x144 radial-gradient:'rgba(200,150,255,0.7)'-'rgba(200,150,255,0)' \) \
    -geometry +0+0 -composite -fill "$storm" -stroke "$storm_dark" -strokewidth 3 -draw 'roundrectangle 64,100 80,143 3,3' -fill '#ffe49a' -stroke '#b07a20' -strokewidth 3 -draw "polygon $star" \
    -stroke none -fill '#fff8e0' -draw 'circle 72,76 72,64' "$1/part_5.png"
}

craft_star_lamp() {
  craft_object "$1" "$2" "$3" 'Drag the parts you found onto the star lamp, one by one.' craft_star_lamp_parts \
    "$4" "$5" "110 160 0 75" "85 24 0 -62" "62 72 0 22" "34 34 0 24" "92 34 0 118" "36 36 0 188"
}
