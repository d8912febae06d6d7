#!/bin/bash
# The Windows release files under Wine, in a fresh prefix of the test's own
# (an overlay on a pristine prefix made once, so that no earlier run or test
# left anything in it):
#   the zip: the program started from a read-only folder writes its state
#     under %APPDATA% and %LOCALAPPDATA% and nothing beside itself;
#   the MSI: an older version installed silently, then this one over it
#     (one installation and one Add/Remove entry left, of this version, the
#     user's settings kept), the program started through the Start menu
#     shortcut, then the silent uninstall (no file of the program left, the
#     user's data kept).
#   windows_package_test.sh WINDOWS_BUILD_FOLDER
set -u
build=$1
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
. "$root/scripts/winenv.sh"
qv_display || { echo "FAIL: no display"; exit 1; }

work=$(mktemp -d)
mounts=()
cleanup() {
  WINEPREFIX=$work/prefix wineserver -k 2>/dev/null
  WINEPREFIX=$work/prefix wineserver -w 2>/dev/null
  local m
  for m in "${mounts[@]}"; do umount "$m" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
[ -n "${QV_KEEP:-}" ] && trap - EXIT
fail() { echo "FAIL: $*"; exit 1; }
step() { echo "-- [${SECONDS}s] $*"; }
wait_for() {  # seconds command...: until the command succeeds
  local seconds=$1
  shift
  for _ in $(seq 1 $((seconds * 5))); do
    "$@" && return 0
    sleep 0.2
  done
  return 1
}
pixel() { import -display "$DISPLAY" -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null | grep -o '#[0-9A-F]\{6\}' | head -1; }
is_pixel() { [ "$(pixel "$1" "$2")" = "$3" ]; }
click() { xdotool mousemove "$1" "$2" sleep 0.2 click 1; }

# The release files, the older installer among them.
version=$(sed -n 's/^project(QuilletVuvod VERSION \([0-9][0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
IFS=. read -r major minor patch <<<"$version"
if [ "$patch" -gt 0 ]; then older=$major.$minor.$((patch - 1))
elif [ "$minor" -gt 0 ]; then older=$major.$((minor - 1)).0
else older=$((major - 1)).0.0; fi
step "packaging $version (and an installer of $older)"
bash "$root/scripts/package.sh" --no-build --windows-build "$build" --out "$work/dist" msi zip >/dev/null ||
  fail "package.sh could not make the MSI and the zip"
bash "$root/scripts/package.sh" --no-build --windows-build "$build" --out "$work/dist" \
  --msi-version "$older" msi >/dev/null || fail "package.sh could not make the older MSI"
msi=$work/dist/quillet-vuvod-$version-x64.msi old_msi=$work/dist/quillet-vuvod-$older-x64.msi
zip=$work/dist/quillet-vuvod-$version-win64.zip
for f in "$msi" "$old_msi" "$zip"; do [ -s "$f" ] || fail "no $f"; done

# A fresh prefix: the pristine one (made once, beside the project's prefix,
# with the same virtual desktop, and never run in) under an overlay that
# takes every change; a copy of it where an overlay cannot be mounted.
pristine=$(dirname "$WINEPREFIX")/pristine-wine
if [ ! -f "$pristine/.quillet-ready" ]; then
  step "making the pristine prefix $pristine (once)"
  (WINEPREFIX=$pristine qv_wine_prefix) || fail "could not make a Wine prefix"
fi
export WINEPREFIX=$work/prefix
mkdir -p "$WINEPREFIX" "$work/upper" "$work/overlay-work"
if mount -t overlay qv-fresh-prefix \
  -o "lowerdir=$pristine,upperdir=$work/upper,workdir=$work/overlay-work" "$WINEPREFIX" 2>/dev/null; then
  mounts+=("$WINEPREFIX")
else
  echo "(no overlay mount here: copying the pristine prefix)"
  cp -a "$pristine/." "$WINEPREFIX/"
fi
drive_c=$WINEPREFIX/drive_c
host_path() { realpath -m "$(winepath -u "$(wine cmd /c echo "$1" 2>/dev/null | tr -d '\r')" 2>/dev/null)"; }
appdata=$(host_path %APPDATA%) localappdata=$(host_path %LOCALAPPDATA%)
[ -d "$appdata" ] && [ -d "$localappdata" ] || fail "no %APPDATA% or %LOCALAPPDATA% in the prefix"
settings=$appdata/Quillet\ Vuvod local=$localappdata/Quillet\ Vuvod

# The splash (its frame, 80 80 FF, at the top-left corner), clicked away,
# then the editor (Text1, white).
start_and_wait() {
  wait_for 60 is_pixel 199 105 '#8080FF' || fail "no splash window ($1)"
}

# --- The zip, from a read-only folder ----------------------------------
step "the zip's program from a read-only folder"
portable=$work/portable
mkdir -p "$portable"
readonly_kind="a read-only tmpfs"
if mount -t tmpfs -o size=64m qv-portable "$portable" 2>/dev/null; then
  mounts+=("$portable")
else
  readonly_kind="a folder root could still write to (no tmpfs here), checked unchanged"
fi
unzip -q "$zip" -d "$portable" || fail "the zip does not unpack"
folder=$portable/quillet-vuvod-$version-win64
for f in quillet.exe quillet-filter.exe quillet-scroll.exe quillet-bigtext.exe README.txt LICENSE.txt \
  THIRD-PARTY-NOTICES.txt; do
  [ -f "$folder/$f" ] || fail "the zip has no $f"
done
if [ "${#mounts[@]}" -gt 0 ] && [ "${mounts[-1]}" = "$portable" ]; then
  mount -o remount,ro "$portable" 2>/dev/null || readonly_kind="a tmpfs that could not be made read-only, checked unchanged"
fi
echo "(the zip runs from $readonly_kind)"
before=$(cd "$portable" && find . -printf '%p %s %T@\n' | sort)
(cd "$folder" && wine quillet.exe >/dev/null 2>&1 &)
start_and_wait "the zip's program"
click 400 150
wait_for 30 is_pixel 600 350 '#FFFFFF' || fail "no editor window (the zip's program)"
click 600 350
xdotool type --delay 50 'qv'
# The unsaved art's recovery copy, in %LOCALAPPDATA%.
wait_for 20 compgen -G "$local/*" >/dev/null || fail "no recovery copy in $local"
# View > Fixed Font (IRC): the setting, in %APPDATA%.
click 607 192
sleep 0.3
xdotool key Down Down Return
wait_for 20 grep -q '^font=fixed' "$settings/view.txt" 2>/dev/null ||
  fail "the View menu's choice was not kept in $settings/view.txt"
wineserver -k
wineserver -w
after=$(cd "$portable" && find . -printf '%p %s %T@\n' | sort)
[ "$before" = "$after" ] || fail "the program wrote beside itself: $(diff <(echo "$before") <(echo "$after") | tail -n +2)"
for tool in quillet-filter quillet-scroll quillet-bigtext; do
  version_line=$(cd "$folder" && wine $tool.exe --version 2>/dev/null | tr -d '\r')
  [ "$version_line" = "$tool $version" ] || fail "the zip's $tool says '$version_line'"
done
fonts_licence=$root/bigtext/FONTS-LICENSE.txt
tail -n "$(wc -l <"$fonts_licence")" "$folder/THIRD-PARTY-NOTICES.txt" | tr -d '\r' | cmp -s - "$fonts_licence" ||
  fail "THIRD-PARTY-NOTICES.txt does not end with the built-in fonts' licence (bigtext/FONTS-LICENSE.txt)"
for exe in quillet quillet-filter quillet-scroll quillet-bigtext; do
  resource=$(strings -e l "$folder/$exe.exe" | grep -A1 -x ProductVersion | tail -1)
  [ "$resource" = "$version" ] || fail "$exe.exe's version resource says '$resource'"
done

# The user's data from here on: the settings and recovery copy just made,
# and a marker of the user's own.
echo "mine" >"$settings/user-marker.txt"
user_data=$( (cd "$settings" && md5sum ./*; cd "$local" && md5sum ./*) | sort)

# --- The MSI ------------------------------------------------------------
programs="$drive_c/Program Files/Quillet Vuvod"
# The Start menu of all users, where Windows puts a per-machine package's
# shortcut; this Wine resolves ProgramMenuFolder to the user's own.
shortcuts=("$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Quillet Vuvod.lnk"
  "$appdata/Microsoft/Windows/Start Menu/Programs/Quillet Vuvod.lnk")
shortcut=${shortcuts[0]}
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
# The Add/Remove entries named Quillet Vuvod: "DisplayVersion Publisher" each.
entries() {
  wine reg query "$uninstall_key" /s 2>/dev/null | tr -d '\r' | awk '
    /^HKEY/ { if (name == "Quillet Vuvod") print ver " " pub; name = ""; ver = ""; pub = "" }
    $1 == "DisplayName" { $1 = ""; $2 = ""; sub(/^ +/, ""); name = $0 }
    $1 == "DisplayVersion" { ver = $3 }
    $1 == "Publisher" { $1 = ""; $2 = ""; sub(/^ +/, ""); pub = $0 }
    END { if (name == "Quillet Vuvod") print ver " " pub }'
}
msiexec() {  # /i or /x, MSI file
  wine msiexec "$1" "$(winepath -w "$2")" /qn >/dev/null 2>&1
}

step "installing $older silently"
msiexec /i "$old_msi" || fail "msiexec /i $older /qn failed ($?)"
[ -f "$programs/quillet.exe" ] || fail "nothing installed in $programs"
[ "$(entries)" = "$older Quillet Vuvod developers" ] || fail "Add/Remove shows '$(entries)' after installing $older"

step "upgrading to $version"
msiexec /i "$msi" || fail "msiexec /i $version /qn failed ($?)"
[ "$(entries)" = "$version Quillet Vuvod developers" ] ||
  fail "Add/Remove should show one entry of $version, shows: $(entries | tr '\n' ';')"
cmp -s "$programs/quillet.exe" <(unzip -p "$zip" "quillet-vuvod-$version-win64/quillet.exe") ||
  fail "the installed quillet.exe is not this version's"
for f in quillet-filter.exe quillet-scroll.exe quillet-bigtext.exe README.txt LICENSE.txt \
  THIRD-PARTY-NOTICES.txt; do
  [ -f "$programs/$f" ] || fail "$f was not installed"
done
[ "$( (cd "$settings" && md5sum ./*; cd "$local" && md5sum ./*) | sort)" = "$user_data" ] ||
  fail "the upgrade changed the user's data"

step "the installed program, through the Start menu shortcut"
[ -f "$shortcut" ] || shortcut=${shortcuts[1]}
[ -f "$shortcut" ] || fail "no Start menu shortcut"
target=$( (strings "$shortcut"; strings -e l "$shortcut") | grep -i -m1 '^[a-z]:\\.*quillet\.exe$')
[ "${target,,}" = 'c:\program files\quillet vuvod\quillet.exe' ] ||
  fail "the shortcut names '$target', not the installed program"
wine start /unix "$shortcut" >/dev/null 2>&1
start_and_wait "the installed program"
wineserver -k
wineserver -w

step "uninstalling silently"
msiexec /x "$msi" || fail "msiexec /x /qn failed ($?)"
[ -z "$(entries)" ] || fail "Add/Remove still shows: $(entries)"
left=$(find "$drive_c" -iname 'quillet*' -not -path "$settings*" -not -path "$local*" 2>/dev/null)
[ -z "$left" ] || fail "the uninstall left: $left"
for s in "${shortcuts[@]}"; do [ ! -e "$s" ] || fail "the uninstall left the shortcut $s"; done
[ "$( (cd "$settings" && md5sum ./*; cd "$local" && md5sum ./*) | sort)" = "$user_data" ] ||
  fail "the uninstall changed the user's data"
echo "PASS (${SECONDS}s)"
