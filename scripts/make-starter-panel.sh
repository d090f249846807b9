#!/usr/bin/env bash
# Makes the starter data pack's in-level panel and message box models into the data folder
# given (ImageMagick pictures in Data/Textures/Panel, zelmodel files in Data/Models):
#   Game_panel.ZELM  the form's element pictures, each placed by its transform where its element
#                    stands (underlay, map and pause buttons, bonus buttons, icons, counters,
#                    hover backings; the elements take their places from them), and the
#                    panel's own models placed by their transforms: the star marks, the bars,
#                    lines and masks of the points and combo scales, and the left mask "Alfa";
#                    every scale part ends at its origin on the right.
#   Game_panel.ZELT  the buttons' pick areas and the click catcher "Move" under the buttons.
#   Message.ZELM/ZELT the message box's frame and its three buttons with their pick areas.
# The scales' own masks are the underlay's grooves: they are drawn where the grooves lie.
set -euo pipefail
data="${1:?usage: make-starter-panel.sh DATADIR ZELMODEL}"
zelmodel="${2:?usage: make-starter-panel.sh DATADIR ZELMODEL}"
models="$data/Data/Models"
textures="$data/Data/Textures/Panel"
mkdir -p "$models" "$textures"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

. "$(dirname "$0")/model-quad.sh"
. "$(dirname "$0")/art/frame.sh"

# A rectangle from LEFT to 0 across, centred on Z 0, moved to (X, Y, Z):
#   right_ended NAME TEXTURE LENGTH HALFHEIGHT X Y Z
right_ended() {
  quad "$1" "$2" 1 "$4" | awk -v l="$3" '$1 == "vertex" { $2 = ($2 < 0) ? -l : 0 } 1'
  echo "transform 1 0 0 0 0 1 0 0 0 0 1 0 $5 $6 $7 1"
}
# The pictures with clear parts are blended by their alpha (the rounded ones and the glow).
placed() {
  case "$2" in
    Panel/podlojka|Panel/bar|Panel/line|Panel/combo|Panel/mask) quad "$1" "$2" "$3" "$4" ;;
    *) quad_alpha "$1" "$2" "$3" "$4" ;;
  esac
  echo "transform 1 0 0 0 0 1 0 0 0 0 1 0 $5 $6 $7 1"
}

# The panel's look (scripts/art/frame.sh), two pixels a unit where a picture is stretched wide:
# the underlay, a night panel 654 by 100 units in its gold rim, square-cornered where it meets
# the table's rim, with a groove under each scale: the points scale's (X -595 to -5, Z 379 to
# 407) and the combo scale's (X -595 to -105, Z 353 to 375), the stretch of the view their masks
# cover from an empty to a full scale. The masks are the grooves' own picture, so that a mask
# slid over its groove's empty part shows that groove; the grooves are flat through their middle.
groove='#0c1428'
night_groove "$textures/mask.tga" 16 56 "$groove"
night_window "$tmp/podlojka.png" 1308 200 8
convert -size 1308x200 xc:'#6e4a16' "$tmp/podlojka.png" -compose over -composite \
  -fill none -stroke '#e8c060' -strokewidth 2 -draw 'rectangle 116,18 1299,78 rectangle 116,82 1099,130' \
  \( "$textures/mask.tga" -resize '1180x56!' \) -geometry +118+20 -compose over -composite \
  \( "$textures/mask.tga" -resize '980x44!' \) -geometry +118+84 -compose over -composite \
  -type TrueColorAlpha "$textures/podlojka.tga"
# The post at the underlay's left end: a bronze pillar with gold caps and a lantern.
convert -size 48x200 xc:none \
  \( -size 184x20 gradient:'#c08a34-#5a3a0c' -rotate 90 \) -geometry +14+8 -compose over -composite \
  -fill '#e8c060' -stroke '#5a3a0c' -strokewidth 2 -draw 'roundrectangle 6,2 41,14 4,4 roundrectangle 6,186 41,197 4,4' \
  \( -size 48x200 xc:none -fill 'rgba(255,180,80,0.85)' -draw 'circle 24,100 24,76' -blur 0x8 \) -compose over -composite \
  -fill '#4a2c12' -stroke none -draw 'rectangle 16,82 32,86 rectangle 16,114 32,118' \
  -fill '#e85a28' -draw 'ellipse 24,100 12,15 0,360' -fill '#ffa040' -draw 'ellipse 24,100 8,12 0,360' \
  -fill '#fff0b0' -draw 'ellipse 24,100 3,7 0,360' -type TrueColorAlpha "$textures/mebel.tga"
