# Sourced by the starter-data scripts. The pack's window and button look, drawn with ImageMagick:
#   night_window OUT WIDTH HEIGHT [RADIUS]
#       a dark-blue night panel on a clear ground: rounded corners, a soft lighter glow towards
#       the top middle, a darker edge inside, a thin gold rim with a faint light line inside it.
#   gold_button OUT WIDTH HEIGHT STATE [RADIUS]
#       a warm gold/bronze button on a clear ground, STATE one of
#         def   gold face, light along the top, bronze rim;
#         sel   brighter, a warm glow round the rim (hovered);
#         down  darker, its light at the bottom (pressed in);
#         dis   grey-bronze, dull, no light (disabled).
#   night_groove OUT WIDTH HEIGHT FILL
#       a channel cut into a night panel: flat FILL through its middle half, shaded darker to
#       its top and bottom edges (a bar's bed or its mask).
#   night_round_button OUT SIZE STATE
#       a round night-blue button in a gold ring, for a button that carries an icon.
#   bronze_button OUT WIDTH HEIGHT STATE [RADIUS]
#       a deep bronze button in a gold rim, dark enough under white or yellow caption text, with
#       the states of gold_button (sel lighter with a warm glow, down darker and lit at the
#       bottom, dis grey and dull).
#   night_field OUT WIDTH HEIGHT [RADIUS]
#       a field to type in: a dark inset, shaded from its top edge, in a faint gold edge.
#   gold_selection OUT WIDTH HEIGHT
#       a selection bar: a translucent warm band, brightest through its middle and fading to
#       its ends, in a thin gold edge, so that the text on it stays in sight.
#   gold_frame OUT SIZE
#       a square picture frame: a bevelled gold moulding round a dark middle.
# The models show these blended by their alpha ("alphatexture 1") so that the corners are round.
# Draw a picture at about the size and aspect it is shown at (two pixels a unit and up is
# plenty) so that the rim keeps its width. Nothing random: the same bytes on every build.

# night_window OUT WIDTH HEIGHT [RADIUS]
night_window() {
  local out="$1" w="$2" h="$3" r="${4:-$(($3 / 8 > 6 ? $3 / 8 : 6))}"
  local x1=$((w - 2)) y1=$((h - 2))
  convert -size "${w}x${h}" xc:none \
    \( -size "${w}x${h}" gradient:'#1c2c52-#0a1026' \
       \( -size "${w}x${h}" radial-gradient:'rgba(90,120,190,0.45)-rgba(90,120,190,0)' -roll "+0-$((h / 4))" \) \
       -compose over -composite \
       \( -size "${w}x${h}" xc:black -fill white -draw "roundrectangle 6,6 $((w - 7)),$((h - 7)) $r,$r" \
          -blur "0x$(( (h < w ? h : w) / 16 + 2 ))" \) -compose multiply -composite \
       \( -size "${w}x${h}" xc:black -fill white -draw "roundrectangle 1,1 $x1,$y1 $r,$r" \) \
       -alpha off -compose copy_opacity -composite \) \
    -compose over -composite \
    -fill none -stroke '#6e4a16' -strokewidth 6 -draw "roundrectangle 2,2 $((w - 3)),$((h - 3)) $r,$r" \
    -stroke '#e8c060' -strokewidth 3 -draw "roundrectangle 2,2 $((w - 3)),$((h - 3)) $r,$r" \
    -stroke 'rgba(255,236,170,0.35)' -strokewidth 1 \
    -draw "roundrectangle 6,6 $((w - 7)),$((h - 7)) $((r > 3 ? r - 3 : 1)),$((r > 3 ? r - 3 : 1))" \
    -type TrueColorAlpha "$out"
}

