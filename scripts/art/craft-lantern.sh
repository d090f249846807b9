# Sourced by the starter-data scripts. Island 1's craft object (craft-object.sh): a ship's
# lantern in five parts, assembled bottom up (1 the brass foot, 2 the glass cage, 3 the candle
# with its flame, 4 the roof, 5 the ring it hangs by):
#   craft_lantern TEXTURES STEM TITLE MODELS AREAS
. "$(dirname "${BASH_SOURCE[0]}")/craft-object.sh"

# The parts' pictures into the folder given.
craft_lantern_parts() {
  local brass='#d8a040' brass_dark='#6a4414' brass_light='#ffe08a'
  # 1 the foot: a brass plinth, wider at the bottom, with a bright band along its top.
  convert -size 360x80 xc:none -fill "$brass" -stroke "$brass_dark" -strokewidth 4 \
    -draw 'polygon 28,6 332,6 354,74 6,74' -stroke none -fill "$brass_light" -draw 'rectangle 30,10 330,20' \
    -fill "$brass_dark" -draw 'rectangle 20,52 340,58' "$1/part_1.png"
  # 2 the cage: warm glass between two posts, with a middle bar and bands at the top and bottom.
  convert -size 280x280 xc:none -fill 'rgba(255,214,140,0.45)' -draw 'rectangle 20,14 260,266' \
    -fill 'rgba(255,255,255,0.35)' -draw 'polygon 40,30 70,30 50,250 30,250' \
    -fill "$brass" -stroke "$brass_dark" -strokewidth 3 -draw 'rectangle 4,0 30,280' -draw 'rectangle 250,0 276,280' \
    -draw 'rectangle 4,0 276,18' -draw 'rectangle 4,262 276,280' -draw 'rectangle 134,18 146,262' "$1/part_2.png"
  # 3 the candle: a cream stick with its wick and a flame, in a glow of its own.
  convert -size 88x180 xc:none \( -size 88x110 radial-gradient:'rgba(255,200,90,0.85)'-'rgba(255,200,90,0)' \) \
    -geometry +0+0 -composite -fill '#f4ead0' -stroke '#a08860' -strokewidth 2 -draw 'roundrectangle 28,96 60,178 4,4' \
    -stroke '#3a2a18' -strokewidth 3 -draw 'line 44,96 44,84' -stroke none -fill '#ff9a30' \
    -draw 'path "M 44,14 C 58,40 62,62 44,86 C 26,62 30,40 44,14 Z"' -fill '#fff4c0' \
    -draw 'path "M 44,40 C 51,54 52,66 44,80 C 36,66 37,54 44,40 Z"' "$1/part_3.png"
  # 4 the roof: a brass hood curving up to a knob, its eaves a dark line.
  convert -size 380x128 xc:none -fill "$brass" -stroke "$brass_dark" -strokewidth 4 \
    -draw 'path "M 6,120 L 374,120 Q 300,56 214,34 L 166,34 Q 80,56 6,120 Z"' \
    -draw 'circle 190,22 190,6' -stroke none -fill "$brass_light" -draw 'polygon 60,100 150,50 170,50 90,104' \
    -fill "$brass_dark" -draw 'rectangle 6,112 374,122' "$1/part_4.png"
  # 5 the ring: a brass hoop on a short neck.
  convert -size 136x120 xc:none -fill none -stroke "$brass_dark" -strokewidth 16 -draw 'circle 68,50 68,14' \
    -stroke "$brass" -strokewidth 10 -draw 'circle 68,50 68,14' -stroke "$brass_dark" -strokewidth 3 \
    -fill "$brass" -draw 'rectangle 56,86 80,118' "$1/part_5.png"
}

craft_lantern() {
  craft_object "$1" "$2" "$3" 'Drag the parts you found onto the lantern, one by one.' craft_lantern_parts "$4" "$5" \
    "110 160 0 75" "90 20 0 -55" "70 70 0 35" "22 45 0 25" "95 32 0 135" "34 30 0 193"
}
