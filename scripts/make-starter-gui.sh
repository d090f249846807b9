#!/usr/bin/env bash
# Makes the starter data pack's interface models into the data folder given: the state pictures
# of the starter button and background (ImageMagick, Data/Textures/Interface), their model file
# Data/Models/Interface.ZELM (Button_def, Button_sel, Button_down, Panel) and the button's pick
# volume Data/Models/Interface.ZELT (Button_T), all rectangles in the X/Z plane; the scrolling
# label's pick volumes ScrollLabel_T and ScrollLabelWide_T (its wide label's) there too.
# The starter check box's box and tick (CheckBox_def, CheckTick_def) and its pick volume
# (CheckBox_T) go into the same files.
# The slider's and the list box's pictures and models (Slider_def, SliderThumb_def, ListBox_def,
# ListBox_select, ListImage, ...) go into the same model file; their pick areas are rectangles.
set -euo pipefail
data="${1:?usage: make-starter-gui.sh DATADIR ZELMODEL}"
zelmodel="${2:?usage: make-starter-gui.sh DATADIR ZELMODEL}"
models="$data/Data/Models"
textures="$data/Data/Textures/Interface"
mkdir -p "$models" "$textures"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

. "$(dirname "$0")/model-quad.sh"
# A rectangle centred on (X, Z) instead of the origin: quad_at NAME TEXTURE X Z HALFWIDTH HALFHEIGHT
quad_at() { quad "$1" "$2" "$5" "$6" | awk -v x="$3" -v z="$4" '$1 == "vertex" { $2 += x; $4 += z } 1'; }

convert -size 32x16 xc:#3060a0 -type TrueColorAlpha "$textures/button_def.tga"
convert -size 32x16 xc:#50a0e0 -type TrueColorAlpha "$textures/button_sel.tga"
convert -size 32x16 xc:#203050 -type TrueColorAlpha "$textures/button_down.tga"
convert -size 32x32 xc:#404040 -type TrueColorAlpha "$textures/panel.tga"
convert -size 16x16 xc:#e0e0e0 -fill '#3060a0' -draw 'rectangle 2,2 13,13' -type TrueColorAlpha "$textures/checkbox_def.tga"
convert -size 16x16 xc:none -fill '#f0c020' -draw 'rectangle 3,3 12,12' -type TrueColorAlpha "$textures/checkbox_tick.tga"
# The slider and the list box: track, thumb, step buttons, list panel, selection bar, line image.
convert -size 32x8 xc:#282828 -type TrueColorAlpha "$textures/slider_track.tga"
convert -size 16x16 xc:#e0c060 -type TrueColorAlpha "$textures/slider_thumb.tga"
convert -size 16x16 xc:#3060a0 -fill '#e0e0e0' -draw 'rectangle 3,7 12,8 rectangle 7,3 8,12' -type TrueColorAlpha "$textures/slider_plus.tga"
convert -size 16x16 xc:#3060a0 -fill '#e0e0e0' -draw 'rectangle 3,7 12,8' -type TrueColorAlpha "$textures/slider_minus.tga"
convert -size 32x32 xc:#303848 -type TrueColorAlpha "$textures/listbox.tga"
convert -size 32x8 xc:#506890 -type TrueColorAlpha "$textures/list_select.tga"
convert -size 16x16 xc:none -fill '#60c060' -draw 'circle 8,8 8,2' -type TrueColorAlpha "$textures/list_image.tga"
{
  echo "kind ZELM"
  quad Button_def Interface/button_def 100 30
  quad Button_sel Interface/button_sel 100 30
  quad Button_down Interface/button_down 100 30
  quad Panel Interface/panel 300 200
  quad CheckBox_def Interface/checkbox_def 20 20
  quad CheckTick_def Interface/checkbox_tick 20 20
  quad Slider_def Interface/slider_track 150 6
  quad SliderThumb_def Interface/slider_thumb 10 14
  quad_at SliderPlus_def Interface/slider_plus 175 0 12 12
  quad_at SliderMinus_def Interface/slider_minus -175 0 12 12
  quad ListBox_def Interface/listbox 180 100
  quad_at ListBox_select Interface/list_select -10 0 150 12
  quad ListImage Interface/list_image 10 10
  quad_at ListThumb_def Interface/slider_thumb 164 0 8 10
  quad_at ListPlus_def Interface/slider_plus 164 -84 8 8
  quad_at ListMinus_def Interface/slider_minus 164 84 8 8
} > "$tmp/Interface.txt"
"$zelmodel" "$tmp/Interface.txt" "$models/Interface.ZELM"
cat > "$tmp/Trigger.txt" <<'MODEL'
kind ZELT
model Button_T
point -100 0 30
point 100 0 30
point 100 0 -30
point -100 0 -30
triangle 0 1 2
triangle 0 2 3
model CheckBox_T
point -20 0 20
point 20 0 20
point 20 0 -20
point -20 0 -20
triangle 0 1 2
triangle 0 2 3
model ScrollLabel_T
point -150 0 40
point 130 0 40
point 130 0 -40
point -150 0 -40
triangle 0 1 2
triangle 0 2 3
model ScrollLabelWide_T
point -150 0 40
point 150 0 40
point 150 0 -40
point -150 0 -40
triangle 0 1 2
triangle 0 2 3
MODEL
"$zelmodel" "$tmp/Trigger.txt" "$models/Interface.ZELT"
