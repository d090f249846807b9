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
# The folder is this step's alone: pictures an older version drew do not stay behind.
rm -rf "$textures"
mkdir -p "$models" "$textures"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

. "$(dirname "$0")/model-quad.sh"
. "$(dirname "$0")/art/frame.sh"

# An item picture of the shop: the picture $2 (64 by 64, transparent ground) on a night-blue
# plate in a gold rim, lit from behind by a warm lantern glow.
item() {
  convert -size 96x96 xc:none -fill '#0e1a36' -stroke '#d8b060' -strokewidth 3 -draw 'roundrectangle 4,4 91,91 16,16' \
    \( -size 84x84 radial-gradient:'rgba(255,196,96,0.55)'-'rgba(255,196,96,0)' \) -gravity center -compose over \
    -composite \( "$2" -resize 76x76 \) -gravity center -composite -type TrueColorAlpha "$textures/$1.tga"
}

# Invisible: the areas over the player's photo and name and over the profiles' slots.
for state in def sel down dis; do convert -size 16x16 xc:none -type TrueColorAlpha "$textures/clear_$state.tga"; done
# The windows' buttons carry white text (yellow when hovered): deep bronze in a gold rim, drawn
# at the shop's 110 by 36 units. The round buttons: night blue in a gold ring, in two sizes for
# the map's large buttons (half widths of 32 and 38 units) and the small ones (16 to 20).
for state in def sel down dis; do
  bronze_button "$textures/button_$state.tga" 220 72 "$state" 18
  night_round_button "$textures/round_$state.tga" 152 "$state"
  night_round_button "$textures/round_small_$state.tga" 80 "$state"
done
# The map buttons' backs: a soft dark shadow round the button with a faint warm edge, so that
# the buttons stand out on a bright map.
convert -size 168x168 xc:none -fill 'rgba(4,8,22,0.7)' -draw 'circle 84,84 84,8' -blur 0x5 \
  -fill none -stroke 'rgba(255,200,110,0.35)' -strokewidth 3 -draw 'circle 84,84 84,6' \
  -type TrueColorAlpha "$textures/back.tga"
# The marker behind a small add button: a warm ring of light.
convert -size 72x72 xc:none -fill none -stroke '#ffd870' -strokewidth 6 -draw 'circle 36,36 36,6' -blur 0x3 \
  -stroke '#fff0b0' -strokewidth 2 -draw 'circle 36,36 36,5' -type TrueColorAlpha "$textures/select.tga"
# The lives' and the money's plates.
night_window "$textures/bar.tga" 320 88 20

# The buttons' icons, 96 pixels square (about two a unit at the hovered size), gold on the
# buttons' night blue; the hovered look ("_sel") brighter, on a faint warm light.
#   icon NAME KIND STATE   KIND world, craft, menu, exit, help or options; STATE def or sel.
gear_points() {
  awk 'BEGIN { pi = atan2(0, -1); for (i = 0; i < 32; i++) { a = (i - 0.5) * pi / 16; r = (int(i / 2) % 2 == 0) ? 38 : 29
    printf "%.1f,%.1f ", 48 + r * cos(a), 48 + r * sin(a) } }'
}
icon() {
  local out="$textures/$1.tga" kind="$2" gold='#e8c060' light='#fff4c8' rim='#5a3a0c' lit=()
  if [ "$3" = sel ]; then
    gold='#fff0a0' light='#ffffff'
    lit=(-fill 'rgba(255,214,120,0.35)' -draw 'circle 48,48 48,6' -blur 0x4)
  fi
  local art=()
  case "$kind" in
    world)
      # A globe: a sea-blue ball under a gold net of meridians and parallels.
      art=(\( -size 96x96 radial-gradient:"$( [ "$3" = sel ] && echo '#6aa8f0' || echo '#3a78c0')"-'#0e2450' -roll -10-10
        \( -size 96x96 xc:black -fill white -draw 'circle 48,48 48,14' \) -alpha off -compose copy_opacity -composite \)
        -compose over -composite -fill none -stroke "$gold" -strokewidth 3 -draw 'ellipse 48,48 14,34 0,360'
        -draw 'line 48,14 48,82' -draw 'line 14,48 82,48' -strokewidth 2 -draw 'ellipse 48,31 27,4 0,360'
        -draw 'ellipse 48,65 27,4 0,360' -stroke "$rim" -strokewidth 2 -draw 'circle 48,48 48,13'
        -stroke "$gold" -strokewidth 3 -draw 'circle 48,48 48,15') ;;
    craft)
      # A lantern lit inside, in a soft light that can glow: a halo of low opacity which
      # brightens each time the picture is drawn over itself.
      art=(\( -size 96x96 xc:none -fill '#ffe070' -draw 'circle 48,48 48,7' -blur 0x4 -channel A -evaluate multiply 0.4 +channel \)
        -compose over -composite -fill none -stroke "$gold" -strokewidth 3 -draw 'arc 38,10 58,30 180,360'
        -fill "$gold" -stroke "$rim" -strokewidth 2 -draw 'roundrectangle 32,22 64,30 3,3'
        -fill '#ffd060' -draw 'path "M 34,30 L 62,30 L 66,66 L 30,66 Z"'
        -fill '#fff8d0' -stroke none -draw 'ellipse 48,52 7,11 0,360' -fill '#ff9a30' -draw 'ellipse 48,56 4,6 0,360'
        -fill none -stroke "$rim" -strokewidth 2 -draw 'line 42,30 40,66' -draw 'line 54,30 56,66'
        -fill "$gold" -stroke "$rim" -strokewidth 2 -draw 'roundrectangle 26,66 70,76 4,4') ;;
    menu)
      # Three bars: the list of choices.
      art=(-fill "$gold" -stroke "$rim" -strokewidth 2 -draw 'roundrectangle 22,26 74,36 5,5'
        -draw 'roundrectangle 22,43 74,53 5,5' -draw 'roundrectangle 22,60 74,70 5,5') ;;
    exit)
      # A door standing open with an arrow leading out.
      art=(-fill '#0a1226' -stroke "$gold" -strokewidth 4 -draw 'rectangle 24,18 56,78'
        -fill "$gold" -stroke "$rim" -strokewidth 1.5 -draw 'polygon 24,18 44,26 44,84 24,78'
        -fill '#e05a3a' -stroke "$rim" -strokewidth 2 -draw 'polygon 50,42 66,42 66,32 84,48 66,64 66,54 50,54') ;;
    help)
      # A question mark.
      art=(-fill "$gold" -stroke "$rim" -strokewidth 1.5 -font DejaVu-Sans-Bold -pointsize 64 -gravity center
        -annotate +0+2 '?' -gravity northwest) ;;
    options)
      # A cog wheel.
      art=(-fill "$gold" -stroke "$rim" -strokewidth 2 -draw "polygon $(gear_points)"
        -fill '#101c3c' -draw 'circle 48,48 48,36' -fill none -stroke "$light" -strokewidth 1 -draw 'circle 48,48 48,20') ;;
    *) echo "icon: no kind $kind" >&2; return 1 ;;
  esac
  convert -size 96x96 xc:none "${lit[@]}" "${art[@]}" -type TrueColorAlpha "$out"
}
for kind in world craft menu exit help options; do
  icon "ico_$kind" "$kind" def
  icon "ico_${kind}_sel" "$kind" sel
