# What the screen tests (smoke_test.sh, view_test.sh) share, sourced after
# they set `here` to their own folder: Wine on the virtual display, the
# programs they start (their process ids in `pids`) ended when the script
# ends, then `cleanup_more` where the script defines it; and the hand and
# eye: a pixel of the screen, a wait for one, clicks and keys by xdotool.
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
click() { xdotool mousemove "$1" "$2" sleep 0.2 click 1; sleep 0.5; }
keys() { for k in "$@"; do xdotool key "$k"; sleep 0.15; done; }
