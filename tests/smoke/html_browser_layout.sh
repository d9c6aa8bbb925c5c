#!/usr/bin/env bash
# The browser layout under a real X server: a browser's copy of a page fragment ("text/html")
# on the clipboard, Ctrl+H for HTML mode, Ctrl+B converts it and Ctrl+L converts it again in the
# browser layout; the clipboard then holds the page as the layout gives it, as the batch
# conversion with "L" does.
set -euo pipefail
source "$(dirname "$0")/x11.bash"
command -v xdotool >/dev/null || { echo "xdotool not found: browser layout smoke test skipped"; exit 0; }

printf '<meta http-equiv="content-type" content="text/html; charset=utf-8"><html><body>\n<!--StartFragment--><h2>Menu</h2><ul><li>Tea<li>Caf\xc3\xa9</ul><table><tr><td>a</td><td>bb</td></tr><tr><td>ccc</td><td>d</td></tr></table><!--EndFragment-->\n</body>\n</html>' \
  >"$WORK/fragment.html"
printf 'Menu\n\n\xe2\x80\xa2 Tea\n\xe2\x80\xa2 Caf\xc3\xa9\n\na    bb\nccc  d' >"$WORK/expected"
"$BINARY" --convert "$WORK/fragment.html" /hL >"$WORK/batch" 2>&1 || Fail "the batch conversion failed"
# (the batch ends its result with a line break, the window does not)
{ cat "$WORK/expected"; echo; } >"$WORK/expected-batch"
cmp -s "$WORK/expected-batch" "$WORK/batch" || Fail "the batch conversion gave: $(cat "$WORK/batch")"
"$BINARY" --convert "$WORK/fragment.html" /h >"$WORK/parts" 2>&1 || Fail "the batch conversion failed"
truncate -s -1 "$WORK/parts"  # (the batch's last line break)

"$BINARY" </dev/null >"$WORK/window.log" 2>&1 &
window_pid=$!
WindowId() { xdotool search --pid "$window_pid" --name '^Sorvane$' 2>/dev/null | head -n 1; }
HasWindow() { [ -n "$(WindowId)" ]; }
WaitUntil 20 HasWindow || Fail "the main window did not appear: $(cat "$WORK/window.log")"
window=$(WindowId)
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"

timeout 10 xclip -selection clipboard -t text/html -i "$WORK/fragment.html" >/dev/null ||
  Fail "xclip could not set the clipboard"
xdotool key --clearmodifiers ctrl+h
xdotool key --clearmodifiers ctrl+b
# (the HTML mode's own rendering, which differs: it keeps the source's line breaks and TABs)
WaitUntil 10 ClipboardHolds "$WORK/parts" ||
  ExpectClipboard "$WORK/parts" "Ctrl+B did not put the rendered fragment on the clipboard"
xdotool key --clearmodifiers ctrl+l
WaitUntil 10 ClipboardHolds "$WORK/expected" ||
  ExpectClipboard "$WORK/expected" "Ctrl+L did not put the browser layout's text on the clipboard"

xdotool key --clearmodifiers ctrl+q
WaitUntil 10 Ended "$window_pid" || Fail "Ctrl+Q did not end the program"
echo "browser layout: all checks passed"
