# Sourced by make-starter-videos.sh: an island map's looping flag and its alpha clip, 2 s at 25
# frames a second, 256 by 160 pixels, every island its own:
#   island_flag DIR N   DIR/Flag.ogv and Flag_alpha.ogv for island 1, Flag_N.ogv and
#                       Flag_N_alpha.ogv for the others
#   island_flag_name N  the name of island N's clip (Flag, Flag_2, Flag_3)
# The picture is clear but for the pole right of the level point's ring (pixels 184 to 191, from
# 20 down to 108) and the pennant flying from its top rightwards (above the point's ring, below
# its star slots). The pennant's middle line waves more towards its tip, its half height
# narrows from the pole to the tip and the folds shade it. Island 1's is red with a gold band,
# island 2's sea green with a coral band and a forked tip, island 3's violet with a gold
# lightning zigzag along it. A clip of unchanging frames would be coded as dropped frames,
# which an alpha clip cannot follow: the wave keeps every frame new.
island_flag_name() { if [ "$1" = 1 ]; then echo Flag; else echo "Flag_$1"; fi; }

# flag_theora OUT SOURCE: the lavfi source coded by Theora, 4:2:0.
flag_theora() { ffmpeg -v error -y -f lavfi -i "$2" -an -c:v libtheora -q:v 7 -pix_fmt yuv420p "$1"; }

island_flag() {
  local dir="$1" n="$2" name
  name="$(island_flag_name "$n")"
  local u='(X-192)'
  local wave="(sin(2*PI*($u/50-T))*4*$u/62)"
  local half="(20*(1-$u/76))"
  local off="abs(Y-44-$wave)"
  local shade="(0.85+0.2*cos(2*PI*($u/50-T)))"
  local pole='between(X,184,191)*between(Y,20,108)'
  local band body tip="0"
  case "$n" in
    1) band="lt($off,$half*0.32)"; body="200,44,40"; local lit="250,196,70" ;;
    2) band="between($off,$half*0.3,$half*0.55)"; body="30,150,130"; local lit="250,140,120"
       tip="gt($u,46)*lt($off,($u-46)*$half/22)" ;;
    *) band="lt(abs(Y-44-$wave-$half*0.45*(2*abs(mod($u/9,2)-1)-1)),2.6)"; body="110,50,150"; local lit="255,214,80" ;;
  esac
  local r g b
  IFS=, read -r r g b <<< "$body"
  local lr lg lb
  IFS=, read -r lr lg lb <<< "$lit"
  flag_theora "$dir/$name.ogv" "color=c=black:size=256x160:rate=25:duration=2,format=rgb24,geq=\
r='if($pole,96,clip(if($band,$lr,$r)*$shade,0,255))':\
g='if($pole,62,clip(if($band,$lg,$g)*$shade,0,255))':\
b='if($pole,30,clip(if($band,$lb,$b)*$shade,0,255))'"
  flag_theora "$dir/${name}_alpha.ogv" "color=c=black:size=256x160:rate=25:duration=2,format=gray,geq=\
lum='if($pole,255,if(gte(X,192)*not($tip),clip(($half-$off)*40+128,0,255),0))'"
}
