#!/usr/bin/env bash
# Makes the starter data pack's container models into the data folder given: the scrollable
# area's and the scroll view's position-and-size spline (Data/Models/Containers.ZELP: the view's
# top-left corner, its bottom-right, the content's bottom-right), their four edge models
# (AlphaTop, AlphaBottom, AlphaLeft, AlphaRight in Data/Models/Containers.ZELM, lying 1 above
# the children, so that with the depth test they cover the children at the view's edges), the
# scroll view's sample page (Page_def) and their pictures (ImageMagick, Data/Textures/Interface).
set -euo pipefail
data="${1:?usage: make-starter-containers.sh DATADIR ZELMODEL}"
zelmodel="${2:?usage: make-starter-containers.sh DATADIR ZELMODEL}"
models="$data/Data/Models"
textures="$data/Data/Textures/Interface"
mkdir -p "$models" "$textures"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
. "$(dirname "$0")/model-quad.sh"

# The edges: the backing's colour, opaque at the view's border and clear towards its inside.
convert -size 8x64 gradient:'#181c24'-'#181c2400' -rotate -90 -type TrueColorAlpha "$textures/edge_left.tga"
convert "$textures/edge_left.tga" -flop "$textures/edge_right.tga"
convert -size 8x64 gradient:'#181c24'-'#181c2400' -type TrueColorAlpha "$textures/edge_top.tga"
convert "$textures/edge_top.tga" -flip "$textures/edge_bottom.tga"
convert -size 32x32 xc:#c08040 -fill '#f0d090' -draw 'circle 16,16 16,6' -type TrueColorAlpha "$textures/page.tga"

# The view: x -150 to 150, z 100 to -100; the content three pages wide.
{
  echo "kind ZELM"
  quad_at AlphaTop Interface/edge_top 0 90 150 10 | awk '$1 == "vertex" { $3 = 1 } 1'
  echo "alphatexture 1"
  quad_at AlphaBottom Interface/edge_bottom 0 -90 150 10 | awk '$1 == "vertex" { $3 = 1 } 1'
  echo "alphatexture 1"
  quad_at AlphaLeft Interface/edge_left -130 0 20 100 | awk '$1 == "vertex" { $3 = 1 } 1'
  echo "alphatexture 1"
  quad_at AlphaRight Interface/edge_right 130 0 20 100 | awk '$1 == "vertex" { $3 = 1 } 1'
  echo "alphatexture 1"
  quad Page_def Interface/page 40 40
} > "$tmp/Containers.txt"
"$zelmodel" "$tmp/Containers.txt" "$models/Containers.ZELM"
cat > "$tmp/ContainersP.txt" <<'MODEL'
kind ZELP
model PosSizeSpline
point -150 0 100
point 150 0 -100
point 450 0 -100
MODEL
"$zelmodel" "$tmp/ContainersP.txt" "$models/Containers.ZELP"
