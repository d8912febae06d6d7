#!/bin/bash
# The Windows build of quillet-filter, run under Wine, says what the Linux
# build says when standard input is a directory, when the reader of its
# output has gone and when the disk is full, and it escapes control bytes
# in an unknown name. (Its lines end in CR LF there, as Windows text does.)
# It streams in tiny blocks to the same bytes, and --strict keeps piped input
# in a scratch file of the system's own until it knows the whole.
#   same_words_under_wine.sh QUILLET_FILTER_EXE
set -u
tool=$1
here=$(cd "$(dirname "$0")" && pwd)
wine_run="$here/../../cmake/wine-run.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
expect() {  # what got expected
  if [ "$2" = "$3" ]; then echo "ok: $1"; else echo "FAIL: $1"; echo "  got:      $2"; echo "  expected: $3"; failures=$((failures + 1)); fi
}
head -c 1000000 /dev/zero | tr '\0' '_' >"$work/big"

"$wine_run" "$tool" Ghost </ >/dev/null 2>"$work/err"
expect "directory as input" "$? $(tr -d "\r" <"$work/err")" \
  "2 quillet-filter: cannot read standard input: is a directory"

"$wine_run" "$tool" Ghost <"$work/big" 2>"$work/err" | head -c 1 >/dev/null
expect "reader gone" "${PIPESTATUS[0]} $(tr -d "\r" <"$work/err")" \
  "1 quillet-filter: cannot write standard output: broken pipe (the reading program has gone)"

"$wine_run" "$tool" Ghost <"$work/big" >/dev/full 2>"$work/err"
expect "disk full" "$? $(tr -d "\r" <"$work/err")" \
  "1 quillet-filter: cannot write standard output: no space left on the device"

"$wine_run" "$tool" $'Gh\n\x1b[2Jst' </dev/null >/dev/null 2>"$work/err"
expect "unknown name escaped" "$? $(tr -d "\r" <"$work/err")" \
  "2 quillet-filter: unknown filter 'Gh\\n\\x1b[2Jst'; run 'quillet-filter --list' for the valid names"

printf 'ab\xe2\x98\xba' | "$wine_run" "$tool" --strict --from utf-8 Ghost >"$work/out" 2>"$work/err"
expect "strict through a pipe" "${PIPESTATUS[1]} $(wc -c <"$work/out") $(tr -d "\r" <"$work/err")" \
  "3 0 quillet-filter: standard input: 1 character has no Windows-1252 form and became \"?\" (line 1, column 3). Nothing written (--strict)."

printf '\xc2\xaf\xc2\xaf\xc2\xaf |\r\n/ \r\n' | QV_FILTER_BLOCK_BYTES=3 "$wine_run" "$tool" --strict --from utf-8 \
  "Bubble Top 1" Shadow Indent --to utf-8 >"$work/out" 2>"$work/err"
expect "streamed in tiny blocks" "${PIPESTATUS[1]} $(od -An -c "$work/out" | tr -s ' \n' ' ')" \
  "0 $(printf ' \xc2\xb0\x27\xc2\xb0\x27\xc2\xb0\x27;|\r\n / \r\n ' | od -An -c | tr -s ' \n' ' ')"

[ "$failures" -eq 0 ] || exit 1
