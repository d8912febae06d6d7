# What the screen tests (smoke_test.sh, view_test.sh) share, sourced after
# they set `here` to their own folder and `wait_window_exe` to the
# wait-window helper (tests/support): Wine on the virtual display, the
# programs they start (their process ids in `pids`) ended when the script
# ends, then `cleanup_more` where the script defines it; and the hand and
# eye: a pixel of the screen, waits for a pixel, a window, a menu, a file
# and a settled picture, clicks and keys by xdotool. They wait for what the
# next step needs, never a fixed time.
. "$here/../../scripts/winenv.sh"
qv_wine_ready || { echo "no display or Wine prefix"; exit 1; }

pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  if declare -F cleanup_more >/dev/null; then cleanup_more; fi
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

# The colour of one pixel of the screen, as #RRGGBB.
pixel() { import -display "$DISPLAY" -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null | grep -o '#[0-9A-F]\{6\}' | head -1; }
wait_pixel() {  # x y colour seconds
  for _ in $(seq 1 $(( $4 * 5 ))); do
    [ "$(pixel "$1" "$2")" = "$3" ] && return 0
    sleep 0.2
  done
  return 1
}
wait_not_pixel() {  # x y colour seconds
  for _ in $(seq 1 $(( $4 * 5 ))); do
    [ "$(pixel "$1" "$2")" != "$3" ] && return 0
    sleep 0.2
  done
  return 1
}
click() { xdotool mousemove "$1" "$2" sleep 0.2 click 1; sleep 0.5; }
keys() { for k in "$@"; do xdotool key "$k"; sleep 0.15; done; }

# wait_window TITLE [TEXT]: until the window titled TITLE ("*": any) is in
# front, holding a control with TEXT where given (20 s at most).
wait_window() { wine "$wait_window_exe" "$@" --seconds 20 >/dev/null; }
# menu X Y KEY...: clicks the menu bar at X Y, waits for its menu to drop
# down, chooses with the keys and waits for it to close. On a loaded
# machine the keys can reach the menu before it takes the keyboard: a menu
# still open then chose nothing, so it is closed and chosen from once more.
menu() {
  local x=$1 y=$2 try
  shift 2
  for try in 1 2; do
    click "$x" "$y"
    wine "$wait_window_exe" --menu --seconds 20 >/dev/null || fail "no menu dropped down at $x $y"
    keys "$@"
    wine "$wait_window_exe" --no-menu --seconds 10 >/dev/null && return 0
    echo "the menu at $x $y took no choice (try $try); closing it"
    keys Escape Escape
    wine "$wait_window_exe" --no-menu --seconds 10 >/dev/null || break
  done
  fail "the menu at $x $y stayed open"
}
# wait_file PATH SECONDS [CONTENT]: until the file is there and not empty,
# or holds CONTENT exactly where given.
wait_file() {
  for _ in $(seq 1 $(( $2 * 5 ))); do
    if [ $# -ge 3 ]; then [ "$(cat "$1" 2>/dev/null)" = "$3" ] && return 0
    else [ -s "$1" ] && return 0; fi
    sleep 0.2
  done
  return 1
}
# settled_shot CROP OUT [OTHER]: a screenshot of CROP (WxH+X+Y) into OUT once
# it shows something dark (the art) and two in a row agree, and, where OTHER
# is given, once it is no longer that picture (20 s at most).
settled_shot() {
  local crop=$1 out=$2 other=${3:-} last=""
  for _ in $(seq 1 60); do
    import -display "$DISPLAY" -window root -crop "$crop" "$out.new.png" 2>/dev/null
    if [ -n "$last" ] && [ "$(compare -metric AE "$last" "$out.new.png" null: 2>&1)" = 0 ] &&
      [ "$(convert "$out.new.png" -colorspace gray -format '%[fx:minima < 0.5]' info:)" = 1 ] &&
      { [ -z "$other" ] || [ "$(compare -metric AE "$other" "$out.new.png" null: 2>&1)" != 0 ]; }; then
      mv "$out.new.png" "$out"
      rm -f "$out.last.png"
      return 0
    fi
    mv "$out.new.png" "$out.last.png"
    last="$out.last.png"
    sleep 0.2
  done
  rm -f "$out.last.png"
  return 1
}
