# Sourced by make-starter-worldmap.sh: the world map's drifting clouds, moonlit puffs lighter on
# top and blue-grey underneath, soft at their edges.
#   world_cloud OUT KIND
# OUT is 200 by 96 pixels; KIND 1 to 4 gives a cloud of its own shape and size in it: a wide
# heaped cloud, a small round puff, a long thin streak, a cloud of two heaps.
world_cloud() {
  local out="$1" puffs
  case "$2" in
    1) puffs='ellipse 52,62 40,22 0,360 ellipse 92,46 44,34 0,360 ellipse 136,52 38,28 0,360 ellipse 166,66 28,16 0,360 ellipse 100,70 80,16 0,360' ;;
    2) puffs='ellipse 84,58 26,18 0,360 ellipse 108,48 24,22 0,360 ellipse 126,60 20,14 0,360 ellipse 104,66 38,10 0,360' ;;
    3) puffs='ellipse 100,56 88,9 0,360 ellipse 70,50 34,10 0,360 ellipse 128,48 40,11 0,360 ellipse 158,56 24,7 0,360' ;;
    *) puffs='ellipse 46,56 30,20 0,360 ellipse 72,46 24,22 0,360 ellipse 92,62 26,12 0,360 ellipse 132,54 22,16 0,360 ellipse 154,44 22,20 0,360 ellipse 172,58 18,12 0,360' ;;
  esac
  # The cloud's body: its shape, blurred, darker underneath; its upper edges lit by the moon
  # (the shape less itself moved down and right).
  local tmpd
  tmpd="$(mktemp -d)"
  convert -size 200x96 xc:black -fill white -draw "$puffs" -blur 0x4 "$tmpd/shape.png"
  convert "$tmpd/shape.png" \( +clone -roll +4+7 \) -compose minus_src -composite -blur 0x2 "$tmpd/rim.png"
  convert -size 200x96 gradient:'#dcdcf0'-'#6c7898' "$tmpd/shape.png" -alpha off -compose copy-opacity -composite \
    \( -size 200x96 xc:white "$tmpd/rim.png" -alpha off -compose copy-opacity -composite \) -compose over -composite \
    "$tmpd/shape.png" -alpha off -compose copy-opacity -composite \
    -channel A -evaluate multiply 0.85 +channel -type TrueColorAlpha "$out"
  rm -rf "$tmpd"
}

# storm_cloud OUT KIND: one of the storm's dark clouds, 80 by 48 pixels, heaped puffs with their
# tops lit grey and a flat dark base; KIND 1 or 2 gives two shapes. Round the point 40,32 the
# cloud's body keeps its plain colour #404048.
storm_cloud() {
  local out="$1" puffs lit
  if [ "$2" = 1 ]; then
    puffs='ellipse 40,32 36,13 0,360 ellipse 24,24 16,14 0,360 ellipse 44,18 18,16 0,360 ellipse 62,26 14,12 0,360'
    lit='ellipse 22,16 9,5 0,360 ellipse 42,8 10,5 0,360 ellipse 62,19 7,4 0,360'
  else
    puffs='ellipse 40,32 37,12 0,360 ellipse 18,26 14,11 0,360 ellipse 34,20 15,14 0,360 ellipse 54,16 16,14 0,360 ellipse 68,28 11,9 0,360'
    lit='ellipse 32,11 8,4 0,360 ellipse 53,7 9,4 0,360 ellipse 16,20 6,3 0,360'
  fi
  convert -size 80x48 xc:none -fill '#404048' -draw "$puffs" \
    \( -size 80x48 xc:none -fill 'rgba(120,122,140,0.8)' -draw "$lit" -blur 0x2 \) -compose over -composite \
    \( -size 80x48 xc:none -fill 'rgba(20,20,28,0.6)' -draw 'ellipse 40,43 30,3 0,360' -blur 0x1 \) -compose over -composite \
    -type TrueColorAlpha "$out"
}
