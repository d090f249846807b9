#!/usr/bin/env bash
# A player's frame cost: builds the release of the game (as scripts/play.sh does) and runs it
# as a player does, at its start screen under Xvfb at 1920 by 1080 on the software renderer,
# once as built (its main thread pinned to the first processor) and once with the pin left out,
# one after the other in this one run; with --before PROGRAM a third run of another build of the
# game (for instance an older one) is measured the same way. Each run waits for the start screen,
# settles, then measures over FRAMECOST_SECONDS (20) seconds, from /proc:
#   frames/s            frames presented (counted by bench/preload/FrameCount.c)
#   main_ms/frame       the main thread's CPU time a frame (its schedstat)
#   process_cpu_%       the whole process's CPU time over the wall time, in % of one core
#   threads, renderer   the process's threads, and of them the renderer's workers
#   main_cpus           the processors the main thread may run on (Cpus_allowed_list)
#   worker_cpus         those of the renderer's workers (every distinct list)
#   peak_rss_MiB        VmHWM at the end of the run
# FRAMECOST_RUNS (1) repeats the set of runs, interleaved. FRAMECOST_FROM and FRAMECOST_TO
# measure instead from N to M seconds after the program's exec, wherever it stands then.
# With --timeline each run prints instead a line a second from the exec to FRAMECOST_SECONDS
# (30 then) after it (scripts/frame-cost-timeline.py): the process's CPU in % of one core over
# that second (all threads; the main thread, the renderer's workers, the rest and the busiest of
# the rest), the frames shown and the share of the window those frames put on the screen.
# FRAMECOST_BUILD names another build folder than build-play (configured the same way).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
before=""
timeline=""
while [ $# -gt 0 ]; do
  case "$1" in
    --before) before="$(realpath "$2")"; shift 2 ;;
    --timeline) timeline=1; shift ;;
    *) echo "usage: $0 [--before PROGRAM] [--timeline]" >&2; exit 2 ;;
  esac
done
seconds="${FRAMECOST_SECONDS:-$([ -n "$timeline" ] && echo 30 || echo 20)}"
runs="${FRAMECOST_RUNS:-1}"
from="${FRAMECOST_FROM:-}"
to="${FRAMECOST_TO:-}"
build="$(realpath -m "${FRAMECOST_BUILD:-$root/build-play}")"
preload="$build/framecost/FrameCount.so"

if [ -z "${FRAMECOST_INNER:-}" ]; then
  bash "$root/scripts/install-deps.sh"
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORU_SANITIZE=OFF -DMORU_BUILD_TESTS=OFF >/dev/null
  cmake --build "$build" -j "$(nproc)" --target Lanternfall
  mkdir -p "$build/framecost"
  cc -shared -fPIC -O2 -o "$preload" "$root/bench/preload/FrameCount.c" -ldl
  args=()
  [ -n "$before" ] && args+=(--before "$before")
  [ -n "$timeline" ] && args+=(--timeline)
  exec env FRAMECOST_INNER=1 FRAMECOST_BUILD="$build" xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" "${args[@]}"
fi

# The CPU time of one thread in nanoseconds.
thread_ns() { awk '{print $1}' "/proc/$1/task/$2/schedstat" 2>/dev/null || echo 0; }
# The whole process's user and system time in clock ticks.
process_ticks() { awk '{sub(/^.*\) /, ""); print $12 + $13}' "/proc/$1/stat" 2>/dev/null || echo 0; }
# The frames shown (the first of the preload's counters).
frames() { od -An -t u8 -N 8 "$1" 2>/dev/null | tr -d ' ' || echo 0; }

measure() {
  local label="$1" program="$2" nopin="$3"
  local scratch
  scratch="$(mktemp -d /tmp/framecost_XXXXXX)"
  mkdir -p "$scratch/xdg"
  printf '[general]\ndrivers=null\n' >"$scratch/alsoft.conf"
  local started
  started="$(date +%s%N)"
  (cd "$(dirname "$program")" &&
    exec env XDG_DATA_HOME="$scratch/xdg" ALSOFT_CONF="$scratch/alsoft.conf" FRAMECOST_COUNTER="$scratch/frames" \
      FRAMECOST_NO_PIN="$nopin" LD_PRELOAD="$preload" "$program" >"$scratch/out.txt" 2>&1) &
  local pid=$!
  if [ -n "$timeline" ]; then
    python3 "$root/scripts/frame-cost-timeline.py" $pid "$started" "$scratch/frames" "$seconds" "$label"
    kill -TERM $pid 2>/dev/null || true
    wait $pid 2>/dev/null || true
    rm -rf "$scratch"
    return 0
  fi
  if [ -n "$from" ] && [ -n "$to" ]; then
    local left=$(( (started + from * 1000000000 - $(date +%s%N)) / 1000000 ))
    [ $left -gt 0 ] && sleep "$(awk -v ms=$left 'BEGIN {print ms / 1000}')"
    seconds=$((to - from))
  else
    wait_start_screen $pid "$scratch" "$label" || return 1
  fi
  measure_window $pid "$scratch" "$label"
}

