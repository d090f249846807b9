#!/bin/sh
# The window's icon pictures: DataUnpack/dwm_icon_big.jpg (256 by 256) and dwm_icon_small.jpg
# (48 by 48), a lantern's light on a dark ground, made with ImageMagick.
# Usage: make-starter-icons.sh PACK
set -e
pack="$1"
mkdir -p "$pack/DataUnpack"
convert -size 256x256 xc:'#182838' -fill '#f0b040' -draw 'circle 128,128 128,56' \
  -fill '#fff0c0' -draw 'circle 128,128 128,100' -quality 95 "$pack/DataUnpack/dwm_icon_big.jpg"
convert -size 48x48 xc:'#182838' -fill '#f0b040' -draw 'circle 24,24 24,10' \
  -fill '#fff0c0' -draw 'circle 24,24 24,19' -quality 95 "$pack/DataUnpack/dwm_icon_small.jpg"
