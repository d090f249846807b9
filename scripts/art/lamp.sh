# Sourced by make-starter-effects.sh: a lamp hanging from its chain, its glass lit by its flame,
# in the warm light it throws round it; the flicker dims it all.
#   hanging_lamp OUT   140 by 140 pixels, the lamp's glass in the middle
hanging_lamp() {
  convert -size 140x140 xc:none \
    \( -size 140x140 radial-gradient:'rgba(255,200,100,0.85)'-'rgba(255,160,60,0)' \) -compose over -composite \
    -fill none -stroke '#3a2810' -strokewidth 2 -draw 'line 70,0 70,38' \
    -draw 'ellipse 70,6 2,3 0,360 ellipse 70,14 2,3 0,360 ellipse 70,22 2,3 0,360 ellipse 70,30 2,3 0,360' -stroke none \
    -fill '#2e2010' -draw 'polygon 56,46 84,46 78,38 62,38' -draw 'circle 70,37 70,34' \
    -fill '#ffe6a0' -draw 'path "M 58,48 L 82,48 Q 86,66 80,84 L 60,84 Q 54,66 58,48 Z"' \
    \( -size 140x140 xc:none -fill 'rgba(255,255,220,0.95)' -draw 'ellipse 70,68 7,12 0,360' -blur 0x3 \) -compose over -composite \
    -fill '#ff9a30' -draw 'ellipse 70,70 3,7 0,360' -fill '#fff8d8' -draw 'ellipse 70,72 1.5,3.5 0,360' \
    -fill none -stroke '#2e2010' -strokewidth 2 -draw 'line 64,48 62,84 line 76,48 78,84' -stroke none \
    -fill '#2e2010' -draw 'rectangle 56,84 84,90 polygon 62,90 78,90 72,96 68,96' \
    -type TrueColorAlpha "$1"
}
