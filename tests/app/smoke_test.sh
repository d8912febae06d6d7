#!/bin/bash
# The program as a person uses it, on the virtual display: real mouse clicks
# on the splash and the menus, typing into the editor, a filter and a scroll
# into the stand-in chat client's room, three filters undone with Ctrl+Z,
# then File, Exit. Leaves a screenshot of the editor (smoke-editor.png) in the
# output folder, and checks on it that the title-bar buttons are drawn as
# buttons. Each step waits for the window, menu or line it needs.
#   smoke_test.sh QUILLET_EXE STANDIN_EXE WAIT_WINDOW_EXE OUTPUT_FOLDER
set -u
quillet=$1 standin=$2 wait_window_exe=$3 out=$4
here=$(cd "$(dirname "$0")" && pwd)
. "$here/screen_test_common.sh"

record="$out/smoke-record.txt"
shot="$out/smoke-editor.png"
rm -f "$record" "$shot"
hex() { printf '%s' "$1" | od -An -tx1 | tr -d ' \n'; }
posts() { local n; n=$(grep -c ' post ' "$record" 2>/dev/null); echo "${n:-0}"; }
wait_posts() {  # count seconds
  for _ in $(seq 1 $(( $2 * 5 ))); do
    [ "$(posts)" -ge "$1" ] && return 0
    sleep 0.2
  done
  return 1
}
# The dark pixels of a part of a picture (WxH+X+Y within it), cut to their
# bounding box, as a new picture.
glyph() { convert "$1" +repage -crop "$2" +repage -colorspace gray -threshold 40% -trim +repage "$3"; }
# Wine draws the title-bar buttons with its Marlett font, and the letters
# "0 1 r" in their place when the prefix has no Marlett. Marlett's minimize
# bar is much wider than tall (the letter 0 is taller than wide), and its
# close cross is square and the same mirrored left to right (the letter r is
# neither).
title_buttons_drawn() {  # screenshot
  local shot=$1 dir minimize close
  dir=$(mktemp -d)
  glyph "$shot" 15x13+379+5 "$dir/minimize.png"  # screen (773, 163)
  glyph "$shot" 13x13+415+5 "$dir/close.png"     # screen (809, 163)
  convert "$dir/close.png" -flop "$dir/close-mirrored.png"
  minimize=$(identify -format '%w %h' "$dir/minimize.png")
  close=$(identify -format '%w %h' "$dir/close.png")
  close+=" $(compare -metric AE "$dir/close.png" "$dir/close-mirrored.png" null: 2>&1)"
  rm -rf "$dir"
  set -- $minimize $close
  echo "title-bar glyphs: minimize ${1}x$2, close ${3}x$4 ($5 pixels differ mirrored)"
  [ "$1" -gt $((2 * $2)) ] && [ "$3" -ge 6 ] && [ "$4" -ge 6 ] && [ "$5" -le 2 ]
}

# The stand-in first, so the banners have a room to go to.
qv_start_standin "$standin" "$record"
started=$?
pids+=($QV_STANDIN_PID)
[ "$started" = 0 ] || fail "the stand-in chat client did not start"

wine "$quillet" >/dev/null 2>&1 &
quillet_pid=$!
pids+=($quillet_pid)

# The splash: its frame (80 80 FF) at the top-left corner, screen (198, 104).
wait_pixel 199 105 '#8080FF' 60 || fail "no splash window"
[ "$(posts)" = 0 ] || fail "something was sent before the click"
click 400 150
# The editor: Text1 is white; its client area starts at screen (400, 201).
wait_pixel 600 350 '#FFFFFF' 30 || fail "no editor window"
wait_posts 4 30 || fail "no status-on banner"
wait_window "Quillet Vuvod by Tarsk" || fail "the editor is not in front"

# Type a small art, indent it with Filters > Indent, scroll it. The click
# puts the caret where it lands, below the empty art's one line: Ctrl+Home
# brings it to the art's start.
click 600 350
keys ctrl+Home
xdotool type --delay 80 'ab'; keys Return; xdotool type --delay 80 'cd'
menu 498 192 Down Down Down Down Down Down Down Down Down Down Down Down Down Return   # Filters: the 13th, Indent
menu 540 192 Down Return            # Scroll: Scroll AOL 2.5+
wait_posts 5 30 || fail "the scroll did not begin"
import -display "$DISPLAY" -window root -crop 436x356+394+158 "$shot" 2>/dev/null
title_buttons_drawn "$shot" ||
  fail "the title-bar buttons show letters, not Marlett's glyphs (fonts-wine; marlett.ttf in the prefix's Fonts)"
