#!/usr/bin/env bash
# Sets everything up, builds a release of the game (no sanitizers) in its own build folder and
# starts it on the starter data pack; under an Xvfb server of its own when there is no display.
# It says where the game runs and where its logs are. Ctrl+C (or SIGINT or SIGTERM to this
# script) ends the game in order first, then the X server it started; the script exits with the
# game's status.
set -euo pipefail
# A shell that starts a script in the background without job control has it ignore SIGINT, and
# a signal ignored at the start cannot be trapped: start again with the default handling, once.
if [ -z "${PLAY_SH_SIGNALS:-}" ]; then
  export PLAY_SH_SIGNALS=1
  exec env --default-signal=INT,TERM bash "$0" "$@"
fi
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
build="$root/build-play"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORU_SANITIZE=OFF -DMORU_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target Lanternfall

logs="${XDG_DATA_HOME:-$HOME/.local/share}/Orvelle Games/Lanternfall"
xvfb=""
tmp="$(mktemp -d)"
cleanup() {
  if [ -n "$xvfb" ]; then
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
  fi
  rm -rf "$tmp"
}
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ]; then
  # The server gets a session of its own, so that a Ctrl+C on the terminal reaches the game
  # only; the server picks a free display number and writes it to the file.
  setsid Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$tmp/display" >"$tmp/xvfb.log" 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do
    [ -s "$tmp/display" ] && break
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.1
  done
  if [ ! -s "$tmp/display" ]; then
    echo "play.sh: the X server did not start:" >&2
    cat "$tmp/xvfb.log" >&2
    exit 1
  fi
  export DISPLAY=":$(tr -d '\n' <"$tmp/display")"
  echo "Lanternfall runs on the virtual display $DISPLAY (Xvfb, 1920 by 1080, nothing on a screen)."
else
  echo "Lanternfall runs on the display $DISPLAY."
fi
echo "Its logs: $logs/log.html (and soundlog.html, videolog.html beside it)."

"$build/game/Lanternfall" "$@" &
game=$!
# A signal to the script goes on to the game, which ends in order; the server goes after it.
trap 'kill -INT "$game" 2>/dev/null || true' INT TERM
status=0
while true; do
  if wait "$game"; then status=0; else status=$?; fi
  # A wait cut short by a trapped signal returns while the game still runs (or is not yet
  # reaped): wait again for its own status.
  kill -0 "$game" 2>/dev/null || break
done
trap - INT TERM
echo "Lanternfall ended (status $status)."
exit "$status"
