#!/bin/bash
# Makes the release files, named with the CMake project's version, into dist/:
#   quillet-vuvod-VERSION-x64.msi     the Windows installer (wixl, msitools)
#   quillet-vuvod-VERSION-win64.zip   the portable program and tools
#   quillet-tools_VERSION-1_amd64.deb the command-line tools for Debian
#
#   bash scripts/package.sh [OPTION...] [msi] [zip] [deb]   (all three if none named)
#     --out DIR            where the files go (default dist/)
#     --no-build           package what the build folders hold, build nothing
#     --host-build DIR     the native build (default build/host)
#     --windows-build DIR  the MinGW build (default build/windows)
#     --msi-version X.Y.Z  the installer's version in place of the project's
#                          (the tests make an older installer to upgrade from)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/dist
host_build=$root/build/host
windows_build=$root/build/windows
build=1
msi_version=
kinds=()
while [ $# -gt 0 ]; do
  case $1 in
    --out) out=$2; shift ;;
    --no-build) build=0 ;;
    --host-build) host_build=$2; shift ;;
    --windows-build) windows_build=$2; shift ;;
    --msi-version) msi_version=$2; shift ;;
    msi | zip | deb) kinds+=("$1") ;;
    -h | --help) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    *) echo "package: unknown argument $1" >&2; exit 2 ;;
  esac
  shift
