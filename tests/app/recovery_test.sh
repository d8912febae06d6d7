#!/bin/bash
# Runs recovery_test.exe with what it cannot do from inside Wine: a hard
# kill of the program (kill -9 of its Wine process, found by the unique
# folder the test runs it from), a small tmpfs that fills up, and a
# read-only tmpfs holding a copy from an earlier run. A part that cannot be
# prepared is skipped by the test, saying why.
#   recovery_test.sh TEST_EXE
set -u
exe=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../scripts/winenv.sh"
qv_wine_ready || { echo "no display or Wine prefix"; exit 1; }

work=$(mktemp -d /tmp/qv-recovery.XXXXXX)
chmod 755 "$work"
full=$work/full
readonly=$work/read-only
mkdir "$full" "$readonly"
watcher=
cleanup() {
  [ -n "$watcher" ] && kill "$watcher" 2>/dev/null
  for disk in "$full" "$readonly"; do mountpoint -q "$disk" && umount "$disk"; done
  rm -rf "$work"
}
trap cleanup EXIT

if mount -t tmpfs -o size=256k,mode=0777 qv-full-disk "$full" 2>"$work/mount.log"; then
  export QV_FULL_RECOVERY_FOLDER=$full
else
  echo "recovery_test: no small tmpfs (full disk part skipped): $(tr '\n' ' ' <"$work/mount.log")"
fi

# A copy of an earlier run, an hour old, on a disk then made read-only.
if mount -t tmpfs -o size=256k,mode=0777 qv-read-only "$readonly" 2>"$work/mount.log"; then
  mkdir "$readonly/Quillet Vuvod"
  art=$'  _\r\n(kept)'
  printf 'Quillet Vuvod unsaved art\r\nTime: %s\r\nFile: \r\nSize: %d\r\n\r\n%s' \
    "$(date -d '1 hour ago' '+%Y-%m-%d %H:%M:%S')" "${#art}" "$art" \
    >"$readonly/Quillet Vuvod/unsaved-20200101-000000-1-1.qvr"
  if mount -o remount,ro "$readonly" 2>"$work/mount.log"; then
    export QV_READ_ONLY_RECOVERY_FOLDER=$readonly
  else
    echo "recovery_test: cannot make the tmpfs read-only: $(tr '\n' ' ' <"$work/mount.log")"
  fi
else
  echo "recovery_test: no tmpfs for the read-only part: $(tr '\n' ' ' <"$work/mount.log")"
fi

# The test writes a token, the name of the folder it ran the program from,
# into the request file; the program's Wine process is the one whose command
# line holds it.
export QV_KILL_REQUEST=$work/kill-request
(
  while :; do
    if [ -s "$QV_KILL_REQUEST" ]; then
      token=$(cat "$QV_KILL_REQUEST")
      rm -f "$QV_KILL_REQUEST"
      for proc in /proc/[0-9]*; do
        command=$(tr '\0' ' ' <"$proc/cmdline" 2>/dev/null)
        if [[ $command == *"$token"* ]]; then
          echo "recovery_test: kill -9 ${proc#/proc/} (${command:0:120})"
          kill -9 "${proc#/proc/}"
        fi
      done
    fi
    sleep 0.1
  done
) &
watcher=$!

wine "$exe" --gtest_color=no "${@:2}"
