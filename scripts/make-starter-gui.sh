#!/usr/bin/env bash
# Makes the starter data pack's interface models into the data folder given: the state pictures
# of the starter button and background (ImageMagick, Data/Textures/Interface), their model file
# Data/Models/Interface.ZELM (Button_def, Button_sel, Button_down, Panel) and the button's pick
# volume Data/Models/Interface.ZELT (Button_T), all rectangles in the X/Z plane.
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
MODEL
"$zelmodel" "$tmp/Trigger.txt" "$models/Interface.ZELT"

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
