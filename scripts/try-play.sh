#!/usr/bin/env bash
# Tries the game as a new user does: scripts/play.sh with a fresh data home on an Xvfb server of
# its own, then real clicks (xdotool) from the start screen through the opening story, the world
# map, island 1, level point 1 and Play, level 1 played card by card as a player does, the finish
# window and its "Next" back to island 1, and Play into level 2. The tutorial's overlay is
# followed as a new user follows it (the card or stock its circle shows, a click elsewhere, the
# menu and its help entry); then the game is started again on the same data home. A picture of
# the screen (ImageMagick's import) at each
# step goes to OUT (default build/try-play), and the game's logs at the end; it says what a new
# user meets: the game's error lines, what the libraries printed, whether a save was written.
#
#   scripts/try-play.sh [OUT]
#
# Positions are in the game's world units (x right, z up, the origin at the view's centre),
# turned into screen pixels with the interface scale the game logs ("CalculateInterfaceKoef").
# The cards are found in the pictures (scripts/find-cards.py): face-up cards are white, backs
# steel blue, the open card the lowest white one and the stock the blue one beside it. A face-up
# card is pressed and kept when it leaves its place, else the next one is tried; when none goes,
# the stock is pressed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/build/try-play}"
mkdir -p "$out"
rm -f "$out"/*.png "$out"/play.out
data="$(mktemp -d)"
game_log="$data/Orvelle Games/Lanternfall/log.html"
play=""

say() { echo "try-play: $*"; }
finish() {
  if [ -n "$play" ] && kill -0 "$play" 2>/dev/null; then
    kill -INT "$play" 2>/dev/null || true
    wait "$play" 2>/dev/null || true
  fi
  rm -rf "$data"
}
trap finish EXIT

# The game started as a user starts it (no display of its own, the data home given), its output
# into OUTFILE; true once it has reached its start, with DISPLAY set to its virtual display.
start_game() {
  local output="$1" display=""
  env -u DISPLAY XDG_DATA_HOME="$data" bash "$root/scripts/play.sh" >"$output" 2>&1 &
  play=$!
  for _ in $(seq 1200); do
    display="$(sed -n 's/.*virtual display \(:[0-9]*\).*/\1/p' "$output" | head -1)"
    [ -n "$display" ] && break
    kill -0 "$play" 2>/dev/null || break
    sleep 0.5
  done
  if [ -z "$display" ]; then
    say "play.sh gave no display:"
    cat "$output"
    return 1
  fi
  export DISPLAY="$display"
  for _ in $(seq 240); do
    grep -q "Start game. Ok!" "$game_log" 2>/dev/null && break
    kill -0 "$play" 2>/dev/null || break
    sleep 0.5
  done
  if ! grep -q "Start game. Ok!" "$game_log" 2>/dev/null; then
    say "the game did not reach its start; its output:"
    cat "$output"
    return 1
  fi
}

# A data home never used.
start_game "$out/play.out" || exit 1

read -r screen_w screen_h < <(xdotool getdisplaygeometry)
k="$(sed -n 's/.*CalculateInterfaceKoef fKoefW = \([0-9.]*\).*/\1/p' "$game_log" | tail -1)"
k="${k:-1}"
say "display $DISPLAY, $screen_w by $screen_h, interface scale $k"

# World (x, z) to screen pixels.
screen_x() { awk -v x="$1" -v k="$k" -v w="$screen_w" 'BEGIN { printf "%d", w / 2 + x * k }'; }
screen_y() { awk -v z="$1" -v k="$k" -v h="$screen_h" 'BEGIN { printf "%d", h / 2 - z * k }'; }
rest() { xdotool mousemove "$((screen_w - 10))" "$((screen_h / 2))"; }
shot() { import -window root "$out/$1.png"; }
# A click as a hand makes it: onto the place from a little above, pressed and released.
click_px() {
  xdotool mousemove "$1" "$(($2 - 40))"
  sleep 0.15
  xdotool mousemove "$1" "$2"
  sleep 0.3
  xdotool mousedown 1
  sleep 0.12
  xdotool mouseup 1
  sleep 0.1
}
click_world() { click_px "$(screen_x "$1")" "$(screen_y "$2")"; }

