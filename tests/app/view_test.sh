#!/bin/bash
# The View menu, the window that grows and the shortcuts, as a person uses
# them on the virtual display: real keys open the sample house (Ctrl+O),
# select all and type over it (Ctrl+A), save it (Ctrl+S, twice: the second
# Save dialog starts at the file) and start afresh (Ctrl+N); the View menu,
# clicked, switches to the fixed font, which a screenshot shows lining up
# the house's walls, and the next run starts in it. Leaves a screenshot in
# each font (view-chat.png, view-fixed.png) and one maximised
# (view-maximised.png) in the output folder.
#   view_test.sh QUILLET_EXE OUTPUT_FOLDER SAMPLES_FOLDER
set -u
quillet=$1 out=$2 samples=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/screen_test_common.sh"

work=$(mktemp -d)
view_file=""
cleanup_more() {
  [ -n "$view_file" ] && rm -f "$view_file"
  rm -rf "$work"
}

wait_file() {  # path seconds
  for _ in $(seq 1 $(( $2 * 5 ))); do
    [ -s "$1" ] && return 0
    sleep 0.2
  done
  return 1
}
shoot() { import -display "$DISPLAY" -window root -crop "$1" "$2" 2>/dev/null; }
# Types a path into a file dialog's name box, which has the focus, and enters it.
enter_path() { sleep 1.5; keys ctrl+a; xdotool type --delay 30 "$1"; sleep 0.3; keys Return; sleep 1; }

# The program's settings folder in the prefix; the View menu's choice is
# forgotten before and after.
appdata=$(winepath -u "$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')" 2>/dev/null)
view_file="$appdata/Quillet Vuvod/view.txt"
rm -f "$view_file"

start() {
  wine "$quillet" >/dev/null 2>&1 &
  quillet_pid=$!
  pids+=($quillet_pid)
  wait_pixel 199 105 '#8080FF' 60 || fail "no splash window"
  click 400 150
  wait_pixel 600 350 '#FFFFFF' 30 || fail "no editor window"
}
start

# Ctrl+O: the sample house.
click 600 350
keys ctrl+o
enter_path "$(winepath -w "$samples/house.txt")"
sleep 1
text1=409x233+408+249        # Text1 on the screen at the original size
shoot "$text1" "$out/view-chat.png"

# View > Fixed Font (IRC): the second item of the sixth menu.
click 607 192
keys Down Down Return
sleep 1
shoot "$text1" "$out/view-fixed.png"
[ "$(compare -metric AE "$out/view-chat.png" "$out/view-fixed.png" null: 2>&1)" != 0 ] ||
  fail "the fixed font looks like the chat font"
grep -q '^font=fixed' "$view_file" 2>/dev/null || fail "the choice was not kept in $view_file"

# In the fixed font the house's right wall ('|' in column 30 of its lower
# lines, after text of different widths) is one straight dark column on the
# screen; in the chat font it is not. How dark the darkest pixel column of
# the picture's middle part is over those lines, in percent.
right_wall() {  # picture
  convert "$1" +repage -crop 160x60+140+100 +repage -colorspace gray -threshold 50% -negate \
    -scale 160x1! -format '%[fx:int(100 * maxima)]' info:
}
fixed_wall=$(right_wall "$out/view-fixed.png") chat_wall=$(right_wall "$out/view-chat.png")
echo "darkest column over the walls: fixed font $fixed_wall%, chat font $chat_wall%"
[ "$fixed_wall" -ge 75 ] || fail "the house's right wall does not line up in the fixed font"
[ "$chat_wall" -lt 75 ] || fail "the walls line up in the chat font too: the measure sees nothing"

# Ctrl+A and typing replace the art; Ctrl+S saves it; a second Ctrl+S starts
# at that file, so Return saves there again (and says yes to replacing it).
click 600 350
keys ctrl+a
xdotool type --delay 50 'zz'
keys ctrl+s
saved=$work/saved.txt
enter_path "$(winepath -w "$saved")"
wait_file "$saved" 10 || fail "Ctrl+S did not save"
[ "$(cat "$saved")" = "$(printf 'zz\r\n')" ] || fail "Ctrl+A and typing did not replace the art: $(od -c "$saved")"
xdotool type --delay 50 'y'
keys ctrl+s
sleep 1.5
keys Return; sleep 1; keys alt+y; sleep 1
[ "$(cat "$saved")" = "$(printf 'zzy\r\n')" ] || fail "the second Save did not start at the art's file"

# Ctrl+N: a new art, empty.
keys ctrl+n
keys ctrl+s
empty=$work/empty.txt
enter_path "$(winepath -w "$empty")"
wait_file "$empty" 10 || fail "Ctrl+S after Ctrl+N did not save"
[ "$(cat "$empty")" = "$(printf '\r\n')" ] || fail "Ctrl+N did not empty the art"

# Maximised by a double click on the title bar: Text1 reaches near the
# screen's right edge; restored, it is back where it was.
xdotool mousemove 600 170 sleep 0.2 click --repeat 2 --delay 80 1
sleep 1.5
width=$(xdotool getdisplaygeometry | cut -d' ' -f1)
shoot "${width}x300+0+0" "$out/view-maximised.png"
wait_pixel $((width - 40)) 300 '#FFFFFF' 10 || fail "the maximised window's art box does not take the width"
xdotool mousemove 600 10 sleep 0.2 click --repeat 2 --delay 80 1
sleep 1.5
wait_pixel 600 350 '#FFFFFF' 10 || fail "the restored window lost its art box"
[ "$(pixel $((width - 40)) 300)" != '#FFFFFF' ] || fail "the restored window is still as wide as the screen"

# The next run starts in the fixed font.
kill "$quillet_pid"; wait "$quillet_pid" 2>/dev/null
sleep 1
start
click 600 350
keys ctrl+o
enter_path "$(winepath -w "$samples/house.txt")"
sleep 1
shoot "$text1" "$work/again.png"
[ "$(compare -metric AE "$out/view-fixed.png" "$work/again.png" null: 2>&1)" -lt 50 ] ||
  fail "the next run did not start in the fixed font"
echo "view test passed; screenshots in $out"
