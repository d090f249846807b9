#!/usr/bin/env bash
# Makes the starter data pack's dialog models into the data folder given: the nine parts of the
# frame "Ramka" (N_TL to N_BR: 16-unit corners, 30-unit edge tiles, a 90 by 60 centre) shared by
# the message box and the form hint, and the combo box's parts (edit field, icon, expand and
# collapse buttons, list backing, cell box and cell icon, slider) in Data/Models/Dialogs.ZELM
# (their pick areas are rectangles in the descriptions), their pictures (ImageMagick) and the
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
quad_at() { quad "$1" "$2" "$5" "$6" | awk -v x="$3" -v z="$4" '$1 == "vertex" { $2 += x; $4 += z } 1'; }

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
  quad N_TL Interface/ramka_tl 8 8
  quad N_TC Interface/ramka_tc 15 8
  quad N_TR Interface/ramka_tr 8 8
  quad N_CL Interface/ramka_cl 8 15
  quad N_CC Interface/ramka_cc 45 30
  quad N_CR Interface/ramka_cr 8 15
  quad N_BL Interface/ramka_bl 8 8
  quad N_BC Interface/ramka_bc 15 8
  quad N_BR Interface/ramka_br 8 8
  # The combo box: the closed field at the top, the open list of 2 rows by 3 cells below it.
  quad_at ComboEdit_def Interface/combo_edit -20 0 100 20
  quad_at ComboIcon_def Interface/combo_question -100 0 18 18
  quad_at ComboExpand_def Interface/combo_expand 100 0 18 18
  quad_at ComboCollapse_def Interface/combo_collapse 100 0 18 18
  quad_at ComboBacking_def Interface/combo_backing -10 -110 130 84
  quad ComboCell_def Interface/combo_cell 32 32
  quad ComboCellIcon_def Interface/combo_entry_0 26 26
  quad_at ComboSlider_def Interface/slider_track 135 -110 5 80
  quad_at ComboThumb_def Interface/slider_thumb 135 -110 10 10
} > "$tmp/Dialogs.txt"
"$zelmodel" "$tmp/Dialogs.txt" "$models/Dialogs.ZELM"
