# Sourced by make-starter-effects.sh and make-starter-worldmap.sh: the pictures of island 1's
# fires.
#   fire_palette OUT   the fire's palette, 100 entries in one row from the coolest heat to the
#                      hottest: the cooler 54 clear; then a long faint deep red, so that the
#                      flame's cells show as soft tongues that fade out as they rise rather than
#                      as blocks; then orange to an opaque yellow heart, never white
#   ember_palette OUT  the flame particles' bed: as the fire's palette, but only the hottest 12
#                      entries show, as glowing embers (its flames are the particles' tongues,
#                      so that its small grid never shows as a lit rectangle)
#   flame_sheet OUT    32 frames of 32 by 32 side by side: a flame's tongue, round at its foot
#                      and pointed at its tip, its heart lighter, fading towards its tip, from a
#                      full tongue to a small wisp, as far inside the frame as the plain oval
#                      tongue it follows was (a flame so keeps clear of the level points below
#                      it); the particles' colour tints it
#   fire_glow OUT      64 by 64: the warm light round a flame, orange fading out
#   campfire_at X Y W  draw commands of a fire's bed in a ground picture: a ring of stones and
#                      crossed logs with embers, W pixels wide, its middle at X, Y
fire_palette() {
  convert \( -size 54x1 xc:'rgba(0,0,0,0)' \) \
    \( -size 1x24 gradient:'rgba(150,24,6,0)'-'rgba(220,70,12,0.42)' -rotate -90 \) \
    \( -size 1x12 gradient:'rgba(230,90,16,0.48)'-'rgba(255,150,34,0.8)' -rotate -90 \) \
    \( -size 1x10 gradient:'rgba(255,160,40,0.84)'-'rgba(255,206,96,1)' -rotate -90 \) \
    +append -depth 8 -type TrueColorAlpha "$1"
}

ember_palette() {
  convert \( -size 88x1 xc:'rgba(0,0,0,0)' \) \
    \( -size 1x12 gradient:'rgba(200,50,10,0)'-'rgba(255,170,60,0.85)' -rotate -90 \) \
    +append -depth 8 -type TrueColorAlpha "$1"
}

flame_sheet() {
  local out="$1" tmpd i h w
  tmpd="$(mktemp -d)"
  local frames=()
  for i in $(seq 0 31); do
    h=$(( 22 - i * 12 / 31 )); w=$(( 10 - i * 5 / 31 ))
    convert -size 32x32 xc:none -fill '#c8c8c8' \
      -draw "path 'M $(( 16 - w )),25 Q $(( 16 - w )),$(( 25 - h * 2 / 3 )) 16,$(( 25 - h )) Q $(( 16 + w )),$(( 25 - h * 2 / 3 )) $(( 16 + w )),25 Q 16,$(( 25 + w / 3 )) $(( 16 - w )),25 Z'" \
      -fill white -draw "ellipse 16,$(( 25 - h / 4 )) $(( w / 2 + 1 )),$(( h / 3 + 1 )) 0,360" \
      -blur 0x1.5 -channel A -fx "a * (0.35 + 0.5 * j / h)" +channel "$tmpd/f$i.png"
    frames+=("$tmpd/f$i.png")
  done
  convert "${frames[@]}" +append -depth 8 -type TrueColorAlpha "$out"
  rm -rf "$tmpd"
}

fire_glow() {
  convert -size 64x64 radial-gradient:'rgba(255,170,70,1)'-'rgba(255,110,30,0)' -depth 8 -type TrueColorAlpha "$1"
}

campfire_at() {
  local x="$1" y="$2" w="$3"
  awk -v x="$x" -v y="$y" -v w="$w" 'BEGIN {
    r = w / 2
    printf "fill rgba(0,0,0,0.35) ellipse %d,%d %d,%d 0,360 ", x, y + 2, r + 6, r / 3 + 4
    printf "fill rgba(255,120,30,0.55) ellipse %d,%d %d,%d 0,360 ", x, y, r, r / 4 + 2
    printf "fill none stroke #4a2a14 stroke-width 5 line %d,%d %d,%d line %d,%d %d,%d stroke none ",
      x - r, y + 4, x + r * 0.8, y - 4, x - r * 0.8, y - 4, x + r, y + 4
    printf "fill none stroke #6a4024 stroke-width 2 line %d,%d %d,%d line %d,%d %d,%d stroke none ",
      x - r, y + 3, x + r * 0.8, y - 5, x - r * 0.8, y - 5, x + r, y + 3
    for (k = 0; k < 9; ++k) {
      t = 3.14159 * (0.05 + 0.9 * k / 8); sx = x - (r + 8) * cos(t); sy = y + 3 + (r / 4 + 5) * sin(t) * (k % 2 ? 1 : 0.6)
      printf "fill #5a5660 ellipse %d,%d 5,4 0,360 fill #8a8690 ellipse %d,%d 3,2 0,360 ", sx, sy, sx - 1, sy - 1
    }
    printf "fill #ffb040 circle %d,%d %d,%d circle %d,%d %d,%d fill #ffe080 circle %d,%d %d,%d ",
      x - r / 3, y, x - r / 3 + 2, y, x + r / 4, y + 1, x + r / 4 + 2, y + 1, x, y - 1, x + 2, y - 1
  }'
}