done
[ ${#kinds[@]} -gt 0 ] || kinds=(msi zip deb)
wants() { [[ " ${kinds[*]} " == *" $1 "* ]]; }

# The one version: the CMake project's.
version=$(sed -n 's/^project(QuilletVuvod VERSION \([0-9][0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
[ -n "$version" ] || { echo "package: no version in CMakeLists.txt" >&2; exit 1; }
msi_version=${msi_version:-$version}

if [ "$build" = 1 ]; then
  bash "$root/scripts/setup.sh"
  cd "$root"
  if wants msi || wants zip; then
    cmake --preset windows >/dev/null
    cmake --build --preset windows --target quillet quillet-filter quillet-scroll quillet-bigtext
  fi
  if wants deb; then
    cmake --preset host >/dev/null
    cmake --build --preset host --target quillet-filter quillet-scroll quillet-bigtext
  fi
fi

mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
crlf() { sed 's/\r*$/\r/' "$1" >"$2"; }
need() { [ -f "$1" ] || { echo "package: $1 is missing (build it, or drop --no-build)" >&2; exit 1; }; }

# The Windows files, as both the installer and the zip hold them.
stage_windows() {
  local stage=$work/windows
  [ -d "$stage" ] && return 0
  mkdir -p "$stage"
  local exe
  for exe in app/quillet.exe tool/quillet-filter.exe irc_tool/quillet-scroll.exe \
    bigtext_tool/quillet-bigtext.exe; do
    need "$windows_build/$exe"
    x86_64-w64-mingw32-strip -o "$stage/$(basename "$exe")" "$windows_build/$exe"
  done
  sed "s/@VERSION@/$version/" "$root/packaging/README.txt" >"$work/README.txt"
  crlf "$work/README.txt" "$stage/README.txt"
  crlf "$root/LICENSE" "$stage/LICENSE.txt"
  crlf "$root/THIRD-PARTY-NOTICES.txt" "$stage/THIRD-PARTY-NOTICES.txt"
}

if wants msi; then
  stage_windows
  # wixl finds the files relative to the .wxs file's folder.
  mkdir -p "$work/msi"
  cp -r "$work/windows/." "$root/assets/quillet.ico" "$root/packaging/quillet.wxs" "$work/msi/"
  msi=$out/quillet-vuvod-$msi_version-x64.msi
  (cd "$work/msi" && wixl -a x64 -D "Version=$msi_version" -o "$msi" quillet.wxs)
  echo "package: $msi"
fi

if wants zip; then
  stage_windows
  name=quillet-vuvod-$version-win64
  zip=$out/$name.zip
  mkdir -p "$work/zip"
  cp -r "$work/windows" "$work/zip/$name"
  rm -f "$zip"
  (cd "$work/zip" && TZ=UTC find "$name" -exec touch -d "@0" {} + &&
    zip -q -X -r "$zip" "$name")
  echo "package: $zip"
fi

if wants deb; then
  package=quillet-tools
  deb_version=$version-1
  tree=$work/deb
  doc=$tree/usr/share/doc/$package
  mkdir -p "$tree/DEBIAN" "$tree/usr/bin" "$tree/usr/share/man/man1" "$doc"
  # Each tool with its manual page.
  declare -A binary=([quillet-filter]=$host_build/tool/quillet-filter
    [quillet-scroll]=$host_build/irc_tool/quillet-scroll
    [quillet-bigtext]=$host_build/bigtext_tool/quillet-bigtext)
  tools=(quillet-filter quillet-scroll quillet-bigtext)
  for tool in "${tools[@]}"; do
    need "${binary[$tool]}"
    install -m 755 "${binary[$tool]}" "$tree/usr/bin/$tool"
    strip --strip-unneeded --remove-section=.comment --remove-section=.note "$tree/usr/bin/$tool"
    sed "s/@VERSION@/$version/" "$root/packaging/man/$tool.1" | gzip -9n >"$tree/usr/share/man/man1/$tool.1.gz"
  done
  {
    echo "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
    echo "Upstream-Name: Quillet Vuvod"
    echo
    echo "Files: *"
    echo "Copyright: 2026 the Quillet Vuvod developers"
    echo "License: Expat"
    echo
    # The fonts built into quillet-bigtext, from Debian's figlet package.
    echo "Files: *.flf"
    sed -n 's/^Copyright /Copyright: /p' "$root/bigtext/FONTS-LICENSE.txt" | head -1
    sed -n '/^Copyright/,/^$/p' "$root/bigtext/FONTS-LICENSE.txt" | sed '/^$/d; 1d; s/^/ /'
    echo "License: BSD-3-clause"
    echo "Comment: The FIGlet fonts built into quillet-bigtext, taken from Debian's"
    echo " figlet package when the tool is built."
    echo
    echo "License: Expat"
    sed -n '/^Permission/,$p' "$root/LICENSE" | sed 's/^$/./; s/^/ /'
    echo
    echo "License: BSD-3-clause"
    sed -n '/^Redistribution/,$p' "$root/bigtext/FONTS-LICENSE.txt" | sed 's/^$/./; s/^/ /'
  } >"$doc/copyright"
  {
    echo "$package ($deb_version) unstable; urgency=medium"
    echo
    echo "  * Release $version."
    echo
    echo " -- Quillet Vuvod developers <quillet-vuvod@example.org>  $(date -R -u -d @"${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct 2>/dev/null || date +%s)}")"
  } | gzip -9n >"$doc/changelog.Debian.gz"
  # The libraries the tools need, as Debian names them.
  mkdir -p "$work/shlibs/debian"
  printf 'Source: quillet-vuvod\n\nPackage: %s\nArchitecture: any\n' "$package" >"$work/shlibs/debian/control"
  depends=$(cd "$work/shlibs" && dpkg-shlibdeps -O "${tools[@]/#/$tree/usr/bin/}" 2>/dev/null |
    sed -n 's/^shlibs:Depends=//p')
  size=$(du -k -s --exclude=DEBIAN "$tree" | cut -f1)
  cat >"$tree/DEBIAN/control" <<CONTROL
Package: $package
Version: $deb_version
Architecture: $(dpkg --print-architecture)
Maintainer: Quillet Vuvod developers <quillet-vuvod@example.org>
Installed-Size: $size
Depends: $depends
Section: text
Priority: optional
Description: text art filters, big text and an IRC art scroller
 The command-line tools of Quillet Vuvod, a text art editor for Windows:
 quillet-filter applies the editor's 34 art filters to Windows-1252 art,
 streaming from standard input to standard output; quillet-bigtext writes
 text in big letters made of characters, in FIGlet fonts (18 built in),
 as figlet does; quillet-scroll types art into an IRC channel line by
 line, paced to the server's flood control, over plain TCP or TLS, with
 SASL login.
CONTROL
  find "$tree" -type d -exec chmod 755 {} +
  find "$tree/usr/share" -type f -exec chmod 644 {} +
  deb=$out/${package}_${deb_version}_$(dpkg --print-architecture).deb
  dpkg-deb --root-owner-group -Zxz --build "$tree" "$deb" >/dev/null
  echo "package: $deb"
fi
