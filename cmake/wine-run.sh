#!/bin/bash
# Runs one Windows program under Wine, in the project's own Wine prefix and on
# the display that scripts/winenv.sh prepared. Used by CTest as the
# cross-compiling emulator and by the run script.
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../scripts/winenv.sh"
qv_wine_ready || exit 125
exec wine "$@"
