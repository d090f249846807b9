#!/usr/bin/env bash
# Makes the starter data pack's interface models into the data folder given: the state pictures
# of the starter button and background (ImageMagick, Data/Textures/Interface), their model file
# Data/Models/Interface.ZELM (Button_def, Button_sel, Button_down, Panel) and the button's pick
# volume Data/Models/Interface.ZELT (Button_T), all rectangles in the X/Z plane; the scrolling
# label's pick volumes ScrollLabel_T and ScrollLabelWide_T (its wide label's) there too.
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
{
  echo "kind ZELM"
  quad Button_def Interface/button_def 100 30
  quad Button_sel Interface/button_sel 100 30
  quad Button_down Interface/button_down 100 30
  quad Panel Interface/panel 300 200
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
