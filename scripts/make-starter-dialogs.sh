#!/usr/bin/env bash
# Makes the starter data pack's dialog models into the data folder given: the nine parts of the
# frame "Ramka" (N_TL to N_BR: 16-unit corners around a 90 by 60 centre, its edges tiled by 30 in
# the message box and stretched in the form hint) shared by
# the message box and the form hint, the message box's buttons, and the combo box's parts (edit field, icon, expand and
# collapse buttons, list backing, cell box and cell icon, slider) in Data/Models/Dialogs.ZELM
# (their pick areas are rectangles in the descriptions, but the dialog button's volume in
# Data/Models/Dialogs.ZELT), their pictures (ImageMagick) and the
# combo box's question mark and sample entries in Data/Textures/Interface.
set -euo pipefail
data="${1:?usage: make-starter-dialogs.sh DATADIR ZELMODEL}"
zelmodel="${2:?usage: make-starter-dialogs.sh DATADIR ZELMODEL}"
models="$data/Data/Models"
textures="$data/Data/Textures/Interface"
mkdir -p "$models" "$textures"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

. "$(dirname "$0")/model-quad.sh"

# The frame: a gold border 4 texels wide on the outer sides, a deep blue inside; each edge tile
# is even along the axis it repeats on, so tiles meet without a seam.
fill='#24365a'
gold='#d0a850'
convert -size 16x16 xc:$fill -fill $gold -draw 'rectangle 0,0 15,3 rectangle 0,0 3,15' -type TrueColorAlpha "$textures/ramka_tl.tga"
convert -size 16x16 xc:$fill -fill $gold -draw 'rectangle 0,0 15,3 rectangle 12,0 15,15' -type TrueColorAlpha "$textures/ramka_tr.tga"
convert -size 16x16 xc:$fill -fill $gold -draw 'rectangle 0,12 15,15 rectangle 0,0 3,15' -type TrueColorAlpha "$textures/ramka_bl.tga"
convert -size 16x16 xc:$fill -fill $gold -draw 'rectangle 0,12 15,15 rectangle 12,0 15,15' -type TrueColorAlpha "$textures/ramka_br.tga"
convert -size 32x16 xc:$fill -fill $gold -draw 'rectangle 0,0 31,3' -type TrueColorAlpha "$textures/ramka_tc.tga"
convert -size 32x16 xc:$fill -fill $gold -draw 'rectangle 0,12 31,15' -type TrueColorAlpha "$textures/ramka_bc.tga"
convert -size 16x32 xc:$fill -fill $gold -draw 'rectangle 0,0 3,31' -type TrueColorAlpha "$textures/ramka_cl.tga"
convert -size 16x32 xc:$fill -fill $gold -draw 'rectangle 12,0 15,31' -type TrueColorAlpha "$textures/ramka_cr.tga"
convert -size 32x32 xc:$fill -type TrueColorAlpha "$textures/ramka_cc.tga"
# The combo box.
convert -size 64x16 xc:#202830 -type TrueColorAlpha "$textures/combo_edit.tga"
# Nothing chosen yet: a pale diamond on the field's colour.
convert -size 32x32 xc:#303848 -fill '#e0e0e0' -draw 'polygon 16,6 26,16 16,26 6,16' -type TrueColorAlpha \
  "$textures/combo_question.tga"
convert -size 16x16 xc:#3060a0 -fill '#e0e0e0' -draw 'polygon 3,5 12,5 8,11' -type TrueColorAlpha "$textures/combo_expand.tga"
convert -size 16x16 xc:#3060a0 -fill '#e0e0e0' -draw 'polygon 3,11 12,11 8,5' -type TrueColorAlpha "$textures/combo_collapse.tga"
convert -size 32x32 xc:#283040 -type TrueColorAlpha "$textures/combo_backing.tga"
convert -size 16x16 xc:none -fill '#506890' -draw 'rectangle 0,0 15,15' -fill '#283040' -draw 'rectangle 2,2 13,13' \
  -type TrueColorAlpha "$textures/combo_cell.tga"
colours=('#e04040' '#e0a040' '#e0e040' '#40c040' '#40a0e0' '#8050e0' '#e050c0')
for i in "${!colours[@]}"; do
  convert -size 32x32 xc:none -fill "${colours[$i]}" -draw 'circle 16,16 16,3' -type TrueColorAlpha \
    "$textures/combo_entry_$i.tga"
done

{
  echo "kind ZELM"
  # The frame's parts at their places around the centre, which lies on the origin; the edges as
  # long as the centre's sides.
  quad_at N_TL Interface/ramka_tl -53 38 8 8
  quad_at N_TC Interface/ramka_tc 0 38 45 8
  quad_at N_TR Interface/ramka_tr 53 38 8 8
  quad_at N_CL Interface/ramka_cl -53 0 8 30
  quad N_CC Interface/ramka_cc 45 30
  quad_at N_CR Interface/ramka_cr 53 0 8 30
  quad_at N_BL Interface/ramka_bl -53 -38 8 8
  quad_at N_BC Interface/ramka_bc 0 -38 45 8
  quad_at N_BR Interface/ramka_br 53 -38 8 8
  # The dialog buttons, smaller than the starter button, in its pictures.
  quad DialogButton_def Interface/button_def 60 20
  quad DialogButton_sel Interface/button_sel 60 20
  quad DialogButton_down Interface/button_down 60 20
  # The combo box: the closed field at the top, the open list of 2 rows by 3 cells below it.
  quad_at ComboEdit_def Interface/combo_edit -20 0 100 20
  quad_at ComboIcon_def Interface/combo_question -100 0 18 18
  quad_at ComboExpand_def Interface/combo_expand 100 0 18 18
  quad_at ComboCollapse_def Interface/combo_collapse 100 0 18 18
  quad_at ComboBacking_def Interface/combo_backing -10 -110 130 84
  # The cells, each at its place in the grid (2 rows by 3), each with a mesh of its own so that
  # each shows its own entry's picture.
  cell=0
  for z in -70 -150; do
    for x in -90 -10 70; do
      quad_at "ComboCell${cell}_def" Interface/combo_cell "$x" "$z" 32 32
      quad_at "ComboCellIcon${cell}_def" Interface/combo_entry_0 "$x" "$z" 26 26
      cell=$((cell + 1))
    done
  done
  quad_at ComboSlider_def Interface/slider_track 135 -110 5 80
  quad_at ComboThumb_def Interface/slider_thumb 135 -110 10 10
} > "$tmp/Dialogs.txt"
"$zelmodel" "$tmp/Dialogs.txt" "$models/Dialogs.ZELM"
# The dialog button's pick volume.
cat > "$tmp/DialogsT.txt" <<'MODEL'
kind ZELT
model DialogButton_T
point -60 0 20
point 60 0 20
point 60 0 -20
point -60 0 -20
triangle 0 1 2
triangle 0 2 3
MODEL
"$zelmodel" "$tmp/DialogsT.txt" "$models/Dialogs.ZELT"