done
# A caption: white text $2 with a dark shadow, readable on the bright map.
caption() {
  convert -size 120x36 xc:none -font DejaVu-Sans-Bold -pointsize 22 -gravity center \
    \( +clone -fill black -annotate +0+0 "$2" -blur 0x2 \) -compose over -composite \
    -fill white -annotate +0+0 "$2" -type TrueColorAlpha "$textures/$1.tga"
}
caption cap_map 'Map'
caption cap_menu 'Menu'
# The drop-down's arrow: a small gold point.
convert -size 40x28 xc:none -fill '#ffd870' -stroke '#6e4a16' -strokewidth 2 -draw 'polygon 4,4 36,4 20,24' \
  -type TrueColorAlpha "$textures/arrow.tga"
# The player's picture: a warm-lit head and shoulders against the night, in a gold frame
# (the frame a little larger behind it).
gold_frame "$textures/border.tga" 136
convert -size 120x120 gradient:'#2a4070-#0c1630' \
  \( -size 120x120 radial-gradient:'rgba(255,200,110,0.45)-rgba(255,200,110,0)' -roll +34+30 \) -compose over -composite \
  -fill '#c89a58' -stroke '#6e4a16' -strokewidth 2 -draw 'ellipse 60,124 40,36 0,360' -draw 'circle 60,52 60,30' \
  -fill 'rgba(255,240,200,0.5)' -stroke none -draw 'ellipse 70,44 6,9 0,360' -type TrueColorAlpha "$textures/photo.tga"
# The photo's hover light: a warm rim with a faint glow inward, open in the middle, so that the
# photo stays in sight while it is lit (it is drawn over the photo, added to it).
convert -size 120x120 xc:none -fill none -stroke '#ffe08040' -strokewidth 20 -draw 'rectangle 10,10 109,109' \
  -stroke '#ffe080' -strokewidth 8 -draw 'rectangle 4,4 115,115' -type TrueColorAlpha "$textures/photo_sel.tga"
# A gold star with a light facet.
convert -size 64x64 xc:none -fill '#e8b030' -stroke '#6e4a16' -strokewidth 2 \
  -draw 'polygon 32,3 39,23 61,23 43,36 50,58 32,45 14,58 21,36 3,23 25,23' \
  -fill 'rgba(255,248,210,0.6)' -stroke none -draw 'polygon 32,8 36,23 32,30 28,23' -type TrueColorAlpha "$tmp/star.png"
