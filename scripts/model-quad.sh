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
