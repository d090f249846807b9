#!/usr/bin/env bash
# Makes the starter data pack's interface models into the data folder given: the state pictures
# of the starter button and background (ImageMagick, Data/Textures/Interface), their model file
# Data/Models/Interface.ZELM (Button_def, Button_sel, Button_down, Panel) and the button's pick
# volume Data/Models/Interface.ZELT (Button_T), all rectangles in the X/Z plane; the scrolling
# label's pick volumes ScrollLabel_T and ScrollLabelWide_T (its wide label's) there too, and its
# vertical slider's track and thumb (ScrollSlider_def, ScrollThumb_def) right of its text.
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

convert -size 32x16 xc:#3060a0 -type TrueColorAlpha "$textures/button_def.tga"
convert -size 32x16 xc:#50a0e0 -type TrueColorAlpha "$textures/button_sel.tga"
convert -size 32x16 xc:#203050 -type TrueColorAlpha "$textures/button_down.tga"
convert -size 32x32 xc:#404040 -type TrueColorAlpha "$textures/panel.tga"
# The check box: an empty dark box in a light frame; its tick a bold green check mark over it,
# so that a checked box and an empty one differ in shape as well as in colour.
convert -size 32x32 xc:#e0e0e0 -fill '#182030' -draw 'rectangle 3,3 28,28' -type TrueColorAlpha "$textures/checkbox_def.tga"
convert -size 32x32 xc:none -fill none -stroke '#102010' -strokewidth 8 -draw 'polyline 6,16 13,24 27,7' \
  -stroke '#60f060' -strokewidth 5 -draw 'polyline 6,16 13,24 27,7' -type TrueColorAlpha "$textures/checkbox_tick.tga"
# The slider and the list box: track, thumb, step buttons, list panel, selection bar, line image.
# The track (drawn at the options sliders' 300 by 12 units): a dark groove in a bronze and gold
# rim, shaded below its top edge, its middle the plain #282828. The thumb (20 by 28): a gold
# knob in a bronze rim, light above and shaded below its plain #e0c060 middle.
convert -size 400x16 xc:'#282828' \( -size 396x4 gradient:'#101010-#282828' \) -geometry +2+2 -compose over -composite \
  -fill none -stroke '#6e4a16' -strokewidth 2 -draw 'rectangle 1,1 398,14' \
  -stroke '#e8c060' -strokewidth 1 -draw 'line 1,15 398,15' -type TrueColorAlpha "$textures/slider_track.tga"
convert -size 40x56 xc:none -fill '#e0c060' -stroke '#6e4a16' -strokewidth 3 -draw 'roundrectangle 2,2 37,53 8,8' \
  -stroke none -fill 'rgba(255,248,210,0.7)' -draw 'roundrectangle 8,6 31,14 4,4' \
  -fill 'rgba(110,70,20,0.45)' -draw 'roundrectangle 6,42 33,50 4,4' \
  -type TrueColorAlpha "$textures/slider_thumb.tga"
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
  quad_at ScrollSlider_def Interface/slider_track 140 0 4 40
  quad_at ScrollThumb_def Interface/slider_thumb 140 0 8 10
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
model ScrollSlider_T
point 136 0 40
point 144 0 40
point 144 0 -40
point 136 0 -40
triangle 0 1 2
triangle 0 2 3
model ScrollThumb_T
point 132 0 10
point 148 0 10
point 148 0 -10
point 132 0 -10
triangle 0 1 2
triangle 0 2 3
MODEL
"$zelmodel" "$tmp/Trigger.txt" "$models/Interface.ZELT"

# The name field's edit box (NameField_def, NameField_T), the progress bar (Progress_back,
# Progress_fill, Progress_mask) and the circular timer (Timer, Timer_T and its circle picture),
# in their own model files Data/Models/Widgets.ZELM and Widgets.ZELT.
convert -size 64x16 xc:#202830 -type TrueColorAlpha "$textures/edit_field.tga"
convert -size 32x8 xc:#283038 -type TrueColorAlpha "$textures/progress_back.tga"
convert -size 32x8 xc:#40c060 -type TrueColorAlpha "$textures/progress_fill.tga"
convert -size 32x8 xc:#283038 -type TrueColorAlpha "$textures/progress_mask.tga"
convert -size 32x32 xc:#303030 -type TrueColorAlpha "$textures/timer_back.tga"
convert -size 64x64 xc:none -fill "#e0b040" -draw "circle 32,32 32,2" -type TrueColorAlpha "$textures/timer_circle.tga"
{
  echo "kind ZELM"
  quad NameField_def Interface/edit_field 120 18
  # The bar's parts end at the origin on the right, so that the mask, scaled about the origin,
  # uncovers the filling from the left.
  for part in back fill mask; do
    quad Progress_$part Interface/progress_$part 100 10 | sed -e 's/^vertex -100 /vertex -200 /' -e 's/^vertex 100 /vertex 0 /'
  done
  quad Timer Interface/timer_back 40 40
} > "$tmp/Widgets.txt"
"$zelmodel" "$tmp/Widgets.txt" "$models/Widgets.ZELM"
cat > "$tmp/WidgetsTrigger.txt" <<'MODEL'
kind ZELT
model NameField_T
point -120 0 18
point 120 0 18
point 120 0 -18
point -120 0 -18
triangle 0 1 2
triangle 0 2 3
model Timer_T
point -32 0 32
point 32 0 32
point 32 0 -32
point -32 0 -32
triangle 0 1 2
triangle 0 2 3
MODEL
"$zelmodel" "$tmp/WidgetsTrigger.txt" "$models/Widgets.ZELT"

# The wide-screen back (model 0 of obrezka_screen.zelm): black bars beside the 1366-unit design
# width, covering what a wider display shows past it. The pause back (Pause_def of Pause.ZELM):
# a half-dark veil over the whole view.
convert -size 8x8 xc:black -type TrueColorAlpha "$textures/wide_back.tga"
convert -size 8x8 xc:'rgba(0,0,0,0.5)' -type TrueColorAlpha "$textures/pause_back.tga"
# One bar from X1 to X2, the full view height.
wide_bar() {
  cat <<MODEL
submesh
texture Interface/wide_back.tga
vertex $1 0 1000 0 1 0 0 1
vertex $2 0 1000 0 1 0 1 1
vertex $2 0 -1000 0 1 0 1 0
vertex $1 0 1000 0 1 0 0 1
vertex $2 0 -1000 0 1 0 1 0
vertex $1 0 -1000 0 1 0 0 0
MODEL
}
{
  echo "kind ZELM"
  echo "model Wide_back"
  wide_bar -2400 -683
  wide_bar 683 2400
} > "$tmp/WideBack.txt"
"$zelmodel" "$tmp/WideBack.txt" "$models/obrezka_screen.zelm"
{
  echo "kind ZELM"
  quad Pause_def Interface/pause_back 1200 600
  echo "alphatexture 1"
} > "$tmp/PauseBack.txt"
"$zelmodel" "$tmp/PauseBack.txt" "$models/Pause.ZELM"
