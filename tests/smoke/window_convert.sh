#!/usr/bin/env bash
# The running window under a real X server: another program puts a hard-wrapped, quoted mail on
# the clipboard, Ctrl+B in Sorvane converts it, and the next paste elsewhere gives the result.
# Ctrl+Q ends the program, and the result is still there for the next paste; closing it while
# another program owns the clipboard leaves that program's clipboard as it was.
set -euo pipefail
source "$(dirname "$0")/x11.bash"
command -v xdotool >/dev/null || { echo "xdotool not found: window smoke test skipped"; exit 0; }

"$BINARY" </dev/null >"$WORK/window.log" 2>&1 &
window_pid=$!
WindowId() { xdotool search --pid "$window_pid" --name '^Sorvane$' 2>/dev/null | head -n 1; }
HasWindow() { [ -n "$(WindowId)" ]; }
WaitUntil 20 HasWindow || Fail "the main window did not appear: $(cat "$WORK/window.log")"
window=$(WindowId)

SetClipboard 'Hi Anna,\n\n> Could you check the numbers in the\n> second table? They did not add up.\n\nI will. Best\nregards, Tom\n'
printf 'Hi Anna,\n\n> Could you check the numbers in the second table? They did not add up.\n\nI will. Best regards, Tom\n' >"$WORK/expected"

xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers ctrl+b
WaitUntil 10 ClipboardHolds "$WORK/expected" ||
  ExpectClipboard "$WORK/expected" "Ctrl+B did not leave the converted mail on the clipboard"

# Closing the window keeps its text on the clipboard: no clipboard manager runs here, so the
# background owner holds it. Qt's own hand-off to a manager would hold the exit for 5 s.
start=$(date +%s%N)
xdotool key --clearmodifiers ctrl+q
WaitUntil 10 Ended "$window_pid" || Fail "Ctrl+Q did not end the program"
echo "note: Ctrl+Q ended the program after $((($(date +%s%N) - start) / 1000000)) ms"
ExpectClipboard "$WORK/expected" "the converted mail left the clipboard with the program"
ExpectOneServerEndsWhenTaken "Ctrl+Q"

# Closing the window while another program owns the clipboard with a text and its HTML: no
# background owner starts, and the other program keeps the clipboard, both formats as they were.
if command -v cc >/dev/null && pkg-config --exists xcb; then
  # shellcheck disable=SC2046
  cc -o "$WORK/owner" "$(dirname "$0")/clipboard_owner.c" $(pkg-config --cflags --libs xcb) ||
    Fail "could not build the clipboard-owning helper"
  "$BINARY" </dev/null >"$WORK/window.log" 2>&1 &
  window_pid=$!
  WaitUntil 20 HasWindow || Fail "the main window did not appear again: $(cat "$WORK/window.log")"
  window=$(WindowId)
  "$WORK/owner" 'Rich text' '<b>Rich</b> text' >"$WORK/owner.out" &
  owner_pid=$!
  OwnsClipboard() { grep -qx owned "$WORK/owner.out"; }
  WaitUntil 10 OwnsClipboard || Fail "the clipboard-owning helper did not take the clipboard"
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  xdotool key --clearmodifiers ctrl+q
  WaitUntil 10 Ended "$window_pid" || Fail "Ctrl+Q did not end the program again"
  [ -z "$(ClipboardServers)" ] || Fail "closing the window started a background owner"
  Alive "$owner_pid" || Fail "closing the window took the clipboard from its owner"
  printf 'Rich text' >"$WORK/expected"
  ExpectClipboard "$WORK/expected" "closing the window changed the other program's text"
  printf '<b>Rich</b> text' >"$WORK/expected"
  timeout 10 xclip -o -selection clipboard -t text/html >"$WORK/clipboard" 2>/dev/null || true
  cmp -s "$WORK/expected" "$WORK/clipboard" ||
    Fail "closing the window changed the other program's HTML: $(cat "$WORK/clipboard")"
else
  echo "note: no C compiler or libxcb headers; closing beside another owner is not checked"
fi
echo "window: all checks passed"
