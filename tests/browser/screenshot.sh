#!/bin/bash
# Shows the browser beside the editor on the virtual display and saves a
# screenshot of the whole screen: screenshot.sh <browser_tests.exe> <out.png>
set -eu
exe=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../scripts/winenv.sh"
qv_wine_ready
QV_BROWSER_SCREENSHOT_HOLD=12 wine "$exe" --gtest_filter='BrowserBesideEditor.HoldForScreenshot' &
runner=$!
sleep 8
import -display "$DISPLAY" -window root "$out"
wait "$runner"
test -s "$out"
echo "screenshot: $out"
