# Sourced by the starter-data scripts. ImageMagick strokes an open polyline or path closed, back
# to its first point; this writes an open line of points as separate segments instead:
#   segments "X,Y X,Y ..."   ->   "line X0,Y0 X1,Y1 line X1,Y1 X2,Y2 ..." (one -draw argument)
segments() {
  awk -v points="$1" 'BEGIN {
    n = split(points, p, " ")
    printf "stroke-linecap round "
    for (i = 1; i < n; ++i) printf "line %s %s ", p[i], p[i + 1]
  }'
}
