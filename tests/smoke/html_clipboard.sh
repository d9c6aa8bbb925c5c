#!/usr/bin/env bash
# HTML from the clipboard under a real X server: another program offers only the HTML of a page
# fragment ("text/html", as a browser puts it there beside the text of what was copied), and
# Ctrl+B in Sorvane's HTML mode converts that HTML; the next paste elsewhere gives the rendered
# text. Once in UTF-8 with the charset declared, once in UTF-16 with its byte-order mark; then
# the quiet run in HTML mode.
set -euo pipefail
source "$(dirname "$0")/x11.bash"
command -v xdotool >/dev/null || { echo "xdotool not found: HTML clipboard smoke test skipped"; exit 0; }

"$BINARY" /h </dev/null >"$WORK/window.log" 2>&1 &
window_pid=$!
WindowId() { xdotool search --pid "$window_pid" --name '^Sorvane$' 2>/dev/null | head -n 1; }
HasWindow() { [ -n "$(WindowId)" ]; }
WaitUntil 20 HasWindow || Fail "the main window did not appear: $(cat "$WORK/window.log")"
window=$(WindowId)

# OfferHtml FILE: another program takes the clipboard and offers FILE as text/html only.
OfferHtml() {
  timeout 10 xclip -selection clipboard -t text/html -i "$1" >/dev/null ||
    Fail "xclip could not set the clipboard"
}

# ConvertAndExpect WHAT: Ctrl+B in the window, then the clipboard must hold $WORK/expected.
ConvertAndExpect() {
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  xdotool key --clearmodifiers ctrl+b
  WaitUntil 10 ClipboardHolds "$WORK/expected" ||
    ExpectClipboard "$WORK/expected" "Ctrl+B did not put the rendered $1 on the clipboard"
}

printf '<meta http-equiv="content-type" content="text/html; charset=utf-8"><html><body>\n<!--StartFragment--><p>Caf\xc3\xa9 &amp; <b>cr\xc3\xa8me</b></p><!--EndFragment-->\n</body>\n</html>' \
  >"$WORK/fragment.html"
printf '\n\nCaf\xc3\xa9 & cr\xc3\xa8me' >"$WORK/expected"
OfferHtml "$WORK/fragment.html"
ConvertAndExpect "UTF-8 fragment"

# The same kind of fragment in UTF-16 LE behind its mark: "<p>Łódź &amp; ✓</p>".
printf '\xff\xfe<\0p\0>\0A\x01\xf3\0d\0z\x01 \0&\0a\0m\0p\0;\0 \0\x13\x27<\0/\0p\0>\0' \
  >"$WORK/utf16.html"
printf '\n\n\xc5\x81\xc3\xb3d\xc5\xba & \xe2\x9c\x93' >"$WORK/expected"
OfferHtml "$WORK/utf16.html"
ConvertAndExpect "UTF-16 fragment"

xdotool key --clearmodifiers ctrl+q
WaitUntil 10 Ended "$window_pid" || Fail "Ctrl+Q did not end the program"

# The quiet run in HTML mode converts the offered HTML as well.
OfferHtml "$WORK/fragment.html"
printf '\n\nCaf\xc3\xa9 & cr\xc3\xa8me' >"$WORK/expected"
timeout 20 "$BINARY" /Qh </dev/null >"$WORK/quiet.log" 2>&1 || Fail "the quiet run failed: $(cat "$WORK/quiet.log")"
ExpectClipboard "$WORK/expected" "the quiet run did not leave the rendered fragment on the clipboard"
echo "HTML clipboard: all checks passed"
