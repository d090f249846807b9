# Sourced by the starter-data scripts. Draws the game's night sea with ImageMagick: a sky from
# deep navy at the top to violet at the horizon with stars and the moon, the three islands'
# outlines on the horizon, the sea below with streaks of waves and floating lanterns, each with
# its glow and its reflection.
#   night_sea OUT WIDTH HEIGHT HORIZON [MOONX]
# HORIZON is the row of the horizon from the top; MOONX the moon's column (a quarter of the
# width unless given). The stars and lanterns are placed by a fixed rule, so the picture is the
# same on every build.
night_sea() {
  local out="$1" w="$2" h="$3" horizon="$4" moonx="${5:-$(($2 / 4))}"
  local sea=$((h - horizon)) tmpdir
  tmpdir="$(mktemp -d)"
  local stars lanterns waves isles
  # Random numbers of a fixed sequence (the minimal standard generator).
  local random='function rnd() { seed = (seed * 16807) % 2147483647; return seed / 2147483647 } BEGIN { seed = 20261 }'
  stars="$(awk -v w="$w" -v hz="$horizon" "$random"' END {
    for (i = 0; i < 90; ++i) {
      x = int(rnd() * w); y = int(rnd() * hz * 0.85); r = rnd() < 0.2 ? 2 : 1
      printf "circle %d,%d %d,%d ", x, y, x + r, y
    } }' /dev/null)"
  waves="$(awk -v w="$w" -v hz="$horizon" -v h="$h" "$random"' END {
    for (i = 0; i < 70; ++i) {
      y = hz + 6 + int(rnd() * rnd() * (h - hz - 8)); x = int(rnd() * w); len = 30 + (y - hz) / 3
      printf "line %d,%d %d,%d ", x, y, x + len, y
    } }' /dev/null)"
  lanterns="$(awk -v w="$w" -v hz="$horizon" -v h="$h" 'BEGIN {
    for (i = 0; i < 9; ++i) {
      x = w * (0.08 + 0.11 * i) + (i % 2) * 20; y = hz + (h - hz) * (0.25 + 0.6 * ((i * 3) % 7) / 7)
      r = 4 + (y - hz) / 40
      printf "%d %d %d\n", x, y, r
    } }')"
  # The islands: a low wide one, a reef of two humps and a steep rock, left to right.
  isles="polygon $((w * 8 / 100)),$horizon $((w * 14 / 100)),$((horizon - 34)) $((w * 22 / 100)),$((horizon - 46)) $((w * 30 / 100)),$horizon"
  isles+=" polygon $((w * 44 / 100)),$horizon $((w * 48 / 100)),$((horizon - 22)) $((w * 52 / 100)),$((horizon - 12)) $((w * 56 / 100)),$((horizon - 26)) $((w * 61 / 100)),$horizon"
  isles+=" polygon $((w * 74 / 100)),$horizon $((w * 79 / 100)),$((horizon - 70)) $((w * 83 / 100)),$((horizon - 58)) $((w * 90 / 100)),$horizon"
  convert -size "${w}x${horizon}" gradient:'#081634'-'#3a2c5e' "$tmpdir/sky.png"
  convert -size "${w}x${sea}" gradient:'#1c2a52'-'#050b1c' "$tmpdir/sea.png"
  local glows="" reflections="" bodies="" x y r
  while read -r x y r; do
    glows+="circle $x,$y $((x + r * 5)),$y "
    reflections+="rectangle $((x - r / 2)),$((y + r)) $((x + r / 2)),$((y + r * 6)) "
    bodies+="roundrectangle $((x - r)),$((y - r * 3 / 2)) $((x + r)),$((y + r)) 2,2 "
  done <<< "$lanterns"
  convert "$tmpdir/sky.png" "$tmpdir/sea.png" -append \
    -fill '#ffffffcc' -draw "$stars" \
    -fill '#fff6d8' -draw "circle $moonx,$((horizon / 3)) $((moonx + h / 18)),$((horizon / 3))" \
    -fill '#140c28' -draw "$isles" \
    -stroke '#6f8fd066' -strokewidth 2 -draw "$waves" -stroke none \
    \( -size "${w}x${h}" xc:none -fill '#ffb44a' -draw "$glows" -blur 0x14 \) -compose screen -composite -compose over \
    -fill '#ffb44a88' -draw "$reflections" -fill '#ffd27a' -draw "$bodies" \
    -quality 90 "$out"
  rm -rf "$tmpdir"
}
