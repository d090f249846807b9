# Sourced by make-starter-tutorial.sh. Draws the help window's 15 pictures (page_01.tga to
# page_15.tga, 640 by 384 pixels for the pages' 400 by 240 units) from the pack's own pictures:
# the first island's table, card faces and back, the special cards' pictures, the in-level
# panel's bonus icons, scale colours and star marks, the results' star, the shop's life, the
# island map and the first island's craft lantern. Each page shows what its text
# (t_tw_text_NN) says:
#   01 a card one higher or lower goes on the open card   09 a chained card and its neighbour
#   02 an ace goes on a king (the values wrap)             10 a turnover card and its two faces
#   03 a card under others waits                            11 a key opens its lock
#   04 the stock gives a new open card                      12 a bomb card and its timer
#   05 the cleared table: level completed, three stars      13 the five bonuses
#   06 cards in a row fill the combo scale                  14 lives refill; stars buy more
#   07 a full combo scale gives a bonus                     15 the island's parts and its craft
#   08 points light the stars of the points scale
#   help_pages DATADIR TEXTURES
help_pages() {
  local data="$1" out="$2" work
  work="$(mktemp -d)"
  local cards="$data/Data/Textures/Cards" panel="$data/Data/Textures/Panel" scenes="$data/Data/Textures/Scenes"
  local story="$data/Data/Textures/Story" panels="$data/Data/Textures/Panels" results="$data/Data/Textures/Results"
  local bold=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
  local page="$work/page.png"
  local gold='#ffd860' edge='#2a1a08'

  # The table: the middle of the first island's table, under a soft vignette.
  convert "$scenes/level_island_1_back1.jpg" -crop 960x576+232+170 +repage -resize '640x384!' \
    \( -size 640x384 radial-gradient:'rgba(0,0,0,0)'-'rgba(0,0,0,0.45)' \) -composite "$work/table.png"
  # A card picture with its shadow: card SOURCE WIDTH OUT [DEGREES]
  card() {
    convert "$1" -resize "$2x" -background none -rotate "${4:-0}" \( +clone -background black -shadow 55x3+3+4 \) \
      +swap -background none -layers merge +repage "$3"
  }
  # The page's steps, each drawn over the page so far.
  start() { cp "${1:-$work/table.png}" "$page"; }
  put() {  # put PICTURE X Y: its top left corner at (X, Y)
    convert "$page" "$1" -geometry "+$2+$3" -composite "$page"
  }
  glow() {  # glow X Y RADIUS: a warm light centred on (X, Y)
    convert "$page" \( -size "$(($3 * 2))x$(($3 * 2))" radial-gradient:'rgba(255,210,110,0.85)'-'rgba(255,210,110,0)' \) \
      -geometry "+$(($1 - $3))+$(($2 - $3))" -composite "$page"
  }
  dim() {  # dim X Y W H: a shade over a rectangle
    convert "$page" -fill 'rgba(4,10,24,0.55)' -draw "roundrectangle $1,$2 $(($1 + $3)),$(($2 + $4)) 8,8" "$page"
  }
  word() {  # word X Y SIZE TEXT: light text with a dark edge centred on (X, Y)
    convert "$page" -font "$bold" -pointsize "$3" -gravity center -stroke "$edge" -strokewidth 5 -fill "$edge" \
      -annotate "+$(($1 - 320))+$(($2 - 192))" "$4" -stroke none -fill "$gold" -annotate "+$(($1 - 320))+$(($2 - 192))" "$4" \
      "$page"
  }
  arrow() {  # arrow X1 Y1 CX CY X2 Y2: a curved arrow from (X1, Y1) bent towards (CX, CY), its head at (X2, Y2)
    # The shaft is short lines between points of the curve (ImageMagick's stroked paths and
    # polylines gain a closing line).
    local head shaft
    read -r head shaft < <(awk -v x1="$1" -v y1="$2" -v cx="$3" -v cy="$4" -v x2="$5" -v y2="$6" 'BEGIN {
      dx = x2 - cx; dy = y2 - cy; l = sqrt(dx * dx + dy * dy); ux = dx / l; uy = dy / l
      bx = x2 - ux * 20; by = y2 - uy * 20; px = -uy * 12; py = ux * 12
      printf "%d,%d_%d,%d_%d,%d ", x2, y2, bx + px, by + py, bx - px, by - py
      for (i = 0; i <= 24; ++i) {
        t = i / 24; u = 1 - t
        x = u * u * x1 + 2 * u * t * cx + t * t * bx; y = u * u * y1 + 2 * u * t * cy + t * t * by
        if (i) printf "%sline_%.1f,%.1f_%.1f,%.1f", (i == 1 ? "" : "_"), px0, py0, x, y
        px0 = x; py0 = y
      }
      printf "\n" }')
    head="${head//_/ }"; shaft="${shaft//_/ }"
    convert "$page" -fill none -stroke "$edge" -strokewidth 11 -draw "stroke-linecap round $shaft" -stroke "$gold" \
      -strokewidth 6 -draw "stroke-linecap round $shaft" -fill "$gold" -stroke "$edge" -strokewidth 3 -draw "polygon $head" "$page"
  }
  finish() {  # finish NN: the page in a gold rim with rounded corners
    convert "$page" \( -size 640x384 xc:black -fill white -draw 'roundrectangle 1,1 638,382 22,22' \) -alpha off \
      -compose copy_opacity -composite -compose over -fill none -stroke '#d8b060' -strokewidth 5 \
      -draw 'roundrectangle 3,3 636,380 20,20' -type TrueColorAlpha "$out/page_$1.tga"
  }
  local w=84 back="$cards/sea_cardback.tga"
  card "$back" "$w" "$work/back.png"

  # 01: 7 and 5 fit the open 6; the 3 does not.
  card "$cards/card_heart_7.tga" "$w" "$work/a.png"; card "$cards/card_club_3.tga" "$w" "$work/b.png"
  card "$cards/card_diamond_5.tga" "$w" "$work/c.png"; card "$cards/card_spade_6.tga" "$w" "$work/d.png"
  start; glow 176 90 80; glow 464 90 80
  put "$work/a.png" 134 30; put "$work/b.png" 278 30; put "$work/c.png" 422 30
  dim 278 30 84 122
  put "$work/back.png" 88 240; put "$work/back.png" 94 236; put "$work/d.png" 278 232
  arrow 470 160 470 240 370 280; arrow 176 160 176 240 272 280
  word 110 180 30 '+1'; word 530 180 30 '−1'
  finish 01

  # 02: the ace goes on the king; the row below shows the values wrapping.
  card "$cards/card_spade_13.tga" 96 "$work/a.png"; card "$cards/card_heart_1.tga" 96 "$work/b.png" -14
  start; glow 430 110 90
  put "$work/a.png" 150 40; put "$work/b.png" 370 30
  arrow 380 120 320 60 260 90
  local x=180 v
  for v in spade_12 heart_13 diamond_1 club_2; do
    card "$cards/card_$v.tga" 52 "$work/s.png"; put "$work/s.png" "$x" 236; x=$((x + 76))
  done
  finish 02

  # 03: a closed card lies under two open ones; only they can be played.
  card "$cards/card_heart_9.tga" "$w" "$work/a.png"; card "$cards/card_club_12.tga" "$w" "$work/b.png"
  start; glow 238 250 80; glow 402 250 80
  put "$work/back.png" 278 60; dim 278 60 84 122
  put "$work/a.png" 196 170; put "$work/b.png" 360 170
  word 320 36 24 'waits'
  finish 03

  # 04: the stock's top card turns over onto the open pile.
  card "$cards/card_club_8.tga" "$w" "$work/a.png" 8; card "$cards/card_heart_2.tga" "$w" "$work/b.png"
  start; glow 140 190 90
  local k
  for k in 0 1 2 3; do put "$work/back.png" $((96 + k * 5)) $((124 - k * 4)); done
  put "$work/b.png" 420 130; put "$work/a.png" 424 120
  arrow 210 140 320 60 410 140
  word 150 300 24 'stock'
  finish 04

  # 05: the table cleared: level completed and three stars.
  convert "$cards/greetings_levelcompleted.tga" -resize 440x "$work/a.png"
  convert "$results/star.tga" -resize 96x96 "$work/star.png"
  start; glow 320 250 150
  put "$work/a.png" 100 40
  put "$work/star.png" 170 200; put "$work/star.png" 272 180; put "$work/star.png" 374 200
  finish 05

  # 06: four cards in a row; the combo scale fills.
  start; glow 320 120 150
  x=130
  for v in diamond_4 spade_5 heart_6 club_7; do
    card "$cards/card_$v.tga" 76 "$work/s.png" $(( (x - 280) / 20 )); put "$work/s.png" "$x" $((40 + (x - 280) * (x - 280) / 2000)); x=$((x + 96))
  done
  convert -size 420x28 xc:'#101820' \( "$panel/combo.tga" -resize '300x20!' \) -geometry +4+4 -composite \
    \( "$panel/line.tga" -resize '412x4!' \) -geometry +4+24 -composite -fill none -stroke '#f0e0a0' -strokewidth 2 \
    -draw 'rectangle 1,1 418,26' "$work/scale.png"
  put "$work/scale.png" 110 260
  word 320 328 26 'combo x4'
  finish 06

  # 07: the full combo scale gives a bonus: the joker's icon rises from it.
  convert -size 420x28 xc:'#101820' \( "$panel/combo.tga" -resize '412x20!' \) -geometry +4+4 -composite \
    \( "$panel/line.tga" -resize '412x4!' \) -geometry +4+24 -composite -fill none -stroke '#f0e0a0' -strokewidth 2 \
    -draw 'rectangle 1,1 418,26' "$work/scale.png"
  convert "$panel/ico3.tga" -resize 150x150 "$work/a.png"
  start; glow 320 130 140; glow 320 274 120
  put "$work/scale.png" 110 260
  put "$work/a.png" 245 24
  arrow 320 254 296 220 320 178
  word 480 100 30 'bonus!'
  finish 07

  # 08: the points scale with its three star marks, two of them reached.
  convert -size 500x30 xc:'#101820' \( "$panel/bar.tga" -resize '360x22!' \) -geometry +4+4 -composite \
    -fill none -stroke '#f0e0a0' -strokewidth 2 -draw 'rectangle 1,1 498,28' "$work/scale.png"
  convert "$panel/star_def.tga" -resize 76x76 "$work/on.png"; convert "$panel/star_dis.tga" -resize 76x76 "$work/off.png"
  convert "$results/star.tga" -resize 120x120 "$work/big.png"
  start; glow 200 110 110; glow 320 110 110
  put "$work/big.png" 140 40; put "$work/big.png" 260 40
  convert "$results/star_dis.tga" -resize 120x120 "$work/bigoff.png"; put "$work/bigoff.png" 380 40
  put "$work/scale.png" 70 250
  put "$work/on.png" 182 228; put "$work/on.png" 312 228; put "$work/off.png" 482 228
  word 320 330 24 'points'
  finish 08

  # 09: the chained 9 is freed when its neighbour 10 goes to the open pile.
  card "$cards/card_diamond_9.tga" "$w" "$work/a.png"; card "$cards/card_spade_10.tga" "$w" "$work/b.png"
  card "$cards/blocker.tga" "$w" "$work/chain.png"; card "$cards/card_heart_11.tga" "$w" "$work/c.png"
  start; glow 400 100 80
  put "$work/a.png" 236 40; put "$work/chain.png" 236 40
  put "$work/b.png" 358 40
  put "$work/c.png" 278 230
  arrow 410 170 420 250 372 270
  finish 09

  # 10: a turnover card shows its other side after each move.
  card "$cards/card_heart_4.tga" 96 "$work/a.png"; card "$cards/card_club_11.tga" 96 "$work/b.png"
  convert "$cards/turnover.tga" -resize 64x64 "$work/sign.png"
  start; glow 190 190 100; glow 450 190 100
  put "$work/a.png" 130 110; put "$work/sign.png" 158 40
  put "$work/b.png" 390 110; put "$work/sign.png" 418 40
  arrow 250 120 320 40 384 120
  arrow 390 290 320 370 256 290
  finish 10

  # 11: the key and its lock leave the table together.
  card "$cards/card_key.tga" 100 "$work/a.png" -8; card "$cards/card_lock.tga" 100 "$work/b.png" 6
  start; glow 180 190 100; glow 460 190 100
  put "$work/a.png" 110 100; put "$work/b.png" 400 100
  arrow 240 130 320 50 396 130
  finish 11

  # 12: the bomb card with its timer running down.
  card "$cards/card_bomb.tga" 110 "$work/a.png"
  convert "$cards/podlojka_loader.tga" -resize '160x42!' \( "$cards/loader_bomb_02.tga" -resize '140x30!' \) \
    -geometry +10+6 -composite "$work/timer.png"
  convert "$cards/digit_3.tga" -resize x60 "$work/digit.png"
  start; glow 320 180 130
  put "$work/a.png" 262 50; put "$work/timer.png" 240 282; put "$work/digit.png" 430 110
  arrow 420 150 400 200 380 200
  finish 12

  # 13: the five bonuses on their buttons: show the cards, undo, more cards, gather, joker.
  convert -size 100x100 xc:none -fill '#f0d060' -draw 'roundrectangle 0,0 99,99 18,18' \
    \( "$panel/bonus_def.tga" -resize '88x88!' \( -size 88x88 xc:black -fill white -draw 'roundrectangle 0,0 87,87 14,14' \) \
    -alpha off -compose copy_opacity -composite \) -compose over -geometry +6+6 -composite "$work/button.png"
  start
  x=30
  for k in 5 4 2 1 3; do
    glow $((x + 50)) 190 70
    put "$work/button.png" "$x" 140
    convert "$panel/ico$k.tga" -resize 80x80 "$work/s.png"; put "$work/s.png" $((x + 10)) 150
    x=$((x + 120))
  done
  finish 13

  # 14: lives come back with time, and stars buy more.
  convert "$panels/item_2.tga" -resize 150x150 "$work/life.png"
  convert "$results/star.tga" -resize 110x110 "$work/star.png"
  start; glow 200 190 130; glow 470 190 90
  put "$work/life.png" 120 110
  convert "$page" -fill '#f4ead0' -stroke "$edge" -strokewidth 4 -draw 'circle 268,120 268,82' \
    -stroke "$edge" -strokewidth 5 -draw 'line 268,120 268,94' -draw 'line 268,120 288,128' "$page"
  put "$work/star.png" 420 130
  arrow 420 180 340 250 290 200
  word 470 280 26 'buy'
  finish 14

  # 15: the island map with its parts found; the lantern made from them.
  convert "$scenes/island_1.tga" -crop 520x420+120+20 +repage -resize '320x260!' \( -size 320x260 xc:black -fill white \
    -draw 'roundrectangle 0,0 319,259 20,20' \) -alpha off -compose copy_opacity -composite "$work/map.png"
  convert -size 200x260 xc:none \
    \( "$story/craft_whole_1.tga" -resize '180x40!' \) -geometry +10+200 -composite \
    \( "$story/craft_whole_2.tga" -resize '140x140!' \) -geometry +30+60 -composite \
    \( "$story/craft_whole_3.tga" -resize '44x90!' \) -geometry +78+90 -composite \
    \( "$story/craft_whole_4.tga" -resize '190x64!' \) -geometry +5+4 -composite "$work/lantern.png"
  convert "$story/craft_broken_5.tga" -resize 100x "$work/part.png"
  start; put "$work/map.png" 24 62
  glow 500 190 140
  put "$work/lantern.png" 400 60
  put "$work/part.png" 210 260
  arrow 300 290 400 300 440 260
  finish 15
  rm -rf "$work"
}