# The screen sampled every 6 pixels, read by find-cards.py: "boxes" prints the connected white
# and steel-blue areas at least card-sized ("white X Y W H" and "back X Y W H", in pixels);
# "table" names them as the table: "open", "face" (a face-up card of the tableau), "tback" (a
# back in the tableau) and "stock" lines, each with its box.
step=6
sampled() {
  import -window root -depth 8 ppm:- | convert ppm:- -sample "$((screen_w / step))x$((screen_h / step))!" ppm:-
}
boxes() { sampled | python3 "$root/scripts/find-cards.py" boxes "$step"; }
table() { sampled | python3 "$root/scripts/find-cards.py" table "$step"; }

# Whether a face-up card still covers the pixel.
card_at() {
  table | awk -v px="$1" -v py="$2" '$1 == "face" && px >= $2 && px < $2 + $4 && py >= $3 && py < $3 + $5 { found = 1 } END { exit !found }'
}

# The screen's mean brightness, 0 to 1: the tutorial's overlay darkens all but its circle.
brightness() { import -window root -depth 8 ppm:- | convert ppm:- -colorspace gray -format '%[fx:mean]' info:; }
dark() { awk -v m="$(brightness)" 'BEGIN { exit !(m < 0.22) }'; }

# One step of the tutorial, as a new user follows it: the one card or stock its circle shows
# bright is pressed; with none, a click on the felt (a step that a click anywhere ends), then
# the map panel's menu and its help entry, where the panel's form puts them at the top right.
tutorial_idle=0
tutorial_steps=0
tutorial_step() {
  local found x y w h
  found="$(boxes)"
  if [ -n "$found" ] && [ "$(wc -l <<<"$found")" -eq 1 ]; then
    read -r _ x y w h <<<"$found"
    click_px "$((x + w / 2))" "$((y + h / 2))"
    tutorial_idle=0
  else
    case "$tutorial_idle" in
      0) click_px "$((screen_w * 9 / 10))" "$((screen_h * 11 / 20))" ;;
      1) click_world 624 269 ;;
      *) click_world 624 101 ;;
    esac
    tutorial_idle=$(( (tutorial_idle + 1) % 3 ))
  fi
  tutorial_steps=$((tutorial_steps + 1))
  rest
  sleep 0.8
}

play_level() {
  local tried=" " presses=0 plays=0 draws=0 turn lines open faces tbacks stock key cx cy
  for turn in $(seq 300); do
    rest
    sleep 0.2
    if dark; then
      [ "$tutorial_steps" -eq 0 ] && { say "the tutorial's overlay leads"; shot 10_tutorial; }
      tutorial_step
      continue
    fi
    # The tutorial's end writes the player's first save; the help window it opened is closed.
    if [ "$tutorial_steps" -gt 0 ] && [ "${tutorial_ended:-0}" -eq 0 ] &&
       ls "$data/Orvelle Games/Lanternfall/save/"*.dat >/dev/null 2>&1; then
      tutorial_ended=1
      say "the tutorial ended after $tutorial_steps steps and saved; a click closes the help it opened"
      shot 10_tutorial_ended
      click_world 300 200
      rest
      sleep 1
      continue
    fi
    lines="$(table)"
    open="$(grep '^open' <<<"$lines" || true)"
    faces="$(grep '^face' <<<"$lines" || true)"
    tbacks="$(grep '^tback' <<<"$lines" || true)"
    stock="$(grep '^stock' <<<"$lines" | sort -k2,2nr | head -1 || true)"
    if [ -z "$open" ]; then
      say "no open card on the screen after $presses presses"
      return 1
    fi
    if [ -z "$faces" ] && [ -z "$tbacks" ]; then
      say "the tableau is empty: $presses presses, $plays cards played, $draws stock cards drawn"
      return 0
    fi
    local pressed=0
    while read -r _ x y w h; do
      [ -n "$x" ] || continue
      key="$((x / 20)),$((y / 20))"
      [ "${tried/ $key /}" = "$tried" ] || continue
      cx=$((x + w / 2)); cy=$((y + h / 2))
      click_px "$cx" "$cy"
      presses=$((presses + 1))
      [ "$plays" -eq 0 ] && { sleep 0.15; shot 10_first_card_flying; }
      rest
      sleep 0.7
      if card_at "$cx" "$cy"; then
        tried="$tried$key "
      else
        plays=$((plays + 1))
        tried=" "
        [ "$plays" -eq 3 ] && shot 11_three_cards_played
      fi
      pressed=1
      break
    done <<<"$faces"
    [ "$pressed" -eq 1 ] && continue
    if [ -n "$stock" ]; then
      read -r _ x y w h <<<"$stock"
      cy=$((y + h / 2)); [ "$cy" -lt "$screen_h" ] || cy=$((screen_h - 5))
      click_px "$((x + w / 2))" "$cy"
      presses=$((presses + 1)); draws=$((draws + 1)); tried=" "
      sleep 0.8
      continue
    fi
    say "stuck: no card goes and the stock is empty ($presses presses)"
    shot 12_stuck
    return 1
  done
  say "not done after 300 turns"
  return 1
}

