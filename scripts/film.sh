# Sourced by the starter-data scripts that make the stories' films: a night sea under the moon
# with rolling waves, a sailing boat with a lantern at its bow and paper lanterns rising, drawn
# by ImageMagick into the folder $tmp and moved by ffmpeg's overlay filter, coded as Theora at
# 25 frames a second (every frame differs, so the encoder drops none):
#   lantern_film OUTPUT SECONDS KIND
# KIND "voyage" sails the boat across the view; "arrival" brings it to an island on the horizon
# while a sky of lanterns rises. The film is 480 by 320 (multiples of 16, 4:2:0).
lantern_film() {
  local out="$1" seconds="$2" kind="$3" s x y r k stars="" arcs="" frames
  frames=$(( seconds * 25 ))
  for s in $(seq 1 40); do stars+="point $(( (s * 2654435761 >> 9) % 470 + 5 )),$(( (s * 2246822519 >> 11) % 185 + 5 )) "; done
  convert -size 480x210 gradient:'#060a24-#22386a' \( -size 480x110 gradient:'#1a3058-#08142c' \) -append \
    -fill white -draw "$stars" \
    \( -size 100x100 radial-gradient:'rgba(255,248,224,0.35)-rgba(255,248,224,0)' \) -geometry +350+10 -composite \
    -fill '#fff8e0' -draw 'circle 400,60 400,82' \
    -fill 'rgba(255,240,200,0.3)' -draw 'rectangle 385,215 415,217 rectangle 380,228 420,230 rectangle 390,245 410,247' \
    "$tmp/film_sky.png"
  if [ "$kind" = arrival ]; then
    convert "$tmp/film_sky.png" -fill '#0c1424' -draw 'ellipse 150,214 120,22 180,360' \
      -stroke '#0c1424' -strokewidth 4 -draw 'line 120,196 112,160' -strokewidth 1 -fill '#0c1424' \
      -draw 'ellipse 106,158 18,5 200,340 ellipse 122,156 18,5 200,340' \
      -fill '#ffc060' -stroke none -draw 'circle 160,205 160,203 circle 185,207 185,205 circle 140,208 140,206' \
      "$tmp/film_sky.png"
  fi
  for r in 0 1 2 3 4; do
    y=$(( 8 + r * 22 ))
    for k in $(seq 0 8); do x=$(( k * 64 + (r % 2) * 32 )); arcs+="arc $x,$y $(( x + 40 )),$(( y + 12 )) 200,340 "; done
  done
  convert -size 560x110 xc:none -stroke 'rgba(150,190,240,0.55)' -strokewidth 2 -fill none -draw "$arcs" \
    "$tmp/film_waves.png"
  convert -size 90x70 xc:none \( -size 30x30 radial-gradient:'rgba(255,190,90,0.6)-rgba(255,190,90,0)' \) \
    -geometry +0+26 -composite -fill '#5a3a20' -draw 'polygon 6,48 84,48 72,64 18,64' -fill '#3a2a18' \
    -draw 'rectangle 44,10 47,48' -fill '#e8e0d0' -draw 'polygon 48,12 48,44 76,44' -fill '#ffd070' \
    -draw 'rectangle 12,37 17,44' "$tmp/film_boat.png"
  convert -size 28x40 xc:none \( -size 28x40 radial-gradient:'rgba(255,180,80,0.55)-rgba(255,180,80,0)' \) -composite \
    -fill '#ff9a40' -draw 'roundrectangle 8,11 20,29 4,4' -fill '#ffe0a0' -draw 'roundrectangle 11,14 17,26 3,3' \
    "$tmp/film_lantern.png"
  local boat lanterns
  if [ "$kind" = arrival ]; then
    boat="x='420-110*(1-exp(-t))':y='170+3*sin(t*2.6)'"
    lanterns="60:300:50 120:330:60 200:310:45 260:360:70 320:320:55 380:350:65"
  else
    boat="x='-90+t*95':y='168+3*sin(t*2.6)'"
    lanterns="140:390:40 330:330:45 250:420:35"
  fi
  local inputs=(-loop 1 -framerate 25 -i "$tmp/film_sky.png" -loop 1 -framerate 25 -i "$tmp/film_waves.png"
                -loop 1 -framerate 25 -i "$tmp/film_boat.png" -loop 1 -framerate 25 -i "$tmp/film_lantern.png")
  local graph="[0][1]overlay=x='-mod(t*32\\,64)':y=206[w];[w][2]overlay=$boat[l0]" n=0 l
  for l in $lanterns; do
    IFS=: read -r x y s <<< "$l"
    graph+=";[l$n][3]overlay=x=$x:y='$y-t*$s'[l$(( n + 1 ))]"
    n=$(( n + 1 ))
  done
  graph+=";[l$n]format=yuv420p"
  ffmpeg -v error -y "${inputs[@]}" -filter_complex "$graph" -frames:v "$frames" -an -c:v libtheora -q:v 7 "$out"
}
