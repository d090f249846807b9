# Sourced by make-starter-worldmap.sh: the world map's night sea, one picture stretched over the
# whole map (1920 by 996 units, its middle at X -112, Z 62; one pixel two units).
#   map_sea OUT PLAIN KEEP...
# The sea is the deep blue PLAIN with moonlit ripples, short light arcs, most of them in a broad
# sheen of moonlight on the lower water; it darkens over the last 220 units to its edges (the
# ripples with it). Each KEEP, "X1,X2,Z1,Z2" in units, keeps its rectangle free of ripples: the
# tracks' covers lie there in PLAIN, and the tests read the sea there. The ripples are placed by
# a fixed rule, so the picture is the same on every build.
map_sea() {
  local out="$1" plain="$2" tmpd
  shift 2
  tmpd="$(mktemp -d)"
  local keep="$*"
  local ripples
  ripples="$(awk -v keep="$keep" 'function rnd() { seed = (seed * 16807) % 2147483647; return seed / 2147483647 }
    function clear(x1, x2, y1, y2,   k) {
      for (k = 1; k <= nk; ++k) if (x2 >= kx1[k] && x1 <= kx2[k] && y2 >= ky1[k] && y1 <= ky2[k]) return 0
      return 1
    }
    BEGIN {
      seed = 40961
      # The kept rectangles, turned into pixels.
      nk = split(keep, rects, " ")
      for (k = 1; k <= nk; ++k) {
        split(rects[k], v, ",")
        kx1[k] = (v[1] + 1072) / 2; kx2[k] = (v[2] + 1072) / 2; ky1[k] = (560 - v[4]) / 2; ky2[k] = (560 - v[3]) / 2
      }
      for (i = 0; i < 1500; ++i) {
        x = 8 + rnd() * 944; y = 6 + rnd() * 486; l = 4 + rnd() * 10
        # The moonlit sheen about X -420, Z -250 (pixel 326, 405): ripples thicker and lighter
        # there, sparse in the open water.
        dx = (x - 326) / 260; dy = (y - 405) / 70; near = exp(-(dx * dx + dy * dy))
        if (rnd() > 0.3 + 0.7 * near) continue
        if (!clear(x - l - 2, x + l + 2, y - 4, y + 4)) continue
        a = 0.16 + 0.34 * near + 0.1 * rnd()
        printf "stroke rgba(170,200,245,%.2f) path \"M %.1f,%.1f Q %.1f,%.1f %.1f,%.1f\" ", a, x - l, y, x, y - 2.5, x + l, y
        # A brighter glint of moonlight on some crests of the sheen.
        if (near > 0.35 && rnd() < 0.3) printf "stroke rgba(235,240,255,%.2f) path \"M %.1f,%.1f L %.1f,%.1f\" ", 0.35 + 0.3 * near, x - l / 3, y - 1.5, x + l / 3, y - 1.5
      }
    }')"
  # The sheen's soft light under its ripples, kept off the plain rectangles as the ripples are.
  convert -size 960x498 "xc:$plain" \
    \( -size 960x498 xc:none -fill 'rgba(120,150,215,0.16)' -draw 'ellipse 326,405 250,58 0,360' -blur 0x24 \) \
    -compose over -composite \
    -fill none -strokewidth 1.4 -draw "$ripples" "$tmpd/sea.png"
  # The keep rectangles back to the plain colour where the sheen's light reached them.
  local rect plains="" x1 x2 z1 z2
  for rect in $keep; do
    IFS=, read -r x1 x2 z1 z2 <<< "$rect"
    plains+="rectangle $(( (x1 + 1072) / 2 )),$(( (560 - z2) / 2 )) $(( (x2 + 1072) / 2 )),$(( (560 - z1) / 2 )) "
  done
  # Darker towards the edges: a smooth fall over the last 110 pixels of each side, rounded at
  # the corners, to 45% of the sea's light.
  # (Worked out at a quarter of the size, where it is as smooth, and stretched.)
  convert -size 240x125 xc:white -fx 'qx = max(0, 1 - min(i, w - 1 - i) / 27.5); qy = max(0, 1 - min(j, h - 1 - j) / 27.5);
      q = min(1, sqrt(qx * qx + qy * qy)); 1 - 0.55 * q * q * (3 - 2 * q)' -resize '960x498!' "$tmpd/edge.png"
  convert "$tmpd/sea.png" -fill "$plain" -draw "$plains" "$tmpd/edge.png" -compose multiply -composite \
    -depth 8 -type TrueColorAlpha "$out"
  rm -rf "$tmpd"
}