sleep 1
shot 01_start_screen
say "a click on the start screen"
click_world 0 0
sleep 1.5
shot 02_story
sleep 2
shot 03_story_later
# The opening film runs 6 s and ends on the world map.
sleep 5
shot 04_world_map
say "a click on the first island"
click_world -309 154
sleep 0.5
shot 05_island_zoom
sleep 3
shot 06_island_map
# Level point 1 where the island map's scene puts it.
# shellcheck source=island-map.sh
source "$root/scripts/island-map.sh"
read -r point_x point_z <<<"$(island_map_place 1)"
say "a click on level point 1 at ($point_x, $point_z)"
click_world "$point_x" "$point_z"
sleep 0.15
shot 07_start_window_growing
sleep 1
shot 08_start_window
say "a click on Play"
click_world -80 -110
rest
sleep 4
shot 09_level
status=0
if play_level; then
  sleep 0.3
  shot 13_level_completed
  sleep 1.2
  shot 14_stars_flying
  sleep 2.5
  shot 15_finish_window
  sleep 2
  shot 16_stars_landed
  say "a click on Next"
  click_world 130 -150
  rest
  sleep 1.8
  shot 17_island_progress
  sleep 1.2
  shot 18_island_progress_later
  sleep 2
  shot 19_next_level_window
  say "a click on Play"
  click_world -80 -110
  rest
  sleep 4
  shot 20_level_2
else
  status=1
  shot 13_not_won
fi

say "pictures in $out"
say "the game's log lines that are not plain information:"
for f in log.html soundlog.html videolog.html; do
  sed -n '/color="#[0-9A-Fa-f]*"/p' "$data/Orvelle Games/Lanternfall/$f" | grep -v 'color="#000000"' |
    sed 's/<[^>]*>//g' | sed "s/^/  $f: /" || true
done
say "what the game and play.sh printed besides their own lines:"
grep -v '^Lanternfall runs on\|^Its logs:\|^\[[0-9]*/[0-9]*\]\|^ninja:' "$out/play.out" | sed 's/^/  /' || true
if ls "$data/Orvelle Games/Lanternfall/save/"*.dat >/dev/null 2>&1; then
  say "a player's save was written"
else
  say "no player's save was written"
fi
kill -INT "$play" 2>/dev/null || true
wait "$play" || status=$?
play=""
say "the game ended; $(tail -1 "$out/play.out")"
cp "$data/Orvelle Games/Lanternfall/"*.html "$out/" 2>/dev/null || true
say "its logs are copied to $out"

# The next start on the same data home: the player is found past the tutorial (no overlay on
# the world map the opening story ends on).
rm -f "$game_log"
if start_game "$out/play2.out"; then
  say "the game started again; a click on the start screen"
  sleep 1
  click_world 0 0
  rest
  sleep 11
  shot 21_again_world
  if dark; then
    say "the next start shows the tutorial's overlay again"
    status=1
  else
    say "the next start finds the player past the tutorial (no overlay)"
  fi
else
  say "the game did not start again"
  status=1
fi
kill -INT "$play" 2>/dev/null || true
wait "$play" || status=$?
play=""
exit "$status"
