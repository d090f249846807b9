#!/usr/bin/env bash
# Makes the starter data pack's interface models into the data folder given: the state pictures
# of the starter button and background (ImageMagick, Data/Textures/Interface), their model file
# Data/Models/Interface.ZELM (Button_def, Button_sel, Button_down, Panel) and the button's pick
# volume Data/Models/Interface.ZELT (Button_T), all rectangles in the X/Z plane.
# The starter check box's box and tick (CheckBox_def, CheckTick_def) and its pick volume
# (CheckBox_T) go into the same files.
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
convert -size 16x16 xc:#e0e0e0 -fill '#3060a0' -draw 'rectangle 2,2 13,13' -type TrueColorAlpha "$textures/checkbox_def.tga"
convert -size 16x16 xc:none -fill '#f0c020' -draw 'rectangle 3,3 12,12' -type TrueColorAlpha "$textures/checkbox_tick.tga"
{
  echo "kind ZELM"
  quad Button_def Interface/button_def 100 30
  quad Button_sel Interface/button_sel 100 30
  quad Button_down Interface/button_down 100 30
  quad Panel Interface/panel 300 200
  quad CheckBox_def Interface/checkbox_def 20 20
  quad CheckTick_def Interface/checkbox_tick 20 20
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
MODEL
"$zelmodel" "$tmp/Trigger.txt" "$models/Interface.ZELT"
