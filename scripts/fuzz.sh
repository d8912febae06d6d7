#!/bin/bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer, UBSan; the
# fuzz preset) and runs them, each on its corpus, which grows in
# build/fuzz/corpus/TARGET from the seeds in the repository: the filters'
# in tests/filters/fuzz_seeds and samples/, every other target's in
# tests/fuzz/seeds/TARGET (the figfont target also starts from a few of the
# system's FIGlet fonts when they are installed).
#
#   scripts/fuzz.sh                       every target, 16 seconds each (CI),
#                                         as many at once as there are processors
#   scripts/fuzz.sh TARGET [SECONDS] [LIBFUZZER-OPTION...]
#                                         one target, 60 seconds unless told
#   scripts/fuzz.sh SECONDS               every target, SECONDS each
#
# Targets: filters, irc-message, irc-session, recovery, text-encoding,
# figfont, canvas, chain-stream, settings, styled, ansi. Extra arguments go to libFuzzer (e.g.
# -max_len=70000, -runs=1000000). A finding (a crash, a sanitizer report, a
# broken property, an input that runs for more than ten seconds or takes
# more than 2 GB) ends the run with a failure and leaves the input in
# build/fuzz/findings/TARGET-*; the report is in build/fuzz/TARGET.log. The
# figures of each run (executions, executions per second) end the output.
set -euo pipefail
cd "$(dirname "$0")/.."

targets=(filters irc-message irc-session recovery text-encoding figfont canvas chain-stream settings styled ansi)
seconds=16
selected=("${targets[@]}")
if [ $# -gt 0 ] && [[ $1 =~ ^[0-9]+$ ]]; then
  seconds=$1
  shift
elif [ $# -gt 0 ]; then
  case " ${targets[*]} " in
    *" $1 "*) selected=("$1") ;;
    *) echo "fuzz.sh: no target $1 (targets: ${targets[*]})" >&2; exit 2 ;;
  esac
  shift
  seconds=60
  if [ $# -gt 0 ] && [[ $1 =~ ^[0-9]+$ ]]; then
    seconds=$1
    shift
  fi
fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "${selected[@]/%/-fuzz}"

# Freed memory goes back into use sooner and fresh memory is not filled
# first: several times fewer page faults, the same checks.
export ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=16:max_malloc_fill_size=0}
# One target's run; its report goes to build/fuzz/TARGET.out, shown when
# all have ended.
run_target() {
  local target=$1
  shift
  local corpus=build/fuzz/corpus/$target
  mkdir -p "$corpus" build/fuzz/findings
  local seeds=(tests/fuzz/seeds/$target)
  local extra=()
  case $target in
    filters)
      seeds=(tests/filters/fuzz_seeds samples)
      extra=(-dict=tests/filters/fuzz.dict) ;;
    figfont)
      for font in /usr/share/figlet/{mini,term,standard}.flf; do
        [ -f "$font" ] && cp -n "$font" "$corpus/"
      done ;;
  esac
  echo "fuzz: $target for ${seconds}s"
  local log=build/fuzz/$target.log
  if ! build/fuzz/tests/*/"$target"-fuzz -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="build/fuzz/findings/$target-" "${extra[@]}" "$@" \
      "$corpus" "${seeds[@]}" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzz: FINDING in $target; the input is in build/fuzz/findings/, the report in $log"
    return 1
  fi
  local runs speed
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  echo "fuzz: $target: $runs executions, $speed per second"
}

# As many targets at once as the machine has processors, each on one.
jobs=$(nproc 2>/dev/null || echo 1)
status=0
pids=()
for target in "${selected[@]}"; do
  run_target "$target" "$@" >"build/fuzz/$target.out" 2>&1 &
  pids+=("$!")
  if [ "${#pids[@]}" -ge "$jobs" ]; then
    wait "${pids[0]}" || status=1
    pids=("${pids[@]:1}")
  fi
done
for pid in "${pids[@]}"; do
  wait "$pid" || status=1
done
for target in "${selected[@]}"; do
  cat "build/fuzz/$target.out"
done
exit "$status"