# The map and pause buttons (96 by 28 units), the bonus buttons (64 by 64) round in a gold
# ring with a warm glow behind them when hovered (76 by 76), the bonus counters' dark badges.
for state in def sel down; do
  gold_button "$textures/button_$state.tga" 192 56 "$state" 16
  night_round_button "$textures/bonus_$state.tga" 128 "$state"
done
convert -size 152x152 radial-gradient:'rgba(255,214,110,0.95)-rgba(255,170,60,0)' \
  -type TrueColorAlpha "$textures/bonus_back.tga"
convert -size 48x40 xc:none -fill '#101a34' -stroke '#e0b450' -strokewidth 2 -draw 'roundrectangle 2,2 45,37 12,12' \
  -fill none -stroke 'rgba(255,236,170,0.3)' -strokewidth 1 -draw 'roundrectangle 5,5 42,34 9,9' \
  -type TrueColorAlpha "$textures/counter.tga"
# The bonus icons, each on a transparent ground: 1 gathers the open cards (a fan of cards), 2
# adds stock cards (a card back and a plus), 3 a joker (a card with a star), 4 undoes a move (a
# turning arrow), 5 shows the closed cards (an eye).
icon() { convert -size 64x64 xc:none "$@"; }
card() {  # card FILL OUTPUT
  convert -size 22x30 xc:none -fill "$1" -stroke '#202028' -strokewidth 1.5 -draw 'roundrectangle 1,1 20,28 3,3' "$2"
}
card white "$tmp/card.png"
card '#3060b0' "$tmp/back.png"
icon \( "$tmp/card.png" -background none -rotate -25 \) -geometry +6+14 -composite "$tmp/card.png" -geometry +21+10 \
  -composite \( "$tmp/card.png" -background none -rotate 25 \) -geometry +30+14 -composite \
  -type TrueColorAlpha "$textures/ico1.tga"
icon \( "$tmp/back.png" -resize 150% \) -geometry +10+7 -composite -fill '#40c050' -stroke '#103010' -strokewidth 1.5 \
  -draw 'circle 44,44 44,32' -fill white -stroke none -draw 'rectangle 41,36 47,52' -draw 'rectangle 36,41 52,47' \
  -type TrueColorAlpha "$textures/ico2.tga"
star_points='32,16 36,27 48,27 38,34 42,46 32,39 22,46 26,34 16,27 28,27'
icon \( "$tmp/card.png" -resize 150% \) -geometry +15+7 -composite -fill '#f0c020' -stroke '#805000' -strokewidth 1 \
  -draw "polygon $star_points" -type TrueColorAlpha "$textures/ico3.tga"
icon -fill none -stroke '#f0e0a0' -strokewidth 7 -draw 'arc 12,16 52,56 180,360' -draw 'line 52,36 52,46' \
  -fill '#f0e0a0' -stroke none -draw 'polygon 1,32 23,32 12,46' -type TrueColorAlpha "$textures/ico4.tga"
icon -fill white -stroke '#202028' -strokewidth 2 -draw 'ellipse 32,32 26,15 0,360' -fill '#4090e0' -stroke none \
  -draw 'circle 32,32 32,22' -fill '#101018' -draw 'circle 32,32 32,27' -fill white -draw 'circle 36,28 36,26' \
  -type TrueColorAlpha "$textures/ico5.tga"
# The points scale's star marks: a grey star until reached, then a gold one.
icon -fill '#707070' -stroke '#303030' -strokewidth 2 -draw "polygon $star_points" \
  -type TrueColorAlpha "$textures/star_dis.tga"
icon -fill '#ffd020' -stroke '#805000' -strokewidth 2 -draw "polygon $star_points" \
  -type TrueColorAlpha "$textures/star_def.tga"
# The scales' bars, glossy: light along the top, a flat middle in their own colour (the points
# bar sea blue, the combo bar a warm white), darker below; the line under each in gold.
bar() {  # bar NAME TOP MIDDLE BOTTOM
  convert -size 64x8 gradient:"$2-$3" \( -size 64x16 "xc:$3" \) \( -size 64x8 gradient:"$3-$4" \) -append \
    -type TrueColorAlpha "$textures/$1.tga"
}
bar bar '#c0ecff' '#40a0e0' '#1c5a8c'
bar combo '#ffffff' '#fff6dc' '#d8a850'
convert -size 64x8 gradient:'#fff4c0-#b08020' -type TrueColorAlpha "$textures/line.tga"
# The message box: a night window (520 by 260 units) and gold buttons (140 by 40).
night_window "$textures/msg_back.tga" 780 390 24
for state in def sel down; do gold_button "$textures/msg_button_$state.tga" 280 80 "$state" 22; done

