# Sourced by make-starter-surface-effects.sh: a jellyfish glowing in the night sea, seen from the
# side: a see-through bell, lit from within, with a frilled rim, four frilly arms under it and
# long thin tentacles trailing down.
#   jellyfish OUT   96 by 96 pixels, the bell in the upper half, its middle at column 48
jellyfish() {
  local out="$1" tentacles="" arms="" k x
  for k in 0 1 2 3 4 5 6; do
    x=$(( 22 + k * 9 ))
    tentacles+="path 'M $x,44 Q $(( x - 6 )),60 $x,72 Q $(( x + 6 )),84 $(( x - 2 )),94' "
  done
  for x in 36 44 52 60; do
    arms+="path 'M $x,44 Q $(( x + 5 )),54 $(( x - 2 )),62 Q $(( x - 6 )),70 $(( x + 2 )),78' "
  done
  convert -size 96x96 xc:none \
    \( -size 96x96 xc:none -fill 'rgba(170,140,255,0.55)' -draw 'ellipse 48,30 34,26 0,360' -blur 0x7 \) -compose over -composite \
    -fill none -stroke 'rgba(210,190,255,0.55)' -strokewidth 1.2 -draw "$tentacles" \
    -stroke 'rgba(255,170,220,0.8)' -strokewidth 3 -draw "$arms" -stroke none \
    -fill 'rgba(196,170,255,0.78)' -draw 'path "M 16,44 Q 14,8 48,8 Q 82,8 80,44 Q 72,40 64,45 Q 56,40 48,45 Q 40,40 32,45 Q 24,40 16,44 Z"' \
    -fill 'rgba(236,220,255,0.7)' -draw 'path "M 26,36 Q 26,16 48,14 Q 66,16 70,30 Q 58,22 46,24 Q 32,26 26,36 Z"' \
    -fill 'rgba(255,150,210,0.8)' -draw 'ellipse 48,34 12,6 0,360' \
    -fill 'rgba(255,255,255,0.85)' -draw 'ellipse 36,20 5,3 -30,360' \
    -fill none -stroke 'rgba(255,200,240,0.9)' -strokewidth 1.5 \
    -draw 'path "M 16,44 Q 24,40 32,45 Q 40,40 48,45 Q 56,40 64,45 Q 72,40 80,44"' \
    -type TrueColorAlpha "$out"
}
