#!/usr/bin/env bash
# Runs a test program on an X server of its own: a virtual 1920 by 1080 screen that no other
# test shares, so that tests which need the display's focus, its pointer or a window of their own
# run side by side. A listing of the tests (--gtest_list_tests) runs without one.
#
#   own-display.sh PROGRAM [ARGS...]
#
# The server ends with the test: when the program exits, and also when this script is killed
# (a watchdog stops the server once the script is gone).
set -u
for arg in "$@"; do
  [[ $arg == --gtest_list_tests ]] && exec "$@"
done

tmp=$(mktemp -d "${TMPDIR:-/tmp}/own-display.XXXXXX")
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$tmp/display" >"$tmp/xvfb.log" 2>&1 &
server=$!
script=$$
( while kill -0 "$script" 2>/dev/null; do sleep 1; done; kill "$server" 2>/dev/null ) &
watchdog=$!
stop() {
  kill "$server" "$watchdog" 2>/dev/null
  wait "$server" 2>/dev/null
  rm -rf "$tmp"
}
trap stop EXIT
trap 'exit 143' TERM INT

for _ in $(seq 200); do
  [[ -s $tmp/display ]] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.05
done
if [[ ! -s $tmp/display ]]; then
  echo "own-display.sh: the X server did not start:" >&2
  cat "$tmp/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$(tr -d '\n' <"$tmp/display")"
unset XAUTHORITY
"$@"
