#!/bin/bash
# The View menu, the window that grows and the shortcuts, as a person uses
# them on the virtual display: real keys open a copy of the sample house
# (Ctrl+O), select all and type over it (Ctrl+A), save it (Ctrl+S, twice: the
# second Save dialog starts at the file) and start afresh (Ctrl+N); the View
# menu, clicked, switches to the fixed font, which a screenshot shows lining
# up the house's walls, and the next run starts in it. Works on a copy in its
# own scratch folder, never on the samples; each step waits for the window,
# dialog or file it needs. Leaves a screenshot in each font (view-chat.png,
# view-fixed.png) and one maximised (view-maximised.png) in the output folder.
#   view_test.sh QUILLET_EXE WAIT_WINDOW_EXE OUTPUT_FOLDER SAMPLES_FOLDER
set -u
quillet=$1 wait_window_exe=$2 out=$3 samples=$4
here=$(cd "$(dirname "$0")" && pwd)
. "$here/screen_test_common.sh"

work=$(mktemp -d)
view_file=""
cleanup_more() {
  [ -n "$view_file" ] && rm -f "$view_file"
  rm -rf "$work"
}
house=$work/house.txt
cp "$samples/house.txt" "$house" || fail "no sample house in $samples"

shoot() { import -display "$DISPLAY" -window root -crop "$1" "$2" 2>/dev/null; }
editor="Quillet Vuvod by Tarsk"
# enter_path DIALOG PATH: waits for the file dialog titled DIALOG, types the
# path into its name box, which has the focus, and enters it.
enter_path() {
  wait_window "$1" || fail "no $1 dialog"
  keys ctrl+a
  xdotool type --delay 30 "$2"
  keys Return
}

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
  wait_window "$editor" || fail "the editor is not in front"
}
start

# Ctrl+O: the house.
text1=409x233+408+249        # Text1 on the screen at the original size
click 600 350
keys ctrl+o
enter_path Open "$(winepath -w "$house")"
wait_window "$editor" || fail "the Open dialog did not close"
settled_shot "$text1" "$out/view-chat.png" || fail "the house did not show"

# View > Fixed Font (IRC): the second item of the sixth menu.
menu 607 192 Down Down Return
settled_shot "$text1" "$out/view-fixed.png" "$out/view-chat.png" || fail "the font did not change"
wait_file "$view_file" 10 && grep -q '^font=fixed' "$view_file" 2>/dev/null ||
  fail "the choice was not kept in $view_file"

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
enter_path "Save As" "$(winepath -w "$saved")"
wait_file "$saved" 10 || fail "Ctrl+S did not save"
wait_file "$saved" 10 "$(printf 'zz\r\n')" || fail "Ctrl+A and typing did not replace the art: $(od -c "$saved")"
wait_window "$editor" || fail "the Save dialog did not close"
xdotool type --delay 50 'y'
keys ctrl+s
wait_window "Save As" || fail "no second Save dialog"
keys Return
wait_window '*' '&Yes' || fail "no question whether to replace the file"
keys alt+y
wait_file "$saved" 10 "$(printf 'zzy\r\n')" || fail "the second Save did not start at the art's file"
wait_window "$editor" || fail "the Save dialog did not close"

# Ctrl+N: a new art, empty.
keys ctrl+n
keys ctrl+s
empty=$work/empty.txt
enter_path "Save As" "$(winepath -w "$empty")"
wait_file "$empty" 10 || fail "Ctrl+S after Ctrl+N did not save"
wait_file "$empty" 10 "$(printf '\r\n')" || fail "Ctrl+N did not empty the art"
wait_window "$editor" || fail "the Save dialog did not close"

# Maximised by a double click on the title bar: Text1 reaches near the
# screen's right edge; restored, it is back where it was.
xdotool mousemove 600 170 sleep 0.2 click --repeat 2 --delay 80 1
width=$(xdotool getdisplaygeometry | cut -d' ' -f1)
wait_pixel $((width - 40)) 300 '#FFFFFF' 10 || fail "the maximised window's art box does not take the width"
shoot "${width}x300+0+0" "$out/view-maximised.png"
xdotool mousemove 600 10 sleep 0.2 click --repeat 2 --delay 80 1
wait_not_pixel $((width - 40)) 300 '#FFFFFF' 10 || fail "the restored window is still as wide as the screen"
wait_pixel 600 350 '#FFFFFF' 10 || fail "the restored window lost its art box"

# The next run starts in the fixed font.
kill "$quillet_pid"; wait "$quillet_pid" 2>/dev/null
start
click 600 350
keys ctrl+o
enter_path Open "$(winepath -w "$house")"
wait_window "$editor" || fail "the Open dialog did not close"
settled_shot "$text1" "$work/again.png" || fail "the house did not show again"
[ "$(compare -metric AE "$out/view-fixed.png" "$work/again.png" null: 2>&1)" -lt 50 ] ||
  fail "the next run did not start in the fixed font"
cmp -s "$samples/house.txt" "$house" || fail "Open changed the house's file"
echo "view test passed; screenshots in $out"
