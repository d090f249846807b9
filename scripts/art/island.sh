# Sourced by make-starter-worldmap.sh: the world map's island pictures, drawn islands seen from
# above at night: shallows round a sandy shore, the island's ground with its grain, its relief
# (hills, a peak), its plants and the warm lights of its lanterns and houses.
#   world_island OUT PW PH LAND SHADE KIND SEED [SPOT_X SPOT_Y]...
# PW by PH pixels, the outline an ellipse that fills the picture with a wavy shore (its left and
# right ends 93 % out, so that its middle row is ground nearly to its ends). LAND is the ground's
# colour, SHADE its darker tone; KIND (valley, coral, forest, bare) chooses the relief and
# plants. The SPOTs (pixels) keep the ground's plain colour in a small clearing, nothing drawn
# on them.
#   world_island_shade OUT ISLAND COLOUR PERCENT [ARGS...]: the island's picture ISLAND dimmed
# towards COLOUR by PERCENT, with what ARGS draw on it (its words).
# Random numbers come from a fixed sequence seeded by SEED, so a build draws the same pictures.
art_random='function rnd() { seed = (seed * 16807) % 2147483647; return seed / 2147483647 }'

# The shore's points at SCALE of the outline (1 the outline itself), as "x,y x,y ...".
world_island_outline() {
  local pw="$1" ph="$2" seed="$3" scale="$4"
  awk -v pw="$pw" -v ph="$ph" -v s="$seed" -v k="$scale" "$art_random"' BEGIN {
    seed = s * 7919 + 17; a = rnd() * 6.283; b = rnd() * 6.283; c = rnd() * 6.283
    cx = pw / 2; cy = ph / 2; ax = cx - 2; ay = cy - 2
    for (i = 0; i < 144; ++i) {
      t = i * 6.283185 / 144; s2 = sin(t) * sin(t)
      r = 0.93 + s2 * (0.035 * sin(3 * t + a) + 0.025 * sin(5 * t + b)) + 0.012 * s2 * sin(11 * t + c)
      r = r * k; if (r > 0.975) r = 0.975
      printf "%.1f,%.1f ", cx + ax * r * cos(t), cy + ay * r * sin(t)
    }
  }'
}