# After the status-on banner: header 2, the two art lines, closing 2.
wait_posts $((4 + 2 + 2 + 2)) 60 || fail "the scroll did not arrive complete ($(posts) lines)"
grep -q " post [0-9a-f]*$(hex '  ab')\$" "$record" || fail "the first art line did not arrive indented"
grep -q " post [0-9a-f]*$(hex '  cd')\$" "$record" || fail "the second art line did not arrive indented"

# Three more Indents, each with the menu, then three real Ctrl+Z: the art is
# back to the first indented art. A scroll after each shows the art.
indent() { menu 498 192 Down Down Down Down Down Down Down Down Down Down Down Down Down Return; }
scroll() { menu 540 192 Down Return; }
click 600 350
indent; indent; indent
scroll
wait_posts $((4 + 2 * 6)) 60 || fail "the second scroll did not arrive complete ($(posts) lines)"
grep -q " post [0-9a-f]*$(hex '     ab')\$" "$record" || fail "three more Indents did not indent the art further"
keys ctrl+z ctrl+z ctrl+z
scroll
wait_posts $((4 + 3 * 6)) 60 || fail "the third scroll did not arrive complete ($(posts) lines)"
[ "$(grep -c " post [0-9a-f]*$(hex '">  ab')\$" "$record")" = 2 ] || fail "three Ctrl+Z did not undo three Indents"
[ "$(grep -c " post [0-9a-f]*$(hex '">  cd')\$" "$record")" = 2 ] || fail "three Ctrl+Z did not undo three Indents"

# A longer art, stopped by a real Esc while it scrolls: after the art lines
# sent before the key, at most the one going out, then the closing lines.
menu 413 192 Down Return            # File > New
click 600 350
keys ctrl+Home
for i in $(seq 1 12); do
  [ "$i" = 1 ] || keys Return
  xdotool type --delay 40 "row $i"
done
before=$(posts)
menu 540 192 Down Return            # Scroll: Scroll AOL 2.5+
wait_posts $((before + 2 + 4)) 60 || fail "the long scroll did not begin"
sent=$(( $(posts) - before - 2 ))
xdotool key Escape
esc_at=$(date +%s.%N)
closing=$(hex "$(printf ' `\xb7._)\x95\xb7 <font color=#00aaff>s<font color=#H0>tatus : <font color=#00aaff>d<font color=#H0>one')")
last_post() { grep ' post ' "$record" | tail -1; }
for _ in $(seq 1 100); do last_post | grep -q "$closing\$" && break; sleep 0.2; done
last_post | grep -q "$closing\$" || fail "no closing lines after Esc"
sleep 2  # a while to watch: nothing may come after the closing lines
art=$(( $(posts) - before - 4 ))
[ "$art" -ge "$sent" ] && [ "$art" -le $((sent + 1)) ] ||
  fail "$sent art lines had gone out at the Esc, $art in all"
last_post | grep -q "$closing\$" || fail "something was sent after the closing lines"
last_ms=$(last_post | cut -d' ' -f1)
esc_ms=$(date -d "@$esc_at" +'%H %M %S %N' | awk '{ printf "%d", ($1 * 3600 + $2 * 60 + $3) * 1000 + $4 / 1000000 }')
echo "Esc stopped the scroll: $sent art lines before it, $((art - sent)) after it; the last line $((last_ms - esc_ms)) ms after the key"

# File > Exit: New, Open..., Save, Export UTF-8 Text..., Export Picture...,
# Recover Unsaved Art..., (separator), Exit.
menu 413 192 Down Down Down Down Down Down Down Return
for _ in $(seq 1 100); do kill -0 "$quillet_pid" 2>/dev/null || break; sleep 0.2; done
kill -0 "$quillet_pid" 2>/dev/null && fail "File, Exit did not end the program"
offs() { grep -c " post [0-9a-f]*$(hex '<font color=#00aaff>o<font color=#H0>ff : ')" "$record"; }
for _ in $(seq 1 50); do [ "$(offs)" -ge 1 ] && break; sleep 0.2; done
off=$(offs)
[ "$off" = 1 ] || fail "expected one status-off banner, saw $off"
on=$(grep -c " post [0-9a-f]*$(hex '<font color=#00aaff>o<font color=#H0>n : ')" "$record")
[ "$on" = 1 ] || fail "expected one status-on banner, saw $on"
echo "smoke test passed; screenshot: $shot"
