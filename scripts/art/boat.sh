# Sourced by make-starter-surface-effects.sh: the world map's little boat seen from the side, a
# double-ended hull under a square sail, a lantern at its masthead, on its own ripple; the same
# from either side, so that it sails both ways along its path without turning.
#   boat_picture OUT ANGLE LIFT   the boat heeled ANGLE degrees about its waterline, LIFT pixels up
#   boat_frames PREFIX COUNT      COUNT pictures PREFIX1.tga... of one gentle roll, heeling 5
#                                 degrees either way and bobbing with it
# The pictures are 128 by 64 pixels (the boat's 60 by 30 units), the waterline at row 46.
boat_picture() {
  local out="$1" angle="$2" lift="$3"
  convert -size 128x64 xc:none -fill none -stroke 'rgba(220,240,255,0.75)' -strokewidth 2 \
    -draw 'path "M 4,50 Q 34,46 64,49 Q 94,52 124,48"' -stroke 'rgba(255,210,120,0.5)' \
    -draw 'line 58,57 70,57 line 61,62 67,62' -stroke none -blur 0x0.6 \
    \( -size 128x64 xc:none \
      -fill '#3a2410' -draw 'rectangle 63,6 65,38' \
      -fill '#e8dcc0' -draw 'path "M 44,12 Q 64,9 84,12 Q 88,22 84,32 Q 64,29 44,32 Q 40,22 44,12 Z"' \
      -fill '#c8b898' -draw 'path "M 64,10.5 Q 84,9 84,12 Q 88,22 84,32 Q 74,30 64,30 Z"' \
      -fill none -stroke '#8a7a5a' -strokewidth 1 -draw 'line 44,19 84,19 line 44,26 84,26' -stroke none \
      -fill '#5a3a1e' -draw 'path "M 10,28 Q 30,40 64,40 Q 98,40 118,28 Q 104,52 64,52 Q 24,52 10,28 Z"' \
      -fill '#7a5230' -draw 'path "M 15,33 Q 34,43 64,43 Q 94,43 113,33 L 111,36 Q 94,47 64,47 Q 34,47 17,36 Z"' \
      -fill none -stroke '#2a1a0c' -strokewidth 2 -draw 'path "M 10,28 Q 30,40 64,40 Q 98,40 118,28"' -stroke none \
      \( -size 128x64 xc:none -fill 'rgba(255,200,90,0.9)' -draw 'circle 64,6 64,0' -blur 0x4 \) -compose over -composite \
      -fill '#fff0a0' -draw 'circle 64,6 64,3' \
      -distort SRT "64,46 1 $angle 64,$(( 46 - lift ))" \) -compose over -composite \
    -type TrueColorAlpha "$out"
}

boat_frames() {
  local prefix="$1" count="$2" k angle lift
  for k in $(seq 1 "$count"); do
    read -r angle lift <<< "$(awk -v k="$k" -v n="$count" 'BEGIN {
      t = 6.2831853 * (k - 1) / n; printf "%.2f %d\n", 5 * sin(t), int(1.5 + 1.5 * cos(t)) }')"
    boat_picture "$prefix$k.tga" "$angle" "$lift"
  done
}
