#!/usr/bin/env bash
# Makes the starter data pack's models for the map panel, the player panel, the player profiles,
# the new player's window and the shop into the data folder given (ImageMagick pictures in
# Data/Textures/Panels, zelmodel files in Data/Models):
#   Panels.ZELM  every element picture of the five forms, placed by its transform where its
#                element stands (the elements take their places from them); buttons in their
#                default, hovered, pressed and disabled looks.
#   Panels.ZELT  the buttons' pick areas, the name field's and those of the player panel.
# Positions are design units about the view's centre, z upwards.
set -euo pipefail
data="${1:?usage: make-starter-panels.sh DATADIR ZELMODEL}"
zelmodel="${2:?usage: make-starter-panels.sh DATADIR ZELMODEL}"
models="$data/Data/Models"
textures="$data/Data/Textures/Panels"
mkdir -p "$models" "$textures"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

. "$(dirname "$0")/model-quad.sh"

plain() { convert -size 16x16 "xc:$2" -type TrueColorAlpha "$textures/$1.tga"; }
# A disc of colour $2 on transparent ground, optionally with a ring of colour $3.
disc() {
  convert -size 64x64 xc:none -fill "$2" -stroke "${3:-none}" -strokewidth 4 -draw 'circle 32,32 32,3' \
    -type TrueColorAlpha "$textures/$1.tga"
}
# A symbol ($3, a few characters) in white on a disc of colour $2.
symbol() {
  convert -size 64x64 xc:none -fill "$2" -draw 'circle 32,32 32,4' -fill white -font DejaVu-Sans-Bold \
    -pointsize "${4:-30}" -gravity center -annotate +0+0 "$3" -type TrueColorAlpha "$textures/$1.tga"
}
# A symbol like the above that can glow: a soft light halo of low opacity around its disc, which
# brightens each time the picture is drawn over itself.
glowing_symbol() {
  convert -size 64x64 xc:none -fill '#ffe070' -draw 'circle 32,32 32,5' -blur 0x3 -channel A -evaluate multiply 0.4 \
    +channel -fill "$2" -draw 'circle 32,32 32,9' -fill white -font DejaVu-Sans-Bold -pointsize 26 -gravity center \
    -annotate +0+0 "$3" -type TrueColorAlpha "$textures/$1.tga"
}
# A caption: white text $2 on transparent ground.
caption() {
  convert -size 96x28 xc:none -fill white -font DejaVu-Sans-Bold -pointsize 18 -gravity center \
    -annotate +0+0 "$2" -type TrueColorAlpha "$textures/$1.tga"
}
# An item picture of the shop: the picture $2 (64 by 64, transparent ground) on a night-blue
# plate in a gold rim, lit from behind by a warm lantern glow.
item() {
  convert -size 96x96 xc:none -fill '#0e1a36' -stroke '#d8b060' -strokewidth 3 -draw 'roundrectangle 4,4 91,91 16,16' \
    \( -size 84x84 radial-gradient:'rgba(255,196,96,0.55)'-'rgba(255,196,96,0)' \) -gravity center -compose over \
    -composite \( "$2" -resize 76x76 \) -gravity center -composite -type TrueColorAlpha "$textures/$1.tga"
}