# The player panel's plate with the star beside the count drawn in, so that the star moves with
# the panel on a taller or shorter view (two pixels a design unit; the count stands at 50, -15
# from the middle).
night_window "$tmp/central_panel.png" 680 160 24
convert "$tmp/central_panel.png" \( "$tmp/star.png" -resize 40x40 \) -geometry +420+90 -composite \
  -type TrueColorAlpha "$textures/central_panel.tga"
# The windows' backs, each at its window's size: the players', the new player's, the shop's.
night_window "$textures/window_players.tga" 920 760 30
night_window "$textures/window_name.tga" 760 380 26
night_window "$textures/window_shop.tga" 960 700 30
# The selection round a name slot, and the field the new name is typed in.
gold_selection "$textures/name_back.tga" 600 72
night_field "$textures/field.tga" 480 64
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
BtnAddLives_def Panels/round_small_def 16 16 -360 335
BtnAddLives_sel Panels/round_small_sel 16 16 -360 335
BtnAddLives_down Panels/round_small_down 16 16 -360 335
BtnAddLives_dis Panels/round_small_dis 16 16 -360 335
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
BtnAddMoney_def Panels/round_small_def 16 16 360 260
BtnAddMoney_sel Panels/round_small_sel 16 16 360 260
BtnAddMoney_down Panels/round_small_down 16 16 360 260
BtnAddMoney_dis Panels/round_small_dis 16 16 360 260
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
BtnFacebookConnect_def Panels/round_small_def 16 16 200 375
BtnFacebookConnect_sel Panels/round_small_sel 16 16 200 375
BtnFacebookConnect_down Panels/round_small_down 16 16 200 375
BtnFacebookConnect_dis Panels/round_small_dis 16 16 200 375
BtnSubscription_def Panels/round_small_def 16 16 240 375
BtnSubscription_sel Panels/round_small_sel 16 16 240 375
BtnSubscription_down Panels/round_small_down 16 16 240 375
BtnSubscription_dis Panels/round_small_dis 16 16 240 375
BtnLeaderboard_def Panels/round_small_def 16 16 140 375
BtnLeaderboard_sel Panels/round_small_sel 16 16 140 375
BtnLeaderboard_down Panels/round_small_down 16 16 140 375
BtnLeaderboard_dis Panels/round_small_dis 16 16 140 375
LblPanelButton_def Panels/clear_def 110 36 -40 375
LblPanelButton_sel Panels/clear_sel 110 36 -40 375
LblPanelButton_down Panels/clear_down 110 36 -40 375
LblPanelButton_dis Panels/clear_dis 110 36 -40 375
BkgUserWindow Panels/window_players 230 190 0 0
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
BkgNameWindow Panels/window_name 190 95 0 0
NameBox_def Panels/field 120 16 0 5
BOk_def Panels/button_def 50 18 -70 -55
BOk_sel Panels/button_sel 50 18 -70 -55
BOk_down Panels/button_down 50 18 -70 -55
BOk_dis Panels/button_dis 50 18 -70 -55
BClose_def Panels/button_def 50 18 70 -55
BClose_sel Panels/button_sel 50 18 70 -55
BClose_down Panels/button_down 50 18 70 -55
BClose_dis Panels/button_dis 50 18 70 -55
BkgShopWindow Panels/window_shop 240 175 0 0
BkgIco_1 Panels/item_1 42 42 -140 50
BkgIco_2 Panels/item_2 42 42 -140 50
BkgIco_101 Panels/item_101 42 42 -140 50
BkgIco_102 Panels/item_102 42 42 -140 50
BkgIco_103 Panels/item_103 42 42 -140 50
BkgIco_104 Panels/item_104 42 42 -140 50
BkgIco_105 Panels/item_105 42 42 -140 50
BtnMinus_def Panels/round_small_def 18 18 -40 -15
BtnMinus_sel Panels/round_small_sel 18 18 -40 -15
BtnMinus_down Panels/round_small_down 18 18 -40 -15
BtnMinus_dis Panels/round_small_dis 18 18 -40 -15
BtnPlus_def Panels/round_small_def 18 18 80 -15
BtnPlus_sel Panels/round_small_sel 18 18 80 -15
BtnPlus_down Panels/round_small_down 18 18 80 -15
BtnPlus_dis Panels/round_small_dis 18 18 80 -15
BtnBuy_def Panels/button_def 55 18 -90 -140
BtnBuy_sel Panels/button_sel 55 18 -90 -140
BtnBuy_down Panels/button_down 55 18 -90 -140
BtnBuy_dis Panels/button_dis 55 18 -90 -140
BtnShopCancel_def Panels/button_def 55 18 90 -140
BtnShopCancel_sel Panels/button_sel 55 18 90 -140
BtnShopCancel_down Panels/button_down 55 18 90 -140
BtnShopCancel_dis Panels/button_dis 55 18 90 -140
BtnUnityVideo_def Panels/round_small_def 20 18 0 -140
BtnUnityVideo_sel Panels/round_small_sel 20 18 0 -140
BtnUnityVideo_down Panels/round_small_down 20 18 0 -140
BtnUnityVideo_dis Panels/round_small_dis 20 18 0 -140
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