# Waits for the start screen: the loading has ended when the log says so ("Start game. Ok!");
# then the loading screen's fade and a few seconds more to settle.
wait_start_screen() {
  local pid="$1" scratch="$2" label="$3"
  local log="$scratch/xdg/Orvelle Games"
  local waited=0
  until grep -qs "Start game. Ok!" "$log"/*/log.html 2>/dev/null; do
    sleep 0.5
    waited=$((waited + 1))
    if [ $waited -gt 240 ] || ! kill -0 $pid 2>/dev/null; then
      echo "$label: the start screen was not reached" >&2
      kill -TERM $pid 2>/dev/null || true
      wait $pid 2>/dev/null || true
      return 1
    fi
  done
  sleep 6
}

measure_window() {
  local pid="$1" scratch="$2" label="$3"
  local hz
  hz="$(getconf CLK_TCK)"
  local m0 p0 f0 t0 m1 p1 f1 t1
  m0="$(thread_ns $pid $pid)" p0="$(process_ticks $pid)" f0="$(frames "$scratch/frames")" t0="$(date +%s%N)"
  sleep "$seconds"
  m1="$(thread_ns $pid $pid)" p1="$(process_ticks $pid)" f1="$(frames "$scratch/frames")" t1="$(date +%s%N)"
  local threads=0 workers=0 worker_cpus=""
  for task in /proc/$pid/task/*; do
    threads=$((threads + 1))
    if grep -q '^llvmpipe' "$task/comm" 2>/dev/null; then
      workers=$((workers + 1))
      worker_cpus="$worker_cpus $(awk '/Cpus_allowed_list/ {print $2}' "$task/status")"
    fi
  done
  worker_cpus="$(echo $worker_cpus | tr ' ' '\n' | sort -u | tr '\n' ' ')"
  local main_cpus hwm
  main_cpus="$(awk '/Cpus_allowed_list/ {print $2}' /proc/$pid/task/$pid/status)"
  hwm="$(awk '/VmHWM/ {print $2}' /proc/$pid/status)"
  kill -TERM $pid 2>/dev/null || true
  wait $pid 2>/dev/null || true
  awk -v l="$label" -v m=$((m1 - m0)) -v p=$((p1 - p0)) -v f=$((f1 - f0)) -v t=$((t1 - t0)) -v hz="$hz" \
    -v th="$threads" -v w="$workers" -v mc="$main_cpus" -v wc="${worker_cpus:--}" -v rss="$hwm" 'BEGIN {
      fps = f / (t / 1e9); per = f > 0 ? m / f / 1e6 : 0
      printf "%-10s %8.1f %14.2f %14.1f %8d %9d %10s %12s %13.1f\n", l, fps, per, 100 * p / hz / (t / 1e9), th, w, mc, wc, rss / 1024
    }'
  rm -rf "$scratch"
}

if [ -n "$timeline" ]; then
  printf "%-8s %4s %8s %7s %8s %7s %15s %7s %7s %9s\n" run s cpu_% main_% workers_% rest_% busiest_rest \
    its_% frames redrawn_%
else
  printf "%-10s %8s %14s %14s %8s %9s %10s %12s %13s\n" run frames/s main_ms/frame process_cpu_% threads renderer \
    main_cpus worker_cpus peak_rss_MiB
fi
for ((run = 0; run < runs; ++run)); do
  # A run that does not reach the start screen says so and the others go on.
  measure pinned "$build/game/Lanternfall" 0 || true
  [ -z "$timeline" ] && { measure unpinned "$build/game/Lanternfall" 1 || true; }
  if [ -n "$before" ]; then measure before "$before" 0 || true; fi
done
