#!/bin/bash
# Builds the filters' fuzz target (clang, libFuzzer, AddressSanitizer, UBSan)
# and runs it for SECONDS (30 if not given) on its corpus, which grows in
# build/fuzz/corpus from the seeds in tests/filters/fuzz_seeds and samples/.
# Extra arguments go to libFuzzer (e.g. -jobs=2 -workers=2). A finding (a
# crash, a sanitizer report, a broken property, an input that runs for more
# than ten seconds) ends the run with a failure and leaves the input in
# build/fuzz/findings/.
#   scripts/fuzz.sh [SECONDS] [LIBFUZZER-OPTION...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
shift || true

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
mkdir -p build/fuzz/corpus build/fuzz/findings
echo "fuzz: running the filters for ${seconds}s"
build/fuzz/tests/filters/filters-fuzz -max_total_time="$seconds" -timeout=10 \
  -print_final_stats=1 -dict=tests/filters/fuzz.dict -artifact_prefix=build/fuzz/findings/ \
  "$@" build/fuzz/corpus tests/filters/fuzz_seeds samples 2>build/fuzz/fuzz.log || {
  tail -n 60 build/fuzz/fuzz.log
  echo "fuzz: FINDING; the input is in build/fuzz/findings/, the report in build/fuzz/fuzz.log"
  exit 1
}
grep -E '^(#[0-9]+ *DONE|stat::number_of_executed_units|stat::average_exec_per_sec)' build/fuzz/fuzz.log
