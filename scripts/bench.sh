#!/usr/bin/env bash
# Builds the benchmarks (optimised, no sanitizers) and runs them all, or those named, each with
# BENCH_REPETITIONS repetitions (3 unless set). Every ratio a benchmark prints (a counter whose
# name holds "ratio") is summed up over the repetitions as its minimum, median and maximum. A
# benchmark that fails its own check, or a program that fails, makes the script fail at the end,
# with the failures listed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
build="$root/build-bench"
reps="${BENCH_REPETITIONS:-3}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORU_BUILD_TESTS=OFF -DMORU_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j "$(nproc)"
results="$build/bench-results"
mkdir -p "$results"
failures=()
summary=""
for b in "$build"/bench/bench_*; do
  name=$(basename "$b")
  if [ $# -gt 0 ] && [[ ! " $* " == *" ${name#bench_} "* ]]; then continue; fi
  echo "== $name"
  json="$results/$name.json"
  rm -f "$json"
  args=(--benchmark_min_time=0.2 --benchmark_repetitions="$reps" --benchmark_out="$json" --benchmark_out_format=json)
  status=0
  # Some benchmarks draw: without a display they run under Xvfb, on a display that holds the
  # game's 1366 by 900 window and the full-screen loops of 1920 by 1080.
  if [ -z "${DISPLAY:-}" ]; then
    xvfb-run -a -s "-screen 0 1920x1080x24" "$b" "${args[@]}" || status=$?
  else
    "$b" "${args[@]}" || status=$?
  fi
  if [ "$status" -ne 0 ]; then failures+=("$name: the program exited with $status"); fi
  if [ ! -s "$json" ]; then
    failures+=("$name: no results written")
    continue
  fi
  while IFS= read -r line; do failures+=("$name: $line"); done < <(
    jq -r '.benchmarks[] | select(.error_occurred == true) | "\(.name): \(.error_message)"' "$json")
  summary+=$(jq -r --arg program "$name" '
    [.benchmarks[] | select(.run_type == "iteration" and (.error_occurred | not))]
    | group_by(.run_name)[] | . as $runs
    | ([$runs[] | keys_unsorted[]] | unique | map(select(test("(^|_)ratio(_|$)")))) as $keys
    | $keys[] as $k | [$runs[] | .[$k] | select(. != null)] | sort
    | select(length > 0)
    | (if length % 2 == 1 then .[length / 2 | floor] else (.[length / 2 - 1] + .[length / 2]) / 2 end) as $median
    | "\($program) \($runs[0].run_name) \($k): min \(.[0] * 1000 | round / 1000) median \($median * 1000 | round / 1000) max \(.[-1] * 1000 | round / 1000) (\(length) runs)"
    ' "$json")$'\n'
done
echo
echo "== ratios (minimum, median, maximum over the repetitions)"
printf '%s' "$summary"
if [ ${#failures[@]} -gt 0 ]; then
  echo
  echo "== FAILED"
  printf '  %s\n' "${failures[@]}"
  exit 1
fi
