#!/bin/bash
# Runs file_limits_test.exe against what Linux refuses, seen through Wine's
# drive Z: a small tmpfs that fills up, and a folder of mode 555 holding a
# writable file. Root may make files in any folder, so when this runs as root
# that part runs as the user nobody, with a Wine prefix of its own (made once,
# kept in /tmp). A part that cannot be prepared is skipped, saying why.
#   file_limits_test.sh TEST_EXE
set -u
exe=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../scripts/winenv.sh"
qv_wine_ready || { echo "no display or Wine prefix"; exit 1; }

work=$(mktemp -d /tmp/qv-file-limits.XXXXXX)
chmod 755 "$work"
disk=$work/disk
mkdir "$disk"
cleanup() {
  mountpoint -q "$disk" && umount "$disk"
  chmod -R u+w "$work" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
winpath() { printf 'Z:%s' "$(printf '%s' "$1" | tr / '\\')"; }

if mount -t tmpfs -o size=256k,mode=0777 qv-small-disk "$disk" 2>"$work/mount.log"; then
  export QV_FULL_DISK_FOLDER
  QV_FULL_DISK_FOLDER=$(winpath "$disk/full")
  mkdir "$disk/full"
else
  export QV_FULL_DISK_SKIP="no small tmpfs could be mounted: $(tr '\n' ' ' <"$work/mount.log")"
  chmod 777 "$disk"
fi

locked=$disk/locked
mkdir "$locked"
printf 'old art\r\n' >"$locked/art.txt"
printf 'kept art\r\n' >"$locked/read-only.txt"
chmod 666 "$locked/art.txt"
chmod 444 "$locked/read-only.txt"
chmod 555 "$locked"
export QV_NO_CREATE_FOLDER
QV_NO_CREATE_FOLDER=$(winpath "$locked")

status=0
if [ "$(id -u)" != 0 ]; then
  wine "$exe" --gtest_color=no || status=1
  exit $status
fi

wine "$exe" --gtest_color=no --gtest_filter='SaveOnAFullDisk.*' || status=1

# The folder as a user without root's rights sees it.
user=nobody
if ! id "$user" >/dev/null 2>&1 || ! command -v setpriv >/dev/null; then
  unset QV_NO_CREATE_FOLDER
  export QV_NO_CREATE_SKIP="running as root, and there is no user '$user' or no setpriv to run as another user"
  wine "$exe" --gtest_color=no --gtest_filter='SaveIntoAFolderWithoutCreateRights.*' || status=1
  exit $status
fi
uid=$(id -u "$user")
home=/tmp/qv-wine-$user-$(printf '%s' "$WINEPREFIX" | md5sum | cut -c1-8)
mkdir -p "$home"
chown "$user" "$home"
as_user() {
  setpriv --reuid="$uid" --regid="$(id -g "$user")" --clear-groups \
    env -u DISPLAY HOME="$home" WINEPREFIX="$home/wine" WINEDEBUG=-all WINEDLLOVERRIDES="$WINEDLLOVERRIDES" \
    QV_NO_CREATE_FOLDER="$QV_NO_CREATE_FOLDER" "$@"
}
(
  flock 9
  if [ ! -f "$home/wine/.quillet-ready" ]; then
    echo "file_limits_test: making a Wine prefix for $user in $home (once)"
    as_user wineboot --init >/dev/null 2>&1
    as_user wineserver -w
    as_user touch "$home/wine/.quillet-ready"
  fi
) 9>"$home/prefix.lock"
as_user wine "$exe" --gtest_color=no --gtest_filter='SaveIntoAFolderWithoutCreateRights.*' || status=1
as_user wineserver -k 2>/dev/null
exit $status