# gold_button OUT WIDTH HEIGHT STATE [RADIUS]
gold_button() {
  local out="$1" w="$2" h="$3" state="$4" r="${5:-$(($3 / 3))}"
  local top bottom rim shine glow
  case "$state" in
    def) top='#e8bc5c' bottom='#94601a' rim='#5a3a0c' shine='rgba(255,250,220,0.55)' glow=none ;;
    sel) top='#fbe08a' bottom='#bc7e26' rim='#7a4e10' shine='rgba(255,255,240,0.75)' glow='rgba(255,220,120,0.9)' ;;
    down) top='#7a5014' bottom='#c08a34' rim='#3e2808' shine='rgba(255,230,160,0.25)' glow=none ;;
    dis) top='#9a9080' bottom='#5e564a' rim='#3a342c' shine='rgba(255,255,255,0.1)' glow=none ;;
    *) echo "gold_button: no state $state" >&2; return 1 ;;
  esac
  local m=3 ix1=$((w - 4)) iy1=$((h - 4))
  # The light lies along the top, or along the bottom of a pressed button.
  local shine_y0=$((m + 2)) shine_y1=$((h * 3 / 8))
  if [ "$state" = down ]; then shine_y0=$((h * 5 / 8)) shine_y1=$((h - m - 3)); fi
  local halo=()
  if [ "$glow" != none ]; then
    halo=(\( -size "${w}x${h}" xc:none -fill none -stroke "$glow" -strokewidth 4
      -draw "roundrectangle $m,$m $ix1,$iy1 $r,$r" -blur 0x2 \) -compose over -composite)
  fi
  convert -size "${w}x${h}" xc:none "${halo[@]}" \
    \( -size "${w}x${h}" gradient:"$top-$bottom" \
       \( -size "${w}x${h}" xc:black -fill white -draw "roundrectangle $m,$m $ix1,$iy1 $r,$r" \) \
       -alpha off -compose copy_opacity -composite \) -compose over -composite \
    -fill "$shine" -stroke none \
    -draw "roundrectangle $((m + r / 2 + 2)),$shine_y0 $((w - m - r / 2 - 3)),$shine_y1 $((r / 2 + 1)),$((r / 2 + 1))" \
    -fill none -stroke "$rim" -strokewidth 2 -draw "roundrectangle $m,$m $ix1,$iy1 $r,$r" \
    -type TrueColorAlpha "$out"
}

# night_groove OUT WIDTH HEIGHT FILL
night_groove() {
  local out="$1" w="$2" h="$3" fill="$4" q=$(($3 / 4))
  convert -size "${w}x${h}" "xc:$fill" \
    \( -size "${w}x$q" gradient:'rgba(0,0,0,0.55)-rgba(0,0,0,0)' \) -geometry +0+0 -compose over -composite \
    \( -size "${w}x$q" gradient:'rgba(0,0,0,0)-rgba(0,0,0,0.35)' \) -geometry "+0+$((h - q))" -compose over -composite \
    -type TrueColorAlpha "$out"
}

# night_round_button OUT SIZE STATE
#   a round night-blue button in a gold ring (a button that carries an icon), STATE def, sel
#   (lighter, the ring brighter with a warm glow), down (darker, the ring dull) or dis (grey).
night_round_button() {
  local out="$1" s="$2" state="$3" c=$(($2 / 2))
  local inner outer ring glow
  case "$state" in
    def) inner='#2c4478' outer='#0c1630' ring='#e0b450' glow=none ;;
    sel) inner='#4866a8' outer='#16244a' ring='#fff0a0' glow='rgba(255,210,110,0.85)' ;;
    down) inner='#0e1a36' outer='#1e3060' ring='#9a7028' glow=none ;;
    dis) inner='#4a4e58' outer='#262830' ring='#8a8478' glow=none ;;
    *) echo "night_round_button: no state $state" >&2; return 1 ;;
  esac
  local rr=$((c - 5)) halo=()
  if [ "$glow" != none ]; then
    halo=(\( -size "${s}x${s}" xc:none -fill none -stroke "$glow" -strokewidth 5
      -draw "circle $c,$c $c,$((c - rr))" -blur 0x3 \) -compose over -composite)
  fi
  convert -size "${s}x${s}" xc:none "${halo[@]}" \
    \( -size "${s}x${s}" radial-gradient:"$inner-$outer" -roll "+0-$((s / 8))" \
       \( -size "${s}x${s}" xc:black -fill white -draw "circle $c,$c $c,$((c - rr))" \) \
       -alpha off -compose copy_opacity -composite \) -compose over -composite \
    -fill none -stroke '#5a3a0c' -strokewidth 5 -draw "circle $c,$c $c,$((c - rr))" \
    -stroke "$ring" -strokewidth 3 -draw "circle $c,$c $c,$((c - rr))" \
    -type TrueColorAlpha "$out"
}

