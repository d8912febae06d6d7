# Sourced, not run: prepares a display and the project's own Wine prefix.
#   qv_display      use $DISPLAY if it answers, else start Xvfb on :77
#   qv_wine_prefix  create the throw-away prefix once, with Wine's virtual desktop
#                   and the Marlett font
#   qv_wine_ready   both of the above
QV_ROOT=${QV_ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]:-$0}")/.." && pwd)}
export WINEPREFIX=${QV_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/quillet-vuvod/wine}
export WINEARCH=win64
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
QV_XVFB_DISPLAY=${QV_XVFB_DISPLAY:-:77}

qv_display() {
  if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    return 0
  fi
  export DISPLAY=$QV_XVFB_DISPLAY
  if xdpyinfo >/dev/null 2>&1; then
    return 0
  fi
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    if ! xdpyinfo >/dev/null 2>&1; then
      echo "winenv: no display; starting a virtual one (Xvfb $DISPLAY, 1280x1024)" >&2
      # Without the lock's descriptor: Xvfb outlives this and would hold the
      # lock for good, so that the next caller that misses the display for a
      # moment (a busy machine) waits for ever.
      nohup Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 9>&- &
      for _ in $(seq 1 50); do
        xdpyinfo >/dev/null 2>&1 && break
        sleep 0.1
      done
    fi
  ) 9>"$(dirname "$WINEPREFIX")/xvfb.lock"
  xdpyinfo >/dev/null 2>&1 || { echo "winenv: could not start Xvfb on $DISPLAY" >&2; return 1; }
}

# Wine draws the title-bar buttons (minimize, maximize, close) with the
# Marlett font, and shows the letters "0 1 r" in their place when it finds
# none. Debian's fonts-wine holds the font, where this Wine does not look for
# it: the prefix's Fonts folder gets a copy, a new prefix and an older one
# alike.
QV_MARLETT=${QV_MARLETT:-/usr/share/wine/fonts/marlett.ttf}

qv_wine_fonts() {
  local fonts="$WINEPREFIX/drive_c/windows/Fonts"
  [ -f "$fonts/marlett.ttf" ] && return 0
  if [ ! -f "$QV_MARLETT" ]; then
    echo "winenv: $QV_MARLETT is missing (package fonts-wine): the title-bar buttons will show letters" >&2
    return 0
  fi
  mkdir -p "$fonts"
  cp "$QV_MARLETT" "$fonts/.marlett.$$" && mv -f "$fonts/.marlett.$$" "$fonts/marlett.ttf"
}

qv_wine_prefix() {
  if [ -f "$WINEPREFIX/.quillet-ready" ]; then
    qv_wine_fonts
    return 0
  fi
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    if [ ! -f "$WINEPREFIX/.quillet-ready" ]; then
      echo "winenv: creating the Wine prefix $WINEPREFIX" >&2
      wineboot --init >/dev/null 2>&1
      qv_wine_fonts
      # Wine's virtual desktop: top-level windows behave as on Windows
      # (exact positions, activation) without an X window manager.
      wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
      wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1280x1000 /f >/dev/null 2>&1
      wineserver -w
      touch "$WINEPREFIX/.quillet-ready"
    fi
  ) 9>"$(dirname "$WINEPREFIX")/prefix.lock"
}

qv_wine_ready() {
  qv_display && qv_wine_prefix
}

# qv_start_standin EXE RECORD [OPTION...]: starts the stand-in chat client in
# the background, recording to RECORD (a host path), and waits until its
# windows exist. Sets QV_STANDIN_PID; fails when it did not come up in a minute.
qv_start_standin() {
  local exe=$1 record=$2
  shift 2
  rm -f "$record"
  wine "$exe" --record "$(winepath -w "$record")" "$@" >/dev/null 2>&1 &
  QV_STANDIN_PID=$!
  for _ in $(seq 1 300); do
    grep -q '^ready' "$record" 2>/dev/null && return 0
    sleep 0.2
  done
  return 1
}
