#!/bin/bash
# The Debian package of the command-line tools, natively: it unpacks, each
# tool in it runs and prints the project's version, the filter works, each
# manual page renders without a warning, the packaged filter and big-text
# tools make what the built ones make, the copyright file holds the built-in
# fonts' licence, and lintian finds no error.
#   deb_package_test.sh HOST_BUILD_FOLDER
set -u
build=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

version=$(sed -n 's/^project(QuilletVuvod VERSION \([0-9][0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
bash "$root/scripts/package.sh" --no-build --host-build "$build" --out "$work/dist" deb >/dev/null ||
  fail "package.sh could not make the .deb"
deb=$(ls "$work"/dist/quillet-tools_"$version"-1_*.deb 2>/dev/null)
[ -n "$deb" ] || fail "no quillet-tools_$version-1 package in $work/dist"

dpkg-deb -x "$deb" "$work/root" || fail "the package does not unpack"
[ "$(dpkg-deb -f "$deb" Version)" = "$version-1" ] || fail "the package's version is not $version-1"
for tool in quillet-filter quillet-scroll quillet-bigtext; do
  bin=$work/root/usr/bin/$tool
  [ -x "$bin" ] || fail "no /usr/bin/$tool in the package"
  out=$("$bin" --version) || fail "$tool --version failed"
  [ "$out" = "$tool $version" ] || fail "$tool --version says '$out'"
  page=$work/root/usr/share/man/man1/$tool.1.gz
  [ -f "$page" ] || fail "no manual page for $tool"
  text=$(MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>"$work/man.err") ||
    fail "man -l $tool.1.gz failed: $(cat "$work/man.err")"
  [ ! -s "$work/man.err" ] || fail "man -l $tool.1.gz warns: $(cat "$work/man.err")"
  grep -q "^NAME" <<<"$text" && grep -q -- "--version" <<<"$text" && grep -q "$version" <<<"$text" ||
    fail "the manual page of $tool lacks its name, --version or the version"
done
"$work/root/usr/bin/quillet-filter" Shadow <"$root/samples/house.txt" >"$work/packaged.txt" &&
  "$build/tool/quillet-filter" Shadow <"$root/samples/house.txt" >"$work/built.txt" &&
  [ -s "$work/packaged.txt" ] && cmp -s "$work/packaged.txt" "$work/built.txt" ||
  fail "the packaged quillet-filter does not filter as the built one does"
"$work/root/usr/bin/quillet-bigtext" -f slant -c Quillet >"$work/packaged.txt" &&
  "$build/bigtext_tool/quillet-bigtext" -f slant -c Quillet >"$work/built.txt" &&
  [ -s "$work/packaged.txt" ] && cmp -s "$work/packaged.txt" "$work/built.txt" ||
  fail "the packaged quillet-bigtext does not write as the built one does"
copyright=$work/root/usr/share/doc/quillet-tools/copyright
grep -q "^License: BSD-3-clause" "$copyright" && grep -q "Glenn Chappell" "$copyright" &&
  grep -q "^ Redistribution and use" "$copyright" ||
  fail "the package's copyright file lacks the built-in fonts' licence"

if ! command -v lintian >/dev/null; then
  echo "SKIP: lintian is not installed (scripts/setup.sh installs it): the package is not linted"
  exit 0
fi
lintian --fail-on error --tag-display-limit 0 "$deb" >"$work/lintian.txt" 2>&1
status=$?
cat "$work/lintian.txt"
[ "$status" = 0 ] && ! grep -q '^E:' "$work/lintian.txt" || fail "lintian reports errors"
echo "PASS (${SECONDS}s)"