# bronze_button OUT WIDTH HEIGHT STATE [RADIUS]
bronze_button() {
  local out="$1" w="$2" h="$3" state="$4" r="${5:-$(($3 / 3))}"
  local top bottom ring shine glow
  case "$state" in
    def) top='#8a5c1c' bottom='#3e2608' ring='#e8c060' shine='rgba(255,230,170,0.30)' glow=none ;;
    sel) top='#b07828' bottom='#5a3810' ring='#fff0a0' shine='rgba(255,240,190,0.40)' glow='rgba(255,210,110,0.85)' ;;
    down) top='#2e1c06' bottom='#6a4414' ring='#9a7028' shine='rgba(255,230,170,0.12)' glow=none ;;
    dis) top='#5a554c' bottom='#34302a' ring='#7a7468' shine='rgba(255,255,255,0.05)' glow=none ;;
    *) echo "bronze_button: no state $state" >&2; return 1 ;;
  esac
  local m=4 ix1=$((w - 5)) iy1=$((h - 5))
  local shine_y0=$((m + 3)) shine_y1=$((h * 2 / 5))
  if [ "$state" = down ]; then shine_y0=$((h * 3 / 5)) shine_y1=$((h - m - 4)); fi
  local halo=()
  if [ "$glow" != none ]; then
    halo=(\( -size "${w}x${h}" xc:none -fill none -stroke "$glow" -strokewidth 5
      -draw "roundrectangle $m,$m $ix1,$iy1 $r,$r" -blur 0x3 \) -compose over -composite)
  fi
  convert -size "${w}x${h}" xc:none "${halo[@]}" \
    \( -size "${w}x${h}" gradient:"$top-$bottom" \
       \( -size "${w}x${h}" xc:black -fill white -draw "roundrectangle $m,$m $ix1,$iy1 $r,$r" \) \
       -alpha off -compose copy_opacity -composite \) -compose over -composite \
    -fill "$shine" -stroke none \
    -draw "roundrectangle $((m + r / 2 + 2)),$shine_y0 $((w - m - r / 2 - 3)),$shine_y1 $((r / 2 + 1)),$((r / 2 + 1))" \
    -fill none -stroke '#4a300a' -strokewidth 5 -draw "roundrectangle $m,$m $ix1,$iy1 $r,$r" \
    -stroke "$ring" -strokewidth 3 -draw "roundrectangle $m,$m $ix1,$iy1 $r,$r" \
    -type TrueColorAlpha "$out"
}

# night_field OUT WIDTH HEIGHT [RADIUS]
night_field() {
  local out="$1" w="$2" h="$3" r="${4:-$(($3 / 5))}" q=$(($3 / 3))
  convert -size "${w}x${h}" xc:none \
    \( -size "${w}x${h}" gradient:'#03060e-#0a1226' \
       \( -size "${w}x$q" gradient:'rgba(0,0,0,0.6)-rgba(0,0,0,0)' \) -geometry +0+0 -compose over -composite \
       \( -size "${w}x${h}" xc:black -fill white -draw "roundrectangle 1,1 $((w - 2)),$((h - 2)) $r,$r" \) \
       -alpha off -compose copy_opacity -composite \) -compose over -composite \
    -fill none -stroke 'rgba(232,192,96,0.55)' -strokewidth 2 -draw "roundrectangle 2,2 $((w - 3)),$((h - 3)) $r,$r" \
    -stroke 'rgba(0,0,0,0.5)' -strokewidth 2 -draw "line 5,5 $((w - 6)),5" \
    -type TrueColorAlpha "$out"
}

# gold_selection OUT WIDTH HEIGHT
gold_selection() {
  local out="$1" w="$2" h="$3" r=$(($3 / 2 - 2))
  convert -size "${w}x${h}" xc:'#ffb848' \
    \( -size "${h}x${w}" gradient:gray15-gray100 \( +clone -flip \) -compose darken -composite -rotate 90 \
       \( -size "${w}x${h}" xc:black -fill white -draw "roundrectangle 2,2 $((w - 3)),$((h - 3)) $r,$r" \) \
       -compose multiply -composite -evaluate multiply 0.9 \) \
    -alpha off -compose copy_opacity -composite -compose over \
    -fill none -stroke '#e8c060' -strokewidth 2 -draw "roundrectangle 2,2 $((w - 3)),$((h - 3)) $r,$r" \
    -stroke 'rgba(255,240,190,0.45)' -strokewidth 1 -draw "roundrectangle 5,5 $((w - 6)),$((h - 6)) $((r - 3)),$((r - 3))" \
    -type TrueColorAlpha "$out"
}

# gold_frame OUT SIZE
gold_frame() {
  local out="$1" s="$2" b=$(($2 / 12 > 4 ? $2 / 12 : 4))
  convert -size "${s}x${s}" xc:none \
    \( -size "$((s * 3 / 2))x$((s * 3 / 2))" gradient:'#fbe08a-#8a5a14' -rotate 45 -gravity center -extent "${s}x${s}" \
       \( -size "${s}x${s}" xc:black -fill white -draw "roundrectangle 0,0 $((s - 1)),$((s - 1)) $((b + 2)),$((b + 2))" \) \
       -alpha off -compose copy_opacity -composite \) -gravity northwest -compose over -composite \
    -fill '#0a1226' -stroke '#5a3a0c' -strokewidth 2 -draw "rectangle $b,$b $((s - 1 - b)),$((s - 1 - b))" \
    -fill none -stroke 'rgba(255,248,220,0.6)' -strokewidth 1 -draw "roundrectangle 1,1 $((s - 2)),$((s - 2)) $((b + 1)),$((b + 1))" \
    -type TrueColorAlpha "$out"
}
