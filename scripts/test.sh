#!/bin/bash
# Installs what is missing, checks the format of every C++ source, builds
# everything and runs every test: the host build (filters, tool, unit
# tests), the filters' fuzz target for half a minute, and the Windows build
# under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/check_format.sh

cmake --preset host >/dev/null
cmake --build --preset host
ctest --preset host
bash scripts/fuzz.sh 30

. scripts/winenv.sh
qv_wine_ready
# The packaging test's pristine Wine prefix (tests/packaging), made once
# while the Windows build runs.
(WINEPREFIX=$(dirname "$WINEPREFIX")/pristine-wine qv_wine_prefix) &
pristine=$!
cmake --preset windows >/dev/null
cmake --build --preset windows
wait "$pristine" || true
ctest --preset windows
