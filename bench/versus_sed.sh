#!/bin/bash
# Times quillet-filter as a whole process against GNU sed doing the same
# replace chain on the same synthetic art, run by run in alternating order,
# and prints each run's ratio (sed time / quillet-filter time) and the medians
# of the wall-clock and processor-time ratios (the latter is steadier on a
# busy machine).
# Also checks that both produce the same bytes, and reports quillet-filter's
# peak memory against the input size.
#
#   bench/versus_sed.sh [BUILD_DIR] [SIZE_MB] [PAIRS] [file|pipe]
#
# BUILD_DIR is a host build (default build/host) that holds tool/quillet-filter
# and bench/make-synthetic-art. sed runs with LC_ALL=C so that it works on bytes.
# Both write to a file (the default) or into a pipe that cat empties.
# A chain of s///g commands applied line by line gives the same text as the
# same chain of whole-text replacements here, since no find string holds a
# line break and both replace left to right without overlap.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/host}"
size_mb="${2:-32}"
pairs="${3:-5}"
into="${4:-file}"
[ "$into" = file ] || [ "$into" = pipe ] || { echo "versus_sed: file or pipe, not $into" >&2; exit 2; }
tool="$build/tool/quillet-filter"
maker="$build/bench/make-synthetic-art"
for f in "$tool" "$maker"; do
  [ -x "$f" ] || { echo "versus_sed: $f not built" >&2; exit 2; }
