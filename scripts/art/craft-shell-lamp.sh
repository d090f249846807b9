# Sourced by the starter-data scripts. Island 2's craft object (craft-object.sh): a shell lamp in
# five parts, assembled bottom up (1 a coral stand on a sea-green rock, 2 the scallop shell that
# holds the oil, 3 the flame on its pearl, 4 the sea-glass chimney round it, 5 the shell cap with
# the ring it hangs by):
#   craft_shell_lamp TEXTURES STEM TITLE MODELS AREAS
. "$(dirname "${BASH_SOURCE[0]}")/craft-object.sh"

# The parts' pictures into the folder given.
craft_shell_lamp_parts() {
  local coral='#f07858' coral_dark='#7a2c1e' coral_light='#ffc0a4' sea='#2a9e90' sea_dark='#0f4a48'
  # 1 the stand: a round sea-green rock, a coral trunk rising from it to a flat top, its branches
  # curling out on both sides.
  convert -size 320x104 xc:none -fill "$sea" -stroke "$sea_dark" -strokewidth 4 \
    -draw 'path "M 14,102 C 30,56 290,56 306,102 Z"' -stroke none -fill 'rgba(168,240,224,0.5)' \
    -draw 'path "M 70,80 C 110,64 170,62 200,66 C 160,70 110,74 70,86 Z"' \
    -fill none -stroke "$coral_dark" -strokewidth 16 -draw 'path "M 160,84 C 156,56 164,30 160,8"' \
    -draw 'path "M 158,60 C 130,50 110,36 100,14"' -draw 'path "M 162,52 C 190,44 212,30 220,12"' \
    -stroke "$coral" -strokewidth 10 -draw 'path "M 160,84 C 156,56 164,30 160,8"' \
    -draw 'path "M 158,60 C 130,50 110,36 100,14"' -draw 'path "M 162,52 C 190,44 212,30 220,12"' \
    -stroke none -fill "$coral" -draw 'roundrectangle 120,0 200,12 5,5' -fill "$coral_light" \
    -draw 'circle 100,14 100,9' -draw 'circle 220,12 220,7' -draw 'rectangle 124,2 196,5' "$1/part_1.png"
  # 2 the shell: a scallop open upwards, its ribs fanning from the hinge to a wavy rim.
  local ribs="" i
  for i in 0 1 2 3 4 5 6 7 8; do ribs+="line 190,128 $(( 22 + 42 * i )),$(( 22 + (i % 2) * 6 )) "; done
  convert -size 380x136 xc:none -fill "$coral" -stroke "$coral_dark" -strokewidth 4 \
    -draw 'path "M 8,18 Q 50,6 92,18 Q 134,6 176,18 Q 218,6 260,18 Q 302,6 344,18 Q 362,14 372,18 C 360,80 260,128 190,130 C 120,128 20,80 8,18 Z"' \
    -stroke 'rgba(122,44,30,0.7)' -strokewidth 3 -draw "$ribs" -stroke none -fill 'rgba(255,192,164,0.6)' \
    -draw 'path "M 30,26 C 60,30 110,34 170,34 C 120,44 70,44 36,38 Z"' \
    -fill "$coral_light" -stroke "$coral_dark" -strokewidth 2 -draw 'ellipse 190,124 20,10 0,360' "$1/part_2.png"
  # 3 the flame: a warm tongue in a glow of its own, standing on a pearl.
  convert -size 88x160 xc:none \( -size 88x110 radial-gradient:'rgba(255,200,90,0.85)'-'rgba(255,200,90,0)' \) \
    -geometry +0+0 -composite -fill '#ff9a30' -draw 'path "M 44,10 C 60,40 64,66 44,100 C 24,66 28,40 44,10 Z"' \
    -fill '#fff4c0' -draw 'path "M 44,40 C 52,56 53,72 44,94 C 35,72 36,56 44,40 Z"' \
    -fill '#f6ece8' -stroke '#a88880' -strokewidth 2 -draw 'circle 44,128 44,108' -stroke none -fill white \
    -draw 'circle 37,121 37,115' "$1/part_3.png"
  # 4 the chimney: a bulb of sea glass, clear green, rimmed in light, with a gleam down its side.
  convert -size 288x304 xc:none -fill 'rgba(70,200,180,0.36)' -stroke '#a8f0e0' -strokewidth 5 \
    -draw 'path "M 104,6 L 184,6 L 184,40 C 270,80 284,200 230,268 L 230,298 L 58,298 L 58,268 C 4,200 18,80 104,40 Z"' \
    -stroke none -fill 'rgba(255,255,255,0.4)' -draw 'path "M 70,100 C 50,150 52,210 76,250 L 88,246 C 70,210 68,150 86,106 Z"' \
    -fill "$sea" -stroke "$sea_dark" -strokewidth 3 -draw 'roundrectangle 96,0 192,16 4,4' \
    -draw 'roundrectangle 50,282 238,302 6,6' "$1/part_4.png"
  # 5 the cap: the dome of a small shell, ribbed, on a band, and the ring it hangs by.
  ribs=""
  for i in 0 1 2 3 4 5 6; do ribs+="line 120,40 $(( 30 + 30 * i )),112 "; done
  convert -size 240x128 xc:none -fill none -stroke "$sea_dark" -strokewidth 12 -draw 'circle 120,26 120,6' \
    -stroke "$sea" -strokewidth 7 -draw 'circle 120,26 120,6' -fill "$coral" -stroke "$coral_dark" -strokewidth 4 \
    -draw 'path "M 14,114 C 30,60 80,38 120,38 C 160,38 210,60 226,114 Z"' -stroke 'rgba(122,44,30,0.7)' \
    -strokewidth 3 -draw "$ribs" -stroke none -fill 'rgba(255,192,164,0.6)' -draw 'path "M 44,96 C 60,70 90,54 110,50 C 90,64 70,80 56,100 Z"' \
    -fill "$sea" -stroke "$sea_dark" -strokewidth 3 -draw 'roundrectangle 8,108 232,124 5,5' "$1/part_5.png"
}

craft_shell_lamp() {
  craft_object "$1" "$2" "$3" 'Drag the parts you found onto the shell lamp, one by one.' craft_shell_lamp_parts \
    "$4" "$5" "110 160 0 75" "80 26 0 -60" "95 34 0 -2" "22 40 0 60" "72 76 0 92" "60 32 0 192"
}