# Where the form's elements stand: NAME X Z (the elements take their places from these models).
# In the window of 1366 by 900 the table's wooden rim takes the outer 29 units of the view (X
# beyond 654, Z beyond 421): the panel's underlay with its scales and buttons hangs below its top
# side (below Z 417) from the inner edge of its left side; the scales' mask "Alfa" reaches on to
# the view's edge, hiding the bars' empty part, but only in depth (the panel draws it without
# colour), so the rim shows beside the underlay. The bonus buttons, their hover backings
# included, and the undo button stay clear of the rim's top and sides, the bonus buttons left of
# the map panel's menu button (X 562 to 646, Z 288 to 372 in a level).
bonus_places="1 294 378
2 370 378
3 446 378
5 522 378
4 -612 -380"
{
  echo "kind ZELM"
  placed Podlojka Panel/podlojka 327 50 -327 0 367
  placed Mebel Panel/mebel 12 50 -642 0 367
  for state in def sel down; do
    placed "BtnMap_$state" "Panel/button_$state" 48 14 -600 0 337
    placed "BtnPause_$state" "Panel/button_$state" 48 14 -490 0 337
  done
  while read -r i x z; do
    for state in def sel down; do placed "BtnBonus${i}_$state" "Panel/bonus_$state" 32 32 "$x" 0 "$z"; done
    placed "Bkgbonus${i}Back" Panel/bonus_back 38 38 "$x" 0 "$z"
    quad_alpha "BkgBonusIco$i" "Panel/ico$i" 24 24
    echo "transform 1 0 0 0 0 1 0 0 0 0 1 0 $x 0 $z 1"
    placed "BkgBonusCounter$i" Panel/counter 12 10 $(( x + 22 )) 0 $(( z - 24 ))
  done <<< "$bonus_places"
  for i in 1 2 3; do
    quad_alpha "Star_dis$i" Panel/star_dis 20 20
    quad_alpha "Star_def$i" Panel/star_def 20 20
  done
  right_ended Shkala_passing Panel/bar 295 8 -300 0 397
  right_ended Shkala_strok Panel/line 295 2 -300 0 387
  right_ended AlfaShkala_passing Panel/mask 295 14 -300 20 393
  right_ended Shkala_combo Panel/combo 245 6 -350 0 367
  right_ended Shkala_combo_strok Panel/line 245 2 -350 0 359
  right_ended AlfaShkala_combo Panel/mask 245 11 -350 20 364
  # The bonus icons the found items window shows (60 units wide, at the origin).
  for i in 1 2 3 4 5; do quad_alpha "Bonus$i" "Panel/ico$i" 30 30; done
  # Left of both scales' left ends (-595): the bars slide under it.
  placed Alfa Panel/mask 350 32 -944 20 382
} > "$tmp/Game_panel.txt"
"$zelmodel" "$tmp/Game_panel.txt" "$models/Game_panel.ZELM"
{
  echo "kind ZELT"
  pick_area BtnMap_T 48 14 -600 337
  pick_area BtnPause_T 48 14 -490 337
  while read -r i x z; do pick_area "BtnBonus${i}_T" 32 32 "$x" "$z"; done <<< "$bonus_places"
  pick_area Move_T 327 50 -327 367
} > "$tmp/Game_panel_t.txt"
"$zelmodel" "$tmp/Game_panel_t.txt" "$models/Game_panel.ZELT"

{
  echo "kind ZELM"
  placed MsgBack Panel/msg_back 260 130 0 0 0
  for state in def sel down; do
    placed "BtnLeft_$state" "Panel/msg_button_$state" 70 20 -120 0 -80
    placed "BtnCentral_$state" "Panel/msg_button_$state" 70 20 0 0 -80
    placed "BtnRight_$state" "Panel/msg_button_$state" 70 20 120 0 -80
  done
} > "$tmp/Message.txt"
"$zelmodel" "$tmp/Message.txt" "$models/Message.ZELM"
{
  echo "kind ZELT"
  pick_area BtnLeft_T 70 20 -120 -80
  pick_area BtnCentral_T 70 20 0 -80
  pick_area BtnRight_T 70 20 120 -80
} > "$tmp/Message_t.txt"
"$zelmodel" "$tmp/Message_t.txt" "$models/Message.ZELT"