# Invisible: the areas over the player's photo and name and over the profiles' slots.
for state in def sel down dis; do convert -size 16x16 xc:none -type TrueColorAlpha "$textures/clear_$state.tga"; done
plain button_def '#305080'
plain button_sel '#4878b8'
plain button_down '#203050'
plain button_dis '#404850'
disc round_def '#3a6a40' '#c8e0c0'
disc round_sel '#58a060' '#ffffff'
disc round_down '#24402a' '#c8e0c0'
disc round_dis '#505050' '#808080'
disc back '#1e2a38'
disc select '#ffe080'
plain bar '#2a2418'
symbol ico_world '#2060a0' 'W'
symbol ico_world_sel '#60a0e0' 'W'
glowing_symbol ico_craft '#a06020' 'C'
symbol ico_craft_sel '#e0a060' 'C'
symbol ico_menu '#505060' 'M'
symbol ico_menu_sel '#9090a0' 'M'
symbol ico_exit '#a03030' 'X'
symbol ico_exit_sel '#e06060' 'X'
symbol ico_help '#3080a0' '?'
symbol ico_help_sel '#60c0e0' '?'
symbol ico_options '#607030' 'O'
symbol ico_options_sel '#a0c060' 'O'
caption cap_map 'Map'
caption cap_menu 'Menu'
convert -size 32x24 xc:none -fill '#ffe080' -draw 'polygon 2,2 30,2 16,22' -type TrueColorAlpha "$textures/arrow.tga"
plain panel '#203048'
plain border '#c0a060'
symbol photo '#406080' 'P'
# The photo's hover light: a warm rim with a faint glow inward, open in the middle, so that the
# photo stays in sight while it is lit (it is drawn over the photo, added to it).
convert -size 60x60 xc:none -fill none -stroke '#ffe08040' -strokewidth 10 -draw 'rectangle 5,5 54,54' \
  -stroke '#ffe080' -strokewidth 4 -draw 'rectangle 2,2 57,57' -type TrueColorAlpha "$textures/photo_sel.tga"
symbol star '#d0a000' '★' 34
# The player panel's ground with the star beside the count drawn in, so that the star moves with
# the panel on a taller or shorter view (one pixel a design unit; the count stands at 50, -15
# from the middle).
convert -size 340x80 xc:'#203048' \( "$textures/star.tga" -resize 20x20 \) -geometry +210+45 -composite \
  -type TrueColorAlpha "$textures/central_panel.tga"
plain window '#1a2838'
# The selection's frame around a name slot, open inside.
convert -size 150x20 xc:none -fill none -stroke '#80b0ff' -strokewidth 2 -draw 'rectangle 1,1 148,18' -type TrueColorAlpha "$textures/name_back.tga"
plain field '#0c141c'
# The shop's items: money (a gold coin with a star), a life (a red heart), and the bonuses with
# the in-level panel's own icons (make-starter-panel.sh: 1 gathers the open cards, 2 adds stock
# cards, 3 a joker, 4 undoes a move, 5 shows the closed cards).
convert -size 64x64 xc:none -fill '#e8b040' -stroke '#8a5a10' -strokewidth 2 -draw 'circle 32,32 32,8' \
  -fill none -stroke '#fff0a0' -strokewidth 1.5 -draw 'circle 32,32 32,13' -fill '#fff0a0' -stroke '#8a5a10' \
  -strokewidth 1 -draw 'polygon 32,19 35,28 44,28 37,34 40,43 32,37 24,43 27,34 20,28 29,28' "$tmp/coin.png"
convert -size 64x64 xc:none -fill '#d83040' -stroke '#6a1018' -strokewidth 2 \
  -draw 'path "M 32,54 C 10,38 6,26 12,18 C 18,10 28,12 32,22 C 36,12 46,10 52,18 C 58,26 54,38 32,54 Z"' \
  -fill 'rgba(255,255,255,0.45)' -stroke none -draw 'ellipse 21,22 5,3 0,360' "$tmp/heart.png"
icons="$data/Data/Textures/Panel"
item item_1 "$tmp/coin.png"
item item_2 "$tmp/heart.png"
item item_101 "$icons/ico5.tga"
item item_102 "$icons/ico4.tga"
item item_103 "$icons/ico2.tga"
item item_104 "$icons/ico1.tga"
item item_105 "$icons/ico3.tga"

