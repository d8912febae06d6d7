#!/bin/bash
# Installs what is missing, checks the format of every C++ source, builds
# everything and runs every test: the host build (filters, tools, unit
# tests, the release package), the native tests under AddressSanitizer and
# UBSan (the IRC tests against real servers among them), every fuzz target
# for 16 seconds, and the Windows build under Wine. Ends by checking that
# the tests left the work tree as they found it (build/ aside), and fails
# naming any file they changed or made.
set -euo pipefail
cd "$(dirname "$0")/.."

# What git sees of the work tree outside the build folders: each changed,
# untracked or ignored file with a hash of its content (a fresh clone shows
# nothing).
tree_state() {
  git status --porcelain -z --ignored=traditional --untracked-files=all \
    -- . ':(exclude)build' ':(exclude)build-*' |
    while IFS= read -r -d '' entry; do
      path=${entry:3}
      case $entry in [RC]*) IFS= read -r -d '' _ ;; esac  # a rename's old name
      hash=-
      [ -f "$path" ] && hash=$(sha1sum <"$path" | cut -c1-40)
      printf '%s\t%s\n' "$path" "$hash"
    done
}
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  tree_before=$(tree_state)
  check_tree() {
    local status=$? changed
    changed=$( (diff <(printf '%s\n' "$tree_before") <(tree_state) || true) |
      sed -n 's/^[<>] \(.*\)\t.*/\1/p' | sort -u)
    if [ -n "$changed" ]; then
      echo "test.sh: FAIL: the tests changed the work tree (they must work on copies in a scratch folder):" >&2
      sed 's/^/  /' <<<"$changed" >&2
      exit 1
    fi
    [ "$status" != 0 ] || echo "test.sh: the work tree is as the tests found it"
    exit "$status"
  }
  trap check_tree EXIT
else
  echo "test.sh: not a git checkout; the work tree is not checked for changes the tests make" >&2
fi

bash scripts/setup.sh
bash scripts/check_format.sh

cmake --preset host >/dev/null
cmake --build --preset host
# The IRC tests against real servers run once, in the sanitizers' build.
ctest --preset host -LE irc
# The native tests again (the release package's and big text against figlet
# aside), built by clang with AddressSanitizer and UBSan (the fuzz preset),
# then every fuzz target from that build for 16 seconds.
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
ctest --preset fuzz
bash scripts/fuzz.sh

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