done
[ -x /usr/bin/time ] || { echo "versus_sed: /usr/bin/time missing (package time)" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
input="$work/art.txt"
"$maker" "${size_mb}M" > "$input"
input_bytes=$(stat -c %s "$input")
export LC_ALL=C

# Each chain: quillet-filter's names (separated by ';') and the sed script
# (bytes written with $'...' so that \xHH is the byte itself; '#' delimits).
names=()
scripts=()
chain() { names+=("$1"); scripts+=("$2"); }
chain "Bubble Top 1" $'s#\xaf\xaf\xaf#\xb0\'\xb0\'\xb0\'#g'
chain "Claw Top"     $'s#\xaf\xaf\xaf\xaf\xaf\xaf#\xaf\\\\(\xaf)/"\xaf#g'
chain "Curve Bottom" $'s#___#\xee,\xee,\xee,#g'
chain "Destroy"      's# ##g'
chain "Ghost"        $'s#\xaf#\xa8\xa8#g;s#/#.\xb7#g;s#\\\\#\xb7.#g;s#|#:#g;s#_#..#g;s#\xa6#:#g'
chain "Lighten"      $'s#|#\xa6#g;s#/ #,\xb4#g;s#\\\\ #`,#g;s# /#,\xb4#g;s# \\\\#`,#g;s#;#:#g'
chain "Darken"       $'s#\xa6#|#g;s#,\xb4#/ #g;s#`,# \\\\#g;s#:#;#g'
chain "Straighten"   's#}#\\#g;s#{#/#g;s#]#\\#g;s#\[#/#g;s#)#\\#g;s#(#/#g'
chain "Rapid"        's#   |#-=|#g;s#|   #|=-#g'
chain "Electric"     's#      |#--^v^|#g;s#|      #|^v^--#g'
chain "Smear"        $'s#|#\xa6#g;s#   \xa6#.:;\xa6#g;s#  \xa6#:;\xa6#g;s# \xa6#;\xa6#g;s#   /#.:;/#g;s#  /#:;/#g;s# /#;/#g;s#   \\\\#.:;\\\\#g;s#  \\\\#:;\\\\#g;s# \\\\#;\\\\#g;s#   \'#.:;\'#g;s#  \'#:;\'#g;s# \'#;\'#g'
chain "Destroy;Bubble Top 1" $'s# ##g;s#\xaf\xaf\xaf#\xb0\'\xb0\'\xb0\'#g'

# One timed run: wall-clock seconds and processor seconds (user + system),
# from bash's own timer (millisecond resolution).
timed() {
  local TIMEFORMAT='%3R %3U %3S' t
  t=$( { time "$@" 2>/dev/null; } 2>&1 )
  awk '{ printf "%s %.3f", $1, $2 + $3 }' <<< "$t"
}

printf 'input: %s bytes of synthetic art, %s pairs per chain, order alternating, output into a %s\n' \
  "$input_bytes" "$pairs" "$into"
printf 'ratio = sed time / quillet-filter time, for wall-clock time and for processor time\n\n'
printf '%-22s %-34s %8s %8s  %s\n' "chain" "wall-clock ratios" "median" "cpu med" "median pair, ms (tool / sed)"
status=0
for i in "${!names[@]}"; do
  IFS=';' read -r -a args <<< "${names[$i]}"
  script="${scripts[$i]}"
  if [ "$into" = file ]; then
    run_tool() { "$tool" "${args[@]}" < "$input" > "$work/tool.out"; }
    run_sed() { sed -e "$script" < "$input" > "$work/sed.out"; }
  else
    # The timed runs keep nothing; one run of each beforehand is compared.
    "$tool" "${args[@]}" < "$input" | cat > "$work/tool.out"
    sed -e "$script" < "$input" | cat > "$work/sed.out"
    run_tool() { "$tool" "${args[@]}" < "$input" | cat > /dev/null; }
    run_sed() { sed -e "$script" < "$input" | cat > /dev/null; }
  fi

  ratios=()
  wall=()
  cpu=()
  for ((p = 0; p < pairs; p++)); do
    if ((p % 2 == 0)); then
      read -r tw tc <<< "$(timed run_tool)"; read -r sw sc <<< "$(timed run_sed)"
    else
      read -r sw sc <<< "$(timed run_sed)"; read -r tw tc <<< "$(timed run_tool)"
    fi
    if ((p == 0)) && ! cmp -s "$work/tool.out" "$work/sed.out"; then
      echo "MISMATCH: quillet-filter and sed differ for ${names[$i]}" >&2
      cmp "$work/tool.out" "$work/sed.out" >&2 || true
      status=1
    fi
    ratio=$(awk -v s="$sw" -v t="$tw" 'BEGIN { printf "%.2f", s / (t > 0 ? t : 0.001) }')
    ratios+=("$ratio")
    wall+=("$ratio $tw $sw")
    cpu+=("$(awk -v s="$sc" -v t="$tc" 'BEGIN { printf "%.2f", s / (t > 0 ? t : 0.001) }')")
  done
  median() { sort -g | awk -v n="$pairs" 'NR == int((n + 1) / 2)'; }
  read -r median_wall tw sw <<< "$(printf '%s\n' "${wall[@]}" | median)"
  median_cpu=$(printf '%s\n' "${cpu[@]}" | median)
  printf '%-22s %-34s %8s %8s  %d / %d\n' "${names[$i]}" "${ratios[*]}" "${median_wall}x" \
    "${median_cpu}x" "$(awk -v t="$tw" 'BEGIN { print int(t * 1000) }')" \
    "$(awk -v s="$sw" 'BEGIN { print int(s * 1000) }')"
done

echo
echo "peak memory of quillet-filter (maximum resident set):"
input_kb=$((input_bytes / 1024))
for i in "${!names[@]}"; do
  IFS=';' read -r -a args <<< "${names[$i]}"
  peak_kb=$(/usr/bin/time -f %M "$tool" "${args[@]}" < "$input" 2>&1 > "$work/tool.out")
  out_kb=$(( $(stat -c %s "$work/tool.out") / 1024 ))
  awk -v c="${names[$i]}" -v p="$peak_kb" -v i="$input_kb" -v o="$out_kb" \
    'BEGIN { printf "  %-22s %8d KiB peak for %d KiB in, %d KiB out: %.2f x input\n", c, p, i, o, p / i }'
done
exit $status
