#!/bin/bash
# Shows the browser beside the editor on the virtual display and saves a
# screenshot of the whole screen once the test says both are drawn:
#   screenshot.sh <browser_tests.exe> <out.png>
set -eu
exe=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../scripts/winenv.sh"
qv_wine_ready
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ready=$work/ready
QV_BROWSER_SCREENSHOT_HOLD=120 QV_BROWSER_SCREENSHOT_READY="$(winepath -w "$ready")" \
  wine "$exe" --gtest_filter='BrowserBesideEditor.HoldForScreenshot' &
runner=$!
for _ in $(seq 1 300); do
  [ -e "$ready" ] && break
  kill -0 "$runner" 2>/dev/null || break
  sleep 0.2
done
[ -e "$ready" ] || { echo "FAIL: the browser was not shown"; exit 1; }
import -display "$DISPLAY" -window root "$out"
rm -f "$ready"
wait "$runner"
test -s "$out"
echo "screenshot: $out"