# The elements' pictures: NAME TEXTURE HALFWIDTH HALFHEIGHT X Z
elements="$(cat <<'TABLE'
BtnDropdownMunu1_def Panels/round_def 32 32 630 260
BtnDropdownMunu1_sel Panels/round_sel 32 32 630 260
BtnDropdownMunu1_down Panels/round_down 32 32 630 260
BtnDropdownMunu1_dis Panels/round_dis 32 32 630 260
BkgExitIco Panels/ico_exit 18 18 630 260
BkgExitIcoSel Panels/ico_exit_sel 20 20 630 260
BtnDropdownMunu2_def Panels/round_def 32 32 630 260
BtnDropdownMunu2_sel Panels/round_sel 32 32 630 260
BtnDropdownMunu2_down Panels/round_down 32 32 630 260
BtnDropdownMunu2_dis Panels/round_dis 32 32 630 260
BkgTutorialIco Panels/ico_help 18 18 630 260
BkgTutorialIcoSel Panels/ico_help_sel 20 20 630 260
BtnDropdownMunu3_def Panels/round_def 32 32 630 260
BtnDropdownMunu3_sel Panels/round_sel 32 32 630 260
BtnDropdownMunu3_down Panels/round_down 32 32 630 260
BtnDropdownMunu3_dis Panels/round_dis 32 32 630 260
BkgOptionIco Panels/ico_options 18 18 630 260
BkgOptionIcoSel Panels/ico_options_sel 20 20 630 260
BkgLeftPanel Panels/bar 80 22 -420 335
BkgLivesAdditionalSelect Panels/select 18 18 -360 335
BtnAddLives_def Panels/round_def 16 16 -360 335
BtnAddLives_sel Panels/round_sel 16 16 -360 335
BtnAddLives_down Panels/round_down 16 16 -360 335
BtnAddLives_dis Panels/round_dis 16 16 -360 335
BkgMapBack Panels/back 42 42 -620 335
BtnMap_def Panels/round_def 38 38 -620 335
BtnMap_sel Panels/round_sel 38 38 -620 335
BtnMap_down Panels/round_down 38 38 -620 335
BtnMap_dis Panels/round_dis 38 38 -620 335
BkgMapIco1 Panels/ico_world 22 22 -620 339
BkgMapIco2 Panels/ico_world 22 22 -620 339
BkgMapText Panels/cap_map 30 9 -620 285
BkgMapIcoSel1 Panels/ico_world_sel 25 25 -620 339
BkgMapIcoSel2 Panels/ico_world_sel 25 25 -620 339
BkgCraftBack Panels/back 42 42 -520 335
BtnCraft_def Panels/round_def 38 38 -520 335
BtnCraft_sel Panels/round_sel 38 38 -520 335
BtnCraft_down Panels/round_down 38 38 -520 335
BtnCraft_dis Panels/round_dis 38 38 -520 335
BkgCraftIco Panels/ico_craft 22 22 -520 339
BkgCraftIcoSel Panels/ico_craft_sel 25 25 -520 339
BkgRightPanel Panels/bar 80 22 420 260
BkgMoneyAdditionalSelect Panels/select 18 18 360 260
BtnAddMoney_def Panels/round_def 16 16 360 260
BtnAddMoney_sel Panels/round_sel 16 16 360 260
BtnAddMoney_down Panels/round_down 16 16 360 260
BtnAddMoney_dis Panels/round_dis 16 16 360 260
BkgMenuArrow Panels/arrow 10 7 604 215
BkgMenuBack Panels/back 42 42 604 260
BtnMenu_def Panels/round_def 38 38 604 260
BtnMenu_sel Panels/round_sel 38 38 604 260
BtnMenu_down Panels/round_down 38 38 604 260
BtnMenu_dis Panels/round_dis 38 38 604 260
BkgMenuIco Panels/ico_menu 22 22 604 264
BkgMenuText Panels/cap_menu 30 9 604 310
BkgMenuIcoSel Panels/ico_menu_sel 25 25 604 264
BtnPlayerMenuTutor_def Panels/clear_def 40 40 -100 405
BtnPlayerMenuTutor_sel Panels/clear_sel 40 40 -100 405
BtnPlayerMenuTutor_down Panels/clear_down 40 40 -100 405
BtnPlayerMenuTutor_dis Panels/clear_dis 40 40 -100 405
BkgCentralPanel Panels/central_panel 170 40 0 375
BkgUserBorder Panels/border 34 34 -125 375
BkgUserPhoto Panels/photo 30 30 -125 375
BkgUserPhotoSel Panels/photo_sel 30 30 -125 375
BtnFacebookConnect_def Panels/round_def 16 16 200 375
BtnFacebookConnect_sel Panels/round_sel 16 16 200 375
BtnFacebookConnect_down Panels/round_down 16 16 200 375
BtnFacebookConnect_dis Panels/round_dis 16 16 200 375
BtnSubscription_def Panels/round_def 16 16 240 375
BtnSubscription_sel Panels/round_sel 16 16 240 375
BtnSubscription_down Panels/round_down 16 16 240 375
BtnSubscription_dis Panels/round_dis 16 16 240 375
BtnLeaderboard_def Panels/round_def 16 16 140 375
BtnLeaderboard_sel Panels/round_sel 16 16 140 375
BtnLeaderboard_down Panels/round_down 16 16 140 375
BtnLeaderboard_dis Panels/round_dis 16 16 140 375
LblPanelButton_def Panels/clear_def 110 36 -40 375
LblPanelButton_sel Panels/clear_sel 110 36 -40 375
LblPanelButton_down Panels/clear_down 110 36 -40 375
LblPanelButton_dis Panels/clear_dis 110 36 -40 375
BkgUserWindow Panels/window 230 190 0 0
BkgNameBack Panels/name_back 150 18 0 110
BtnName1_def Panels/clear_def 150 20 0 110
BtnName1_sel Panels/clear_sel 150 20 0 110
BtnName1_down Panels/clear_down 150 20 0 110
BtnName1_dis Panels/clear_dis 150 20 0 110
BtnName2_def Panels/clear_def 150 20 0 64
BtnName2_sel Panels/clear_sel 150 20 0 64
BtnName2_down Panels/clear_down 150 20 0 64
BtnName2_dis Panels/clear_dis 150 20 0 64
BtnName3_def Panels/clear_def 150 20 0 18
BtnName3_sel Panels/clear_sel 150 20 0 18
BtnName3_down Panels/clear_down 150 20 0 18
BtnName3_dis Panels/clear_dis 150 20 0 18
BtnName4_def Panels/clear_def 150 20 0 -28
BtnName4_sel Panels/clear_sel 150 20 0 -28
BtnName4_down Panels/clear_down 150 20 0 -28
BtnName4_dis Panels/clear_dis 150 20 0 -28
BtnName5_def Panels/clear_def 150 20 0 -74
BtnName5_sel Panels/clear_sel 150 20 0 -74
BtnName5_down Panels/clear_down 150 20 0 -74
BtnName5_dis Panels/clear_dis 150 20 0 -74
BtnUserOk_def Panels/button_def 50 18 -165 -150
BtnUserOk_sel Panels/button_sel 50 18 -165 -150
BtnUserOk_down Panels/button_down 50 18 -165 -150
BtnUserOk_dis Panels/button_dis 50 18 -165 -150
BtnUserCancel_def Panels/button_def 50 18 -55 -150
BtnUserCancel_sel Panels/button_sel 50 18 -55 -150
BtnUserCancel_down Panels/button_down 50 18 -55 -150
BtnUserCancel_dis Panels/button_dis 50 18 -55 -150
BtnUserCreate_def Panels/button_def 50 18 55 -150
BtnUserCreate_sel Panels/button_sel 50 18 55 -150
BtnUserCreate_down Panels/button_down 50 18 55 -150
BtnUserCreate_dis Panels/button_dis 50 18 55 -150
BtnUserDelete_def Panels/button_def 50 18 165 -150
BtnUserDelete_sel Panels/button_sel 50 18 165 -150
BtnUserDelete_down Panels/button_down 50 18 165 -150
BtnUserDelete_dis Panels/button_dis 50 18 165 -150
BkgNameWindow Panels/window 190 95 0 0
NameBox_def Panels/field 120 16 0 5
BOk_def Panels/button_def 50 18 -70 -55
BOk_sel Panels/button_sel 50 18 -70 -55
BOk_down Panels/button_down 50 18 -70 -55
BOk_dis Panels/button_dis 50 18 -70 -55
BClose_def Panels/button_def 50 18 70 -55
BClose_sel Panels/button_sel 50 18 70 -55
BClose_down Panels/button_down 50 18 70 -55
BClose_dis Panels/button_dis 50 18 70 -55
BkgShopWindow Panels/window 240 175 0 0
BkgIco_1 Panels/item_1 42 42 -140 50
BkgIco_2 Panels/item_2 42 42 -140 50
BkgIco_101 Panels/item_101 42 42 -140 50
BkgIco_102 Panels/item_102 42 42 -140 50
BkgIco_103 Panels/item_103 42 42 -140 50
BkgIco_104 Panels/item_104 42 42 -140 50
BkgIco_105 Panels/item_105 42 42 -140 50
BtnMinus_def Panels/round_def 18 18 -40 -15
BtnMinus_sel Panels/round_sel 18 18 -40 -15
BtnMinus_down Panels/round_down 18 18 -40 -15
BtnMinus_dis Panels/round_dis 18 18 -40 -15
BtnPlus_def Panels/round_def 18 18 80 -15
BtnPlus_sel Panels/round_sel 18 18 80 -15
BtnPlus_down Panels/round_down 18 18 80 -15
BtnPlus_dis Panels/round_dis 18 18 80 -15
BtnBuy_def Panels/button_def 55 18 -90 -140
BtnBuy_sel Panels/button_sel 55 18 -90 -140
BtnBuy_down Panels/button_down 55 18 -90 -140
BtnBuy_dis Panels/button_dis 55 18 -90 -140
BtnShopCancel_def Panels/button_def 55 18 90 -140
BtnShopCancel_sel Panels/button_sel 55 18 90 -140
BtnShopCancel_down Panels/button_down 55 18 90 -140
BtnShopCancel_dis Panels/button_dis 55 18 90 -140
BtnUnityVideo_def Panels/round_def 20 18 0 -140
BtnUnityVideo_sel Panels/round_sel 20 18 0 -140
BtnUnityVideo_down Panels/round_down 20 18 0 -140
BtnUnityVideo_dis Panels/round_dis 20 18 0 -140
TABLE
)"
# The pick areas: NAME HALFWIDTH HALFHEIGHT X Z
picks="$(cat <<'TABLE'
BtnDropdownMunu1_T 32 32 630 260
BtnDropdownMunu2_T 32 32 630 260
BtnDropdownMunu3_T 32 32 630 260
BtnAddLives_T 16 16 -360 335
BtnMap_T 38 38 -620 335
BtnCraft_T 38 38 -520 335
BtnAddMoney_T 16 16 360 260
BtnMenu_T 38 38 604 260
BtnPlayerMenuTutor_T 40 40 -100 405
BkgCentralPanel_T 170 40 0 375
BtnFacebookConnect_T 16 16 200 375
BtnSubscription_T 16 16 240 375
BtnLeaderboard_T 16 16 140 375
LblPanelButton_T 110 36 -40 375
BtnName1_T 150 20 0 110
BtnName2_T 150 20 0 64
BtnName3_T 150 20 0 18
BtnName4_T 150 20 0 -28
BtnName5_T 150 20 0 -74
BtnUserOk_T 50 18 -165 -150
BtnUserCancel_T 50 18 -55 -150
BtnUserCreate_T 50 18 55 -150
BtnUserDelete_T 50 18 165 -150
NameBox_T 120 16 0 5
BOk_T 50 18 -70 -55
BClose_T 50 18 70 -55
BtnMinus_T 18 18 -40 -15
BtnPlus_T 18 18 80 -15
BtnBuy_T 55 18 -90 -140
BtnShopCancel_T 55 18 90 -140
BtnUnityVideo_T 20 18 0 -140
TABLE
)"
{
  echo "kind ZELM"
  while read -r name texture w h x z; do
    # The pictures' alpha is their outline.
    quad "$name" "$texture" "$w" "$h" | sed '/^texture /a alphatexture 1'
    echo "transform 1 0 0 0 0 1 0 0 0 0 1 0 $x 0 $z 1"
  done <<< "$elements"
} > "$tmp/Panels.txt"
"$zelmodel" "$tmp/Panels.txt" "$models/Panels.ZELM"
{
  echo "kind ZELT"
  while read -r name w h x z; do
    cat <<MODEL
model $name
point -$w 0 $h
point $w 0 $h
point $w 0 -$h
point -$w 0 -$h
triangle 0 1 2
triangle 0 2 3
transform 1 0 0 0 0 1 0 0 0 0 1 0 $x 0 $z 1
MODEL
  done <<< "$picks"
} > "$tmp/Panels_t.txt"
"$zelmodel" "$tmp/Panels_t.txt" "$models/Panels.ZELT"
