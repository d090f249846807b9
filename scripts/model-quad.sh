# Sourced by the starter-data scripts. Writes the model-tool description of a textured rectangle
# in the X/Z plane facing up:
#   quad NAME TEXTURE HALFWIDTH HALFHEIGHT
# TEXTURE is the picture's path under the texture folder, without ".tga".
quad() {
  local w="$3" h="$4"
  cat <<MODEL
model $1
submesh
texture $2.tga
vertex -$w 0 $h 0 1 0 0 1
vertex $w 0 $h 0 1 0 1 1
vertex $w 0 -$h 0 1 0 1 0
vertex -$w 0 $h 0 1 0 0 1
vertex $w 0 -$h 0 1 0 1 0
vertex -$w 0 -$h 0 1 0 0 0
MODEL
}
# The same rectangle drawn blended by its picture's alpha (a picture with transparent parts):
#   quad_alpha NAME TEXTURE HALFWIDTH HALFHEIGHT
quad_alpha() { quad "$@" | sed '/^submesh$/a alphatexture 1'; }
# The same rectangle centred on (X, Z) instead of the origin:
#   quad_at NAME TEXTURE X Z HALFWIDTH HALFHEIGHT
quad_at() { quad "$1" "$2" "$5" "$6" | awk -v x="$3" -v z="$4" '$1 == "vertex" { $2 += x; $4 += z } 1'; }
# A pick rectangle (an invisible click area of two triangles) moved to (X, 0, Z):
#   pick_area NAME HALFWIDTH HALFHEIGHT X Z
pick_area() {
  cat <<MODEL
model $1
point -$2 0 $3
point $2 0 $3
point $2 0 -$3
point -$2 0 -$3
triangle 0 1 2
triangle 0 2 3
transform 1 0 0 0 0 1 0 0 0 0 1 0 $4 0 $5 1
MODEL
}