world_island() {
  local out="$1" pw="$2" ph="$3" land="$4" shade="$5" kind="$6" seed="$7"
  shift 7
  local spots="$*" tmpd
  tmpd="$(mktemp -d)"
  local shallows shore ground
  shallows="$(world_island_outline "$pw" "$ph" "$seed" 1.07)"
  shore="$(world_island_outline "$pw" "$ph" "$seed" 1)"
  ground="$(world_island_outline "$pw" "$ph" "$seed" 0.9)"
  # The relief and the plants, placed on the inner ground away from the spots: draw commands
  # for the shadows, the bodies and the lights (three lists, one a line).
  awk -v pw="$pw" -v ph="$ph" -v s="$seed" -v kind="$kind" -v spots="$spots" -v land="$land" -v shade="$shade" \
    "$art_random"'
    function clear(x, y, room,   k) {
      if (((x - cx) / (ax * 0.8 - room)) ^ 2 + ((y - cy) / (ay * 0.8 - room)) ^ 2 > 1) return 0
      for (k = 1; k < ns; k += 2) if ((x - sp[k]) ^ 2 + (y - sp[k + 1]) ^ 2 < (room * 1.8 + 20) ^ 2) return 0
      for (k = 0; k < n; ++k) if ((x - px[k]) ^ 2 + (y - py[k]) ^ 2 < (room + pr[k]) ^ 2 * 0.8) return 0
      return 1
    }
    function take(x, y, room) { px[n] = x; py[n] = y; pr[n] = room; ++n }
    function place(room, tries,   t) {
      for (t = 0; t < tries; ++t) {
        X = cx + (rnd() * 2 - 1) * ax * 0.74; Y = cy + (rnd() * 2 - 1) * ay * 0.74
        if (clear(X, Y, room)) { take(X, Y, room); return 1 }
      }
      return 0
    }
    function hill(x, y, rx, ry) {
      sh = sh sprintf("fill rgba(0,0,0,0.28) ellipse %d,%d %d,%d 0,360 ", x + rx * 0.25, y + ry * 0.35, rx, ry)
      body = body sprintf("fill %s ellipse %d,%d %d,%d 0,360 ", shade, x, y, rx, ry)
      body = body sprintf("fill %s ellipse %d,%d %d,%d 0,360 ", land, x - rx * 0.12, y - ry * 0.14, rx * 0.82, ry * 0.78)
      body = body sprintf("fill rgba(255,255,230,0.16) ellipse %d,%d %d,%d 0,360 ", x - rx * 0.3, y - ry * 0.35, rx * 0.45, ry * 0.35)
    }
    function peak(x, y, r, rock, lit) {
      sh = sh sprintf("fill rgba(0,0,0,0.32) polygon %d,%d %d,%d %d,%d ", x - r, y + r * 0.5, x + r * 1.3, y + r * 0.6, x + r * 0.3, y - r * 0.2)
      body = body sprintf("fill %s polygon %d,%d %d,%d %d,%d %d,%d ", rock, x - r, y + r * 0.5, x - r * 0.2, y - r * 0.9, x + r * 0.25, y - r * 0.55, x + r, y + r * 0.5)
      body = body sprintf("fill %s polygon %d,%d %d,%d %d,%d ", lit, x - r, y + r * 0.5, x - r * 0.2, y - r * 0.9, x - r * 0.1, y + r * 0.5)
    }
    function tree(x, y, r, dark, mid, light) {
      sh = sh sprintf("fill rgba(0,0,0,0.3) ellipse %d,%d %d,%d 0,360 ", x + r * 0.5, y + r * 0.6, r, r * 0.7)
      body = body sprintf("fill %s circle %d,%d %d,%d ", dark, x, y, x + r, y)
      body = body sprintf("fill %s circle %d,%d %d,%d ", mid, x - r * 0.2, y - r * 0.2, x - r * 0.2 + r * 0.72, y - r * 0.2)
      body = body sprintf("fill %s circle %d,%d %d,%d ", light, x - r * 0.4, y - r * 0.45, x - r * 0.4 + r * 0.3, y - r * 0.45)
    }
    function pine(x, y, r, dark, light) {
      sh = sh sprintf("fill rgba(0,0,0,0.32) ellipse %d,%d %d,%d 0,360 ", x + r * 0.6, y + r * 0.9, r * 0.9, r * 0.45)
      body = body sprintf("fill %s polygon %d,%d %d,%d %d,%d ", dark, x - r, y + r, x, y - r * 1.3, x + r, y + r)
      body = body sprintf("fill %s polygon %d,%d %d,%d %d,%d ", light, x - r, y + r, x, y - r * 1.3, x - r * 0.1, y + r)
    }
    function palm(x, y, r,   a, t) {
      sh = sh sprintf("fill rgba(0,0,0,0.3) ellipse %d,%d %d,%d 0,360 ", x + r * 0.7, y + r * 0.7, r, r * 0.5)
      for (a = 0; a < 5; ++a) {
        t = a * 1.2566 + 0.4
        body = body sprintf("fill none stroke %s stroke-width %d path \"M %d,%d Q %d,%d %d,%d\" stroke none ",
          (a % 2 ? "#2e7a3a" : "#46a048"), r / 3 + 1, x, y, x + r * 0.7 * cos(t) - r * 0.2, y + r * 0.7 * sin(t) - r * 0.3,
          x + r * cos(t), y + r * sin(t))
      }
      body = body sprintf("fill #6a4a22 circle %d,%d %d,%d ", x, y, x + r / 4 + 1, y)
    }
    function house(x, y, w, roof) {
      sh = sh sprintf("fill rgba(0,0,0,0.35) rectangle %d,%d %d,%d ", x - w / 2 + 3, y - w / 4 + 3, x + w / 2 + 3, y + w / 2 + 3)
      body = body sprintf("fill #d8c8a0 rectangle %d,%d %d,%d ", x - w / 2, y - w / 4, x + w / 2, y + w / 2)
      body = body sprintf("fill %s polygon %d,%d %d,%d %d,%d %d,%d ", roof, x - w / 2 - 2, y - w / 4, x - w / 4, y - w * 0.7, x + w / 4, y - w * 0.7, x + w / 2 + 2, y - w / 4)
      body = body sprintf("fill #ffd870 rectangle %d,%d %d,%d ", x - w / 4, y, x - w / 4 + w / 5, y + w / 5)
      lamp(x + w / 4 - 1, y + w / 10, 3)
    }
    function lamp(x, y, r) {
      glow = glow sprintf("circle %d,%d %d,%d ", x, y, x + r * 4 + 6, y)
      core = core sprintf("fill #fff0b0 circle %d,%d %d,%d ", x, y, x + r, y)
    }
    BEGIN {
      seed = s * 104729 + 3; ns = split(spots, sp, " "); n = 0
      cx = pw / 2; cy = ph / 2; ax = cx - 2; ay = cy - 2; u = (pw < ph ? pw : ph) / 100
      if (kind == "valley") {
        for (i = 0; i < 4; ++i) if (place(16 * u, 60)) hill(X, Y, 18 * u, 12 * u)
        for (i = 0; i < 4; ++i) if (place(5 * u, 80)) house(X, Y, 5 * u, i % 2 ? "#8a3a2a" : "#6a4030")
        for (i = 0; i < 26; ++i) if (place(4 * u, 40)) tree(X, Y, 3 * u + rnd() * 1.5 * u, "#1e5a24", "#2e7a30", "#5aaa4a")
        for (i = 0; i < 5; ++i) if (place(6 * u, 40)) lamp(X, Y, 2)
      } else if (kind == "coral") {
        if (place(16 * u, 80)) peak(X, Y, 16 * u, "#6a6a5a", "#9a9680")
        for (i = 0; i < 3; ++i) if (place(6 * u, 80)) house(X, Y, 6 * u, "#c07a4a")
        for (i = 0; i < 18; ++i) if (place(5 * u, 40)) palm(X, Y, 5 * u + rnd() * 2 * u)
        for (i = 0; i < 6; ++i) if (place(6 * u, 40)) lamp(X, Y, 2)
      } else if (kind == "forest") {
        if (place(18 * u, 80)) peak(X, Y, 18 * u, "#3e3450", "#6a5a80")
        for (i = 0; i < 40; ++i) if (place(4 * u, 30)) pine(X, Y, 3.5 * u + rnd() * 1.5 * u, "#2a1a3e", "#5a3a72")
        for (i = 0; i < 7; ++i) if (place(6 * u, 40)) lamp(X, Y, 2)
      } else {
        for (i = 0; i < 6; ++i) if (place(8 * u, 40)) peak(X, Y, 6 * u + rnd() * 4 * u, "#5a5a62", "#8a8a92")
      }
      print sh; print body; print glow " "; print core
    }' > "$tmpd/parts"
  local shadows bodies glows cores
  { read -r shadows; read -r bodies; read -r glows; read -r cores; } < "$tmpd/parts"
  # The ground's grain and darker patches, kept off the spots.
  convert -size "${pw}x${ph}" xc:gray50 -seed "$seed" +noise Random -colorspace gray -blur 0x2 -auto-level \
    +level 40%,60% "$tmpd/grain.png"
  local clearing=""
  set -- $spots
  while [ $# -ge 2 ]; do clearing+="circle $1,$2 $(( $1 + 14 )),$2 "; shift 2; done
  convert -size "${pw}x${ph}" xc:white ${clearing:+-fill black -draw "$clearing"} -blur 0x2 "$tmpd/keep.png"
  convert -size "${pw}x${ph}" "xc:$land" "$tmpd/grain.png" -compose softlight -composite \
    "$tmpd/keep.png" -compose copy-opacity -composite "$tmpd/grained.png"
  convert -size "${pw}x${ph}" xc:none \
    \( -size "${pw}x${ph}" xc:none -fill 'rgba(120,200,220,0.5)' -draw "polygon $shallows" -blur 0x3 \) -compose over -composite \
    -fill '#b8a070' -draw "polygon $shore" \
    \( -size "${pw}x${ph}" xc:none -fill '#e2cf98' -draw "polygon $shore" -blur 0x2 \) -compose over -composite \
    \( -size "${pw}x${ph}" xc:none -fill "$shade" -draw "polygon $ground" -blur 0x3 \) -compose over -composite \
    \( -size "${pw}x${ph}" "xc:$land" \( "$tmpd/grained.png" \) -compose over -composite \
       \( -size "${pw}x${ph}" xc:black -fill white -draw "polygon $(world_island_outline "$pw" "$ph" "$seed" 0.86)" -blur 0x2 \) \
       -alpha off -compose copy-opacity -composite \) -compose over -composite \
    -draw "$shadows" -draw "$bodies" \
    \( -size "${pw}x${ph}" xc:none -fill 'rgba(255,190,90,0.75)' -draw "$glows" -blur 0x5 \) -compose over -composite \
    -draw "$cores" -type TrueColorAlpha "$out"
  rm -rf "$tmpd"
}

world_island_shade() {
  local out="$1" island="$2" colour="$3" strength="$4"
  shift 4
  convert "$island" -fill "$colour" -colorize "$strength" "$@" -type TrueColorAlpha "$out"
}
