#!/bin/bash
# Builds the program for Windows and starts it under Wine.
#
#   bash scripts/run.sh              the program alone
#   bash scripts/run.sh --with-chat  the stand-in chat client first, beside
#                                    it, so banners and scrolls can be watched
#
# Without a display (no $DISPLAY, or one that does not answer) the program
# runs on a virtual one (Xvfb); the script says which and how to look at it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

with_chat=0
for arg in "$@"; do
  case $arg in
    --with-chat) with_chat=1 ;;
    -h|--help) sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "run.sh: unknown option $arg (try --help)" >&2; exit 2 ;;
  esac
done

bash scripts/setup.sh
cmake --preset windows >/dev/null
cmake --build --preset windows --target quillet quillet-chat-standin

build=$root/build/windows
had_display=0
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then had_display=1; fi
. scripts/winenv.sh
qv_wine_ready
if [ "$had_display" = 0 ]; then
  echo "run.sh: no display here; the program runs on the virtual display $DISPLAY (Xvfb)."
  echo "run.sh: look at it with:  import -display $DISPLAY -window root shot.png"
  echo "run.sh: or click on it with xdotool, e.g.:  DISPLAY=$DISPLAY xdotool mousemove 400 150 click 1"
fi

standin_pid=""
cleanup() { if [ -n "$standin_pid" ]; then kill "$standin_pid" 2>/dev/null || true; fi; }
trap cleanup EXIT

if [ "$with_chat" = 1 ]; then
  record=$build/chat-record.txt
  qv_start_standin "$build/standin/quillet-chat-standin.exe" "$record" || echo "run.sh: the stand-in chat client did not start" >&2
  standin_pid=$QV_STANDIN_PID
  echo "run.sh: the stand-in chat client is open; every line it receives is also written to $record"
fi

echo "run.sh: starting Quillet Vuvod (click the splash to open the editor)"
cmake/wine-run.sh "$build/app/quillet.exe"
