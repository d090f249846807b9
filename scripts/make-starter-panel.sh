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
# The masks have the underlay's colour: they are drawn where the underlay lies.
set -euo pipefail
data="${1:?usage: make-starter-panel.sh DATADIR ZELMODEL}"
zelmodel="${2:?usage: make-starter-panel.sh DATADIR ZELMODEL}"
models="$data/Data/Models"
textures="$data/Data/Textures/Panel"
mkdir -p "$models" "$textures"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

. "$(dirname "$0")/model-quad.sh"

picture() { convert -size 16x16 "xc:$2" -type TrueColorAlpha "$textures/$1.tga"; }
# A rectangle from LEFT to 0 across, centred on Z 0, moved to (X, Y, Z):
#   right_ended NAME TEXTURE LENGTH HALFHEIGHT X Y Z
right_ended() {
  quad "$1" "$2" 1 "$4" | awk -v l="$3" '$1 == "vertex" { $2 = ($2 < 0) ? -l : 0 } 1'
  echo "transform 1 0 0 0 0 1 0 0 0 0 1 0 $5 $6 $7 1"
}
placed() {
  quad "$1" "$2" "$3" "$4"
  echo "transform 1 0 0 0 0 1 0 0 0 0 1 0 $5 $6 $7 1"
}

underlay='#2a2418'
picture podlojka "$underlay"
picture mebel '#806030'
picture button_def '#3a6a40'
picture button_sel '#58a060'
picture button_down '#24402a'
picture bonus_def '#3a3050'
picture bonus_sel '#5a5080'
picture bonus_down '#241e34'
picture bonus_back '#f0d060'
picture counter '#101010'
picture ico1 '#e04040'
picture ico2 '#40a0e0'
picture ico3 '#e0e040'
picture ico4 '#e08020'
picture ico5 '#a040e0'
picture star_dis '#606060'
picture star_def '#ffd020'
picture bar '#40a0e0'
picture line '#f0e0a0'
picture combo '#ffffff'
picture mask "$underlay"
picture msg_back '#203048'
picture msg_button_def '#305080'
picture msg_button_sel '#4878b8'
picture msg_button_down '#203050'

# Where the form's elements stand: NAME X Z (the elements take their places from these models).
bonus_places="1 406 400
2 482 400
3 558 400
5 634 400
4 -200 -380"
{
  echo "kind ZELM"
  placed Podlojka Panel/podlojka 341 50 -342 0 395
  placed Mebel Panel/mebel 12 50 -671 0 395
  for state in def sel down; do
    placed "BtnMap_$state" "Panel/button_$state" 48 14 -600 0 365
    placed "BtnPause_$state" "Panel/button_$state" 48 14 -490 0 365
  done
  while read -r i x z; do
    for state in def sel down; do placed "BtnBonus${i}_$state" "Panel/bonus_$state" 32 32 "$x" 0 "$z"; done
    placed "Bkgbonus${i}Back" Panel/bonus_back 38 38 "$x" 0 "$z"
    placed "BkgBonusIco$i" "Panel/ico$i" 16 16 "$x" 0 "$z"
    placed "BkgBonusCounter$i" Panel/counter 12 10 $(( x + 22 )) 0 $(( z - 24 ))
  done <<< "$bonus_places"
  for i in 1 2 3; do
    quad "Star_dis$i" Panel/star_dis 9 9
    quad "Star_def$i" Panel/star_def 9 9
  done
  right_ended Shkala_passing Panel/bar 295 8 -300 0 425
  right_ended Shkala_strok Panel/line 295 2 -300 0 415
  right_ended AlfaShkala_passing Panel/mask 295 14 -300 20 421
  right_ended Shkala_combo Panel/combo 245 6 -350 0 395
  right_ended Shkala_combo_strok Panel/line 245 2 -350 0 387
  right_ended AlfaShkala_combo Panel/mask 245 11 -350 20 392
  # The bonus icons the found items window shows (60 units wide, at the origin).
  for i in 1 2 3 4 5; do quad "Bonus$i" "Panel/ico$i" 30 30; done
  # Left of both scales' left ends (-595): the bars slide under it.
  placed Alfa Panel/mask 350 32 -944 20 410
} > "$tmp/Game_panel.txt"
"$zelmodel" "$tmp/Game_panel.txt" "$models/Game_panel.ZELM"
{
  echo "kind ZELT"
  pick_area BtnMap_T 48 14 -600 365
  pick_area BtnPause_T 48 14 -490 365
  while read -r i x z; do pick_area "BtnBonus${i}_T" 32 32 "$x" "$z"; done <<< "$bonus_places"
  pick_area Move_T 341 50 -342 395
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
