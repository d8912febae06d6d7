#!/bin/bash
# The picture that Export Picture... writes, decoded by ImageMagick: its size
# is the longest line and the three lines of the art plus the margin, the
# first and the third line are drawn in black on white, and the empty second
# line and the margin stay white.
#   export_picture_test.sh APP_EDITOR_ART_TEST_EXE
set -u
test_exe=$1
here=$(cd "$(dirname "$0")" && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

QV_EXPORT_FOLDER="Z:$out" "$here/../../cmake/wine-run.sh" "$test_exe" --gtest_color=no \
  --gtest_filter='*ExportsWriteUtf8TextAndAPicture*' || fail "the export test failed"
[ -s "$out/art.png" ] || fail "no picture was exported"
read -r line_width line_height <"$out/art-font.txt"
margin=4
read -r width height < <(identify -format '%w %h\n' "$out/art.png")
echo "picture ${width}x${height}; longest line ${line_width} pixels, lines ${line_height} pixels high"
[ "$width" -eq $((line_width + 2 * margin)) ] || fail "width $width"
[ "$height" -eq $((3 * line_height + 2 * margin)) ] || fail "height $height"

# The darkest pixel of a band of rows (0 black .. 65535 white).
darkest() { convert "$out/art.png" -crop "${width}x$2+0+$1" +repage -colorspace Gray -format '%[min]' info:; }
band() { echo "$(darkest "$1" "$2")"; }
first=$(band "$margin" "$line_height")
second=$(band $((margin + line_height)) "$line_height")
third=$(band $((margin + 2 * line_height)) "$line_height")
top=$(band 0 "$margin")
bottom=$(band $((height - margin)) "$margin")
left=$(convert "$out/art.png" -crop "${margin}x${height}+0+0" +repage -colorspace Gray -format '%[min]' info:)
echo "darkest: first line $first, second $second, third $third, margins $top $bottom $left"
[ "${first%.*}" -lt 16384 ] || fail "the first line is not drawn"
[ "${third%.*}" -lt 16384 ] || fail "the third line is not drawn"
[ "${second%.*}" -eq 65535 ] || fail "the empty line is not white"
for m in "$top" "$bottom" "$left"; do [ "${m%.*}" -eq 65535 ] || fail "the margin is not white"; done
echo "ok"
